// Whether any part of a window can be seen, worked out from the windows stacked around it.
// The X server's own report (VisibilityNotify) cannot tell: a window with backing store is
// kept unobscured however it is covered (the daemon's window has backing store Always), and
// the root window is never obscured by its children. Portable: the Xlib glue describes the
// windows, these functions decide.
#pragma once

#include <vector>

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A window as XGetWindowAttributes describes it, in its parent's coordinates: x and y are the
// outer corner of its border, width and height its inside.
struct WindowShape {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int border = 0;
    bool viewable = false;  // mapped, and so is every ancestor
    bool inputOutput = true;
    int depth = 24;
};

// One step of the way up from the drawable to the root: a window and its siblings stacked
// above it, all in their parent's coordinates.
struct StackStep {
    WindowShape window;
    std::vector<WindowShape> above;
};

// Whether the window hides what lies below it, border included: it is viewable, InputOutput
// (an InputOnly window draws nothing) and not 32 bits deep (such a visual has an alpha
// channel, and a compositing manager blends the window with what lies below).
bool hidesBelow(const WindowShape& window);

// Whether the boxes together cover every pixel of area (an empty area is covered).
bool boxesCover(const Box& area, const std::vector<Box>& boxes);

// Whether any pixel of the drawable's inside may be seen on a screen of this size: none when
// it is not viewable, else its inside, clipped by each ancestor's inside and by the screen,
// less what its own children and every sibling above it or above one of its ancestors hide.
// steps go from the drawable up to the root's child; none when the drawable is the root
// window itself.
bool partlyExposed(const std::vector<StackStep>& steps, const std::vector<WindowShape>& children,
                   int screenWidth, int screenHeight);
