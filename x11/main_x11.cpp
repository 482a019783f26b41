// prismora, the X11 display mode: the kaleidoscope in a window the XScreenSaver daemon or
// its settings program gives it, on the root window, or in a window of its own.
#include <cstdio>
#include <string>

#include "platform/stop_signals.h"
#include "x11/display_mode_options.h"
#include "x11/display_mode_x11.h"

int main(int argc, char** argv)
{
    // Before anything can print: a closed standard error would otherwise be the X connection.
    reopenClosedStandardStreams();
    const ParsedOptions parsed = parseDisplayModeOptions(argc, argv);
    for (const std::string& warning : parsed.warnings)
        std::fprintf(stderr, "prismora: %s\n", warning.c_str());
    if (parsed.outcome == ParseOutcome::Help) {
        std::fputs(displayModeUsage().c_str(), stdout);
        return 0;
    }
    return runDisplayMode(parsed);
}
