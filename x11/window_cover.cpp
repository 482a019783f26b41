// The cover of a window by the windows stacked around it.
#include "x11/window_cover.h"

#include <algorithm>
#include <utility>

namespace {

int right(const Box& box) { return box.x + box.width; }
int bottom(const Box& box) { return box.y + box.height; }

Box intersection(const Box& a, const Box& b)
{
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    return {left, top, std::max(0, std::min(right(a), right(b)) - left),
            std::max(0, std::min(bottom(a), bottom(b)) - top)};
}

// The window's inside, and the whole of it with its border, at this origin.
Box inside(const WindowShape& window, int originX, int originY)
{
    return {originX + window.x + window.border, originY + window.y + window.border, window.width,
            window.height};
}

Box outside(const WindowShape& window, int originX, int originY)
{
    return {originX + window.x, originY + window.y, window.width + 2 * window.border,
            window.height + 2 * window.border};
}

// Whether the intervals (start, end) together cover [from, to).
bool intervalsCover(std::vector<std::pair<int, int>>& intervals, int from, int to)
{
    std::sort(intervals.begin(), intervals.end());
    int reached = from;
    for (const auto& interval : intervals) {
        if (interval.first > reached)
            break;
        reached = std::max(reached, interval.second);
    }
    return reached >= to;
}

void addHiding(const WindowShape& window, int originX, int originY, std::vector<Box>& boxes)
{
    if (hidesBelow(window))
        boxes.push_back(outside(window, originX, originY));
}

}  // namespace

bool hidesBelow(const WindowShape& window)
{
    return window.viewable && window.inputOutput && window.depth != 32;
}

bool boxesCover(const Box& area, const std::vector<Box>& boxes)
{
    if (area.width <= 0 || area.height <= 0)
        return true;
    // Between two neighbouring vertical edges no box begins or ends: each such column of the
    // area is covered when the boxes spanning it cover its height.
    std::vector<int> edges = {area.x, right(area)};
    for (const Box& box : boxes) {
        edges.push_back(std::clamp(box.x, area.x, right(area)));
        edges.push_back(std::clamp(right(box), area.x, right(area)));
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<std::pair<int, int>> spans;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        spans.clear();
        for (const Box& box : boxes)
            if (box.width > 0 && box.height > 0 && box.x <= edges[i] && right(box) >= edges[i + 1])
                spans.emplace_back(box.y, bottom(box));
        if (!intervalsCover(spans, area.y, bottom(area)))
            return false;
    }
    return true;
}

bool partlyExposed(const std::vector<StackStep>& steps, const std::vector<WindowShape>& children,
                   int screenWidth, int screenHeight)
{
    if (!steps.empty() && !steps.front().window.viewable)
        return false;
    // From the root down: each step's parent has its inside at the origin, in the root's
    // coordinates.
    Box seen{0, 0, screenWidth, screenHeight};
    std::vector<Box> hiding;
    int originX = 0;
    int originY = 0;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        for (const WindowShape& sibling : step->above)
            addHiding(sibling, originX, originY, hiding);
        const Box own = inside(step->window, originX, originY);
        seen = intersection(seen, own);
        originX = own.x;
        originY = own.y;
    }
    for (const WindowShape& child : children)
        addHiding(child, originX, originY, hiding);
    return !boxesCover(seen, hiding);
}
