// The command line of the X11 display mode, in the style the XScreenSaver daemon's display
// modes share: single-dash options (a double dash is read the same), the last of two
// contradicting options wins. The settings may also come from X resources
// ("prismora.delay: 20000"); what the command line gives wins over them. One table in
// display_mode_options.cpp describes every option; the parsing, the resources and the usage
// text are read from it.
//
// Nothing on the command line ends the run: the daemon restarts a display mode that ends at
// once, again and again. Every option the daemon's GL display modes take is taken (those
// that mean nothing here do nothing); an option it does not know, a stray argument and a
// wrong or missing value are each reported in one warning line and left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "x11/option_values.h"

enum class DrawTarget {
    OwnWindow,  // -window (the default): a window of the program's own
    Root,       // -root: $XSCREENSAVER_WINDOW when set, else the root window
    WindowId,   // -window-id ID: a window another program made (the settings preview)
};

// The pause after each frame unless -delay says otherwise: the 10 ms every front end keeps.
constexpr long defaultDelayMicroseconds = 10000;

struct DisplayModeOptions {
    DrawTarget target = DrawTarget::OwnWindow;
    std::uint32_t windowId = 0;                         // with DrawTarget::WindowId
    WindowGeometry geometry;                            // for the program's own window
    std::string display;                                // -display NAME; empty: $DISPLAY
    bool mirrors = true;                                // "Use Mirrors": -mirrors / -no-mirrors
    bool showFrameRate = false;                         // -fps / -no-fps
    long delayMicroseconds = defaultDelayMicroseconds;  // -delay N
    VisualRequest visual;                               // -visual
    bool installColormap = false;                       // -install / -noinstall
    bool synchronous = false;                           // -sync
};

// The settings that X resources may give too, as bits of ParsedOptions::setOnCommandLine.
enum ResourceSetting : unsigned {
    MirrorsSetting = 1u << 0,
    DelaySetting = 1u << 1,
    FrameRateSetting = 1u << 2,
    VisualSetting = 1u << 3,
    InstallSetting = 1u << 4,
};

// A resource is named as the option that sets the same thing; its class is that name with
// a capital first letter ("prismora.delay", "Prismora.Delay"), as X programs name theirs.
struct ResourceName {
    const char* name;  // after "prismora."
    ResourceSetting setting;
};

struct ResourceList {
    const ResourceName* first;
    std::size_t count;
    const ResourceName* begin() const { return first; }
    const ResourceName* end() const { return first + count; }
};

// The resources read, in the order they are looked up: that of their ResourceSetting bits.
extern const ResourceList resourceNames;

enum class ParseOutcome {
    Run,   // options holds what to do
    Help,  // -help: print the usage text to standard output, end with status 0
};

struct ParsedOptions {
    ParseOutcome outcome = ParseOutcome::Run;
    DisplayModeOptions options;
    // What was left out and why, in the order of the command line: one line each, without
    // its newline, to be printed after "prismora: " on standard error.
    std::vector<std::string> warnings;
    unsigned setOnCommandLine = 0;  // ResourceSetting bits the command line gave
};

// argv[0] is the program; the rest are options.
ParsedOptions parseDisplayModeOptions(int argc, const char* const* argv);

// Applies one resource's value to its setting. Empty when the value was taken; else what is
// wrong with it, on one line (the setting is then left as it was).
std::string applyResource(DisplayModeOptions& options, ResourceSetting setting, const char* value);

// The usage text, lines ending in a newline.
const std::string& displayModeUsage();
