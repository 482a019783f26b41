// The black covers of the monitors the kaleidoscope leaves: each monitor less the window.
#include "win32/monitor_cover.h"

#include <algorithm>
#include <cstddef>

bool operator==(const ScreenRect& a, const ScreenRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Inverted edges count as empty too, not just zero width or height: coverRects gets them when it
// intersects rectangles that do not meet.
bool isEmptyRect(const ScreenRect& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

namespace {

// Dropping empty rectangles here lets coverRects pass all four bands unchecked. It also means that
// a vanished cover, which updateCoverWindows reports as all zeros, matches nothing coverRects
// gave.
void addCover(std::vector<ScreenRect>& covers, ScreenRect rect)
{
    if (isEmptyRect(rect) || std::find(covers.begin(), covers.end(), rect) != covers.end())
        return;
    covers.push_back(rect);
}

}  // namespace

std::vector<ScreenRect> coverRects(const std::vector<ScreenRect>& monitors, ScreenRect saverWindow)
{
    std::vector<ScreenRect> covers;
    for (const ScreenRect& monitor : monitors) {
        if (isEmptyRect(monitor))
            continue;
        // The part of the window on this monitor; none at all leaves the monitor whole.
        ScreenRect inside{std::max(monitor.left, saverWindow.left),
                          std::max(monitor.top, saverWindow.top),
                          std::min(monitor.right, saverWindow.right),
                          std::min(monitor.bottom, saverWindow.bottom)};
        // Must come before the cutting: for a monitor from x 1920 to 3840 and a window from 0 to
        // 1280, inside runs from 1920 back to 1280, and the right band would start off the
        // monitor.
        if (isEmptyRect(inside)) {
            addCover(covers, monitor);
            continue;
        }
        // The upper and lower bands take the full width, the side bands only the window's height,
        // so corners are not covered twice. A 1920x1080 monitor with a 1280x720 window at its
        // origin gives {0, 720, 1920, 1080} and {1280, 0, 1920, 720}.
        addCover(covers, {monitor.left, monitor.top, monitor.right, inside.top});
        addCover(covers, {monitor.left, inside.bottom, monitor.right, monitor.bottom});
        addCover(covers, {monitor.left, inside.top, inside.left, inside.bottom});
        addCover(covers, {inside.right, inside.top, monitor.right, inside.bottom});
    }
    return covers;
}

CoverUpdate coverUpdate(const std::vector<ScreenRect>& present,
                        const std::vector<ScreenRect>& wanted)
{
    CoverUpdate update;
    // Marks wanted rectangles already matched, so of two covers on the same spot only the first
    // stays.
    std::vector<bool> taken(wanted.size(), false);
    for (const ScreenRect& cover : present) {
        bool kept = false;
        for (std::size_t i = 0; i < wanted.size() && !kept; ++i) {
            if (!taken[i] && wanted[i] == cover)
                taken[i] = kept = true;
        }
        // Pushed for unmatched covers too, since updateCoverWindows indexes keep by window
        // position.
        update.keep.push_back(kept);
    }
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (!taken[i])
            update.make.push_back(wanted[i]);
    }
    return update;
}
