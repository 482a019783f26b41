// The command line of the X11 display mode, in the style the XScreenSaver daemon's display
// modes share: single-dash options (a double dash is read the same), the last of two
// contradicting options wins. The settings may also come from X resources
// ("prismora.delay: 20000"); what the command line gives wins over them.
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

// The X visual classes, numbered as X numbers them (X.h), so no X header is needed here;
// named apart from X.h's macros of the same words.
enum class VisualClass {
    StaticGrayClass = 0,
    GrayScaleClass = 1,
    StaticColorClass = 2,
    PseudoColorClass = 3,
    TrueColorClass = 4,
    DirectColorClass = 5,
};

// -visual: which visual a window the program makes gets.
enum class VisualKind {
    Best,     // "best" (the default): the cheapest visual that holds the picture
    Default,  // "default": the screen's default visual
    Class,    // a class name: the best visual of that class
    Id,       // a visual id, decimal or 0x hex
};

struct VisualRequest {
    VisualKind kind = VisualKind::Best;
    VisualClass visualClass = VisualClass::TrueColorClass;  // with VisualKind::Class
    std::uint32_t id = 0;                                   // with VisualKind::Id
};

// The pause after each frame unless -delay says otherwise: the 10 ms every front end keeps.
constexpr long defaultDelayMicroseconds = 10000;
// The longest pause -delay takes: a minute.
constexpr long largestDelayMicroseconds = 60000000;

struct DisplayModeOptions {
    DrawTarget target = DrawTarget::OwnWindow;
    std::uint32_t windowId = 0;                         // with DrawTarget::WindowId
    WindowGeometry geometry;                            // for the program's own window
    std::string display;                                // -display NAME; empty: $DISPLAY
    bool mirrors = true;                                // "Use Mirrors": -mirrors / -no-mirrors
    bool showFrameRate = false;                         // -fps
    long delayMicroseconds = defaultDelayMicroseconds;  // -delay N
    VisualRequest visual;                               // -visual
    bool installColormap = false;                       // -install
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

struct ResourceName {
    const char* name;       // after "prismora."
    const char* className;  // after "Prismora."
    ResourceSetting setting;
};

// The resources read, in the order they are looked up.
extern const ResourceName resourceNames[5];

enum class ParseOutcome {
    Run,    // options holds what to do
    Help,   // -help: print the usage text to standard output, end with status 0
    Error,  // error says what is wrong: print it and the usage text to standard error, status 1
};

struct ParsedOptions {
    ParseOutcome outcome = ParseOutcome::Run;
    DisplayModeOptions options;
    std::string error;
    unsigned setOnCommandLine = 0;  // ResourceSetting bits the command line gave
};

// argv[0] is the program; the rest are options.
ParsedOptions parseDisplayModeOptions(int argc, const char* const* argv);

// Applies one resource's value to its setting. Empty when the value was taken; else what is
// wrong with it (the setting is then left as it was).
std::string applyResource(DisplayModeOptions& options, ResourceSetting setting, const char* value);

// The usage text, lines ending in a newline.
extern const char* const displayModeUsage;

// An X window id as the daemon and the settings program write it: decimal, or hexadecimal
// after "0x" (or "0X"); nothing else around it. 0 and numbers past 32 bits name no window.
bool parseWindowId(const char* text, std::uint32_t& id);

// False when the text is not a geometry as above, or a size is 0 or larger than 32767.
bool parseGeometry(const char* text, WindowGeometry& geometry);

// Whole microseconds, 0 to largestDelayMicroseconds, in decimal.
bool parseDelay(const char* text, long& microseconds);

// "best", "default", a class name (any case: "TrueColor", "truecolor") or a visual id as
// parseWindowId reads it.
bool parseVisual(const char* text, VisualRequest& visual);

// An X resource's truth value: true, yes, on, 1 or false, no, off, 0, in any case.
bool parseBoolean(const char* text, bool& value);
