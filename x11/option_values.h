// The text forms of the display mode's option and resource values: window ids, geometries,
// pauses, visuals and truth values, as X programs and the XScreenSaver daemon write them.
#pragma once

#include <cstdint>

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
    Best,     // "best" (the default), or "GL" as the daemon names it: the cheapest visual that
              // holds the picture
    Default,  // "default": the screen's default visual
    Class,    // a class name: the best visual of that class
    Id,       // a visual id, decimal or 0x hex
};

struct VisualRequest {
    VisualKind kind = VisualKind::Best;
    VisualClass visualClass = VisualClass::TrueColorClass;  // with VisualKind::Class
    std::uint32_t id = 0;                                   // with VisualKind::Id
};

// The longest pause -delay takes: a minute.
constexpr long largestDelayMicroseconds = 60000000;

// An X window id as the daemon and the settings program write it: decimal, or hexadecimal
// after "0x" (or "0X"); nothing else around it. 0 and numbers past 32 bits name no window.
bool parseWindowId(const char* text, std::uint32_t& id);

// False when the text is not a geometry as above, or a size is 0 or larger than 32767.
bool parseGeometry(const char* text, WindowGeometry& geometry);

// Whole microseconds, 0 to largestDelayMicroseconds, in decimal.
bool parseDelay(const char* text, long& microseconds);

// "best", "GL", "default", a class name (any case: "TrueColor", "truecolor") or a visual id
// as parseWindowId reads it.
bool parseVisual(const char* text, VisualRequest& visual);

// An X resource's truth value: true, yes, on, 1 or false, no, off, 0, in any case.
bool parseBoolean(const char* text, bool& value);
