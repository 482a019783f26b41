// The command line of the X11 display mode, in the style the XScreenSaver daemon's display
// modes share: single-dash options (a double dash is read the same), the last of two
// contradicting options wins.
#pragma once

#include <cstdint>
#include <string>

enum class DrawTarget {
    OwnWindow,  // -window (the default): a window of the program's own
    Root,       // -root: $XSCREENSAVER_WINDOW when set, else the root window
    WindowId,   // -window-id ID: a window another program made (the settings preview)
};

// -geometry [=][WxH][{+-}X{+-}Y], as X programs write it. A minus offset counts from the
// right or bottom edge of the screen to the window's far edge.
struct WindowGeometry {
    bool hasSize = false;
    int width = 0;
    int height = 0;
    bool hasPosition = false;
    int x = 0;
    int y = 0;
    bool xFromRight = false;
    bool yFromBottom = false;
};

struct DisplayModeOptions {
    DrawTarget target = DrawTarget::OwnWindow;
    std::uint32_t windowId = 0;  // with DrawTarget::WindowId
    WindowGeometry geometry;     // for the program's own window
    std::string display;         // -display NAME; empty: $DISPLAY
    bool mirrors = true;         // "Use Mirrors": -mirrors / -no-mirrors
};

enum class ParseOutcome {
    Run,    // options holds what to do
    Help,   // -help: print the usage text to standard output, end with status 0
    Error,  // error says what is wrong: print it and the usage text to standard error, status 1
};

struct ParsedOptions {
    ParseOutcome outcome = ParseOutcome::Run;
    DisplayModeOptions options;
    std::string error;
};

// argv[0] is the program; the rest are options.
ParsedOptions parseDisplayModeOptions(int argc, const char* const* argv);

// The usage text, lines ending in a newline.
extern const char* const displayModeUsage;

// An X window id as the daemon and the settings program write it: decimal, or hexadecimal
// after "0x" (or "0X"); nothing else around it. 0 and numbers past 32 bits name no window.
bool parseWindowId(const char* text, std::uint32_t& id);

// False when the text is not a geometry as above, or a size is 0 or larger than 32767.
bool parseGeometry(const char* text, WindowGeometry& geometry);
