// prismora-wayland: the Prismora kaleidoscope on a Wayland desktop, as a screen saver over
// every output (the default), in a window, or as the wallpaper.
#include <signal.h>

#include <cstdio>

#include "platform/stop_signals.h"
#include "prismora_version.h"
#include "wayland/run_wayland.h"
#include "wayland/wayland_options.h"

int main(int argc, char** argv)
{
    // Before anything can print: a closed standard error would otherwise be the connection.
    reopenClosedStandardStreams();
    const ParsedWaylandOptions parsed = parseWaylandOptions(argc, argv);
    switch (parsed.outcome) {
    case ParseOutcome::Help:
        std::fputs(waylandUsage().c_str(), stdout);
        return 0;
    case ParseOutcome::Version:
        std::puts("prismora-wayland " PRISMORA_VERSION_TEXT);
        return 0;
    case ParseOutcome::Error:
        std::fprintf(stderr, "prismora-wayland: %s\nTry 'prismora-wayland --help'.\n",
                     parsed.error.c_str());
        return 1;
    case ParseOutcome::Run:
        break;
    }
    installStopSignals();
    // A compositor gone makes a write to its connection fail, which the loop reports; it must
    // not kill the process first.
    signal(SIGPIPE, SIG_IGN);
    return runWayland(parsed.options);
}
