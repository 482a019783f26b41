// The choice of visual and of where to draw: the cheapest visual that holds the picture.
#include "x11/visual_choice.h"

#include <tuple>

bool holdsPicture(const VisualTraits& visual)
{
    return visual.gl && visual.rgba && visual.doubleBuffer && visual.level == 0;
}

namespace {

// Buffers the picture does not use but each frame pays for: a depth buffer, above all, is
// cleared every frame and keeps llvmpipe from dropping a tile's colour clear.
bool hasUnusedBuffers(const VisualTraits& visual)
{
    return visual.depthBits > 0 || visual.stencilBits > 0 || visual.accumBits > 0 ||
           visual.samples > 0;
}

// Smaller is better.
auto bestKey(const VisualTraits& v, std::uint32_t defaultVisualId, int defaultDepth)
{
    const int unused = v.depthBits + v.stencilBits + v.accumBits + v.samples;
    return std::make_tuple(v.visualClass != VisualClass::TrueColorClass, v.depth != defaultDepth,
                           hasUnusedBuffers(v), unused, v.id != defaultVisualId, v.id);
}

bool requested(const VisualTraits& v, const VisualRequest& request, std::uint32_t defaultVisualId)
{
    switch (request.kind) {
    case VisualKind::Best:
        return true;
    case VisualKind::Default:
        return v.id == defaultVisualId;
    case VisualKind::Class:
        return v.visualClass == request.visualClass;
    case VisualKind::Id:
        return v.id == request.id;
    }
    return false;
}

}  // namespace

int chooseVisual(const std::vector<VisualTraits>& visuals, const VisualRequest& request,
                 std::uint32_t defaultVisualId, int defaultDepth)
{
    int chosen = -1;
    for (std::size_t i = 0; i < visuals.size(); ++i) {
        const VisualTraits& v = visuals[i];
        if (!holdsPicture(v) || !requested(v, request, defaultVisualId))
            continue;
        if (chosen < 0 ||
            bestKey(v, defaultVisualId, defaultDepth) <
                bestKey(visuals[static_cast<std::size_t>(chosen)], defaultVisualId, defaultDepth))
            chosen = static_cast<int>(i);
    }
    return chosen;
}

Placement placeDrawing(const VisualTraits& own, const VisualTraits* chosen,
                       const VisualRequest& request)
{
    if (!chosen)
        return Placement::Direct;
    if (request.kind != VisualKind::Best)
        return chosen->id == own.id ? Placement::Direct : Placement::Child;
    return holdsPicture(own) ? Placement::Direct : Placement::Child;
}
