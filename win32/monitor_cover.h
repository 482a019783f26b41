// Which parts of the screens the full-screen saver covers in black: every monitor but the
// part the kaleidoscope's own window takes. Portable, so that the layout of the monitors is
// tested natively; the Win32 side enumerates the monitors and makes one window per rectangle.
#pragma once

#include <cstdint>
#include <vector>

// A rectangle of the virtual screen in pixels: left and top inside, right and bottom just
// outside, as Win32 RECTs are.
struct ScreenRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

bool operator==(const ScreenRect& a, const ScreenRect& b);
bool isEmptyRect(const ScreenRect& rect);

// The black rectangles that cover every monitor outside the saver's window: each monitor
// less the window's rectangle, cut into at most four rectangles (a band above the window, one
// below, and one to either side between them), so that no cover ever lies over the picture.
// Monitors may overlap one another and the window; an empty monitor, or one inside the
// window, gives none, and a rectangle that an earlier monitor already gave is not repeated.
std::vector<ScreenRect> coverRects(const std::vector<ScreenRect>& monitors, ScreenRect saverWindow);

// How the covers there now (their rectangles, in order) become the wanted ones, remaking only
// what changed: a cover stays when it lies exactly on a wanted rectangle that no cover before
// it took, every other cover goes, and each wanted rectangle that no staying cover lies on
// is made anew, in the wanted order.
struct CoverUpdate {
    std::vector<bool> keep;        // one for each cover there now
    std::vector<ScreenRect> make;  // the rectangles to make
};
CoverUpdate coverUpdate(const std::vector<ScreenRect>& present,
                        const std::vector<ScreenRect>& wanted);
