// Which visual the picture is drawn with, and where: in the given window itself or in a
// child window of a better visual that covers it. Portable: the X and GLX glue describes the
// server's visuals in VisualTraits and carries out what these functions decide.
#pragma once

#include <cstdint>
#include <vector>

#include "x11/option_values.h"

// What GLX says about one X visual.
struct VisualTraits {
    std::uint32_t id = 0;
    VisualClass visualClass = VisualClass::TrueColorClass;
    int depth = 0;  // the X depth
    bool gl = false;
    bool rgba = false;
    bool doubleBuffer = false;
    int level = 0;  // 0: the main plane; others are overlays and underlays
    int depthBits = 0;
    int stencilBits = 0;
    int accumBits = 0;  // red, green, blue and alpha together
    int samples = 0;
};

// The picture needs an RGBA double buffer in the main plane, and nothing else: no depth
// buffer (the photo effect draws with the depth test off), no stencil.
bool holdsPicture(const VisualTraits& visual);

// The visual for a window the program makes: the index into visuals, or -1 when none that
// the request names holds the picture.
// - Best: among those holding the picture, TrueColor of the screen's default depth first,
//   then the fewest unused buffers, the default visual on a tie, then the lowest id.
// - Default: the default visual. Class: the best of that class. Id: that visual.
int chooseVisual(const std::vector<VisualTraits>& visuals, const VisualRequest& request,
                 std::uint32_t defaultVisualId, int defaultDepth);

enum class Placement {
    Direct,  // draw in the given window
    Child,   // draw in a child of the chosen visual that covers the given window
};

// Where to draw on an existing window of visual `own`, given the visual chosen for a window
// the program would make (`chosen`, null when none holds the picture):
// - with a visual named by -visual: the window itself when it is the window's own visual,
//   else a child of the named one;
// - otherwise the window itself whenever its visual holds the picture, so the picture is
//   drawn with the buffers the window's owner chose (a different visual would change how
//   the driver rasterises it), else a child of the chosen visual.
// With no chosen visual and a window whose visual does not hold the picture, nothing can
// draw: Direct is returned and holdsPicture(own) is false.
Placement placeDrawing(const VisualTraits& own, const VisualTraits* chosen,
                       const VisualRequest& request);
