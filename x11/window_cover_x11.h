// Reads the windows stacked around the drawable from the server, for window_cover.h to judge,
// and follows the changes that can uncover or cover it.
#pragma once

#include <X11/Xlib.h>

#include <vector>

// The windows whose children's changes (SubstructureNotify) the run already follows: the
// drawable and each of its ancestors, the root included.
struct CoverWatch {
    std::vector<Window> followed;
};

enum class Exposure {
    Exposed,  // some part of the drawable may be seen
    Covered,  // the windows above it, or its children, hide all of it
    Again,    // the run now follows more windows: ask again, as a change may have been missed
};

// Whether any part of the drawable may be seen, from the stacking order of the windows
// around it. Follows each window on the way to the root not yet followed, so that the
// events which can change the answer (ConfigureNotify, MapNotify, UnmapNotify,
// CirculateNotify, ReparentNotify, DestroyNotify) come. A window that goes while it is
// read leaves the answer Exposed; the news of its going brings the next question.
Exposure drawableExposure(Display* display, Window drawable, CoverWatch& watch);
