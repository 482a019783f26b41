// Window-space lines of the clip planes through the eye, shared between the copies that meet
// at them.
#include "gl11/fragment_cuts.h"

#include <algorithm>
#include <cmath>

#include "gl11/renderer.h"
#include "gl11/state.h"

namespace gl11 {
namespace {

// The constants below are tuned to the core's wedge and its copies.
//
// How far a plane may be from the eye (its clip-space z term against its others) and still be
// taken for a line in the window: the wedge's planes contain the eye's axis, so their z term is
// rounding only.
constexpr double eyeTolerance = 1.0e-6;
// How close two lines must be to be one. Two copies' planes at a seam need not be quite the
// same plane: the wedge's second plane is turned by a conversion of degrees to radians a
// little short of pi/180, the copies by exact degrees, so at every second seam the two planes
// differ by some 5e-6 radians, which would leave a sliver of a thousandth of a pixel between
// them. Lines that close (in direction, and in offset in pixels) are one line; the distinct
// seams of a picture are at least 360/22 degrees apart (the narrowest wedge), far beyond both.
constexpr float sameDirection = 1.0e-4f;
constexpr float sameOffset = 0.05f;  // pixels
// The lines a picture keeps for sharing: the wedge's two planes for each of its copies, at most
// 22 copies (some more while the wedge's angle morphs) and most of their lines shared, with
// room to spare.
constexpr std::size_t lineCapacity = 256;
// The direction that decides which of a line's two forms is taken: 1 radian from the window's
// x axis, along which no seam of the wedge's table runs (its seams are multiples of 360/n
// degrees, 10 <= n <= 22, from the vertical: the axes and some diagonals among them).
constexpr double sideReference[2] = {0.54030230586813977, 0.84147098480789651};  // cos 1, sin 1
// How far past a cut plane the geometry reaches, as a share of the largest coordinate of the
// vertices clipped: more than a rasteriser's rounding of a vertex, in pixels, at any window
// size the wedge's coordinates are drawn at, and small enough that the geometry past the
// line (discarded pixel by pixel) costs little.
constexpr double margin = 2.0e-3;

// The line takes the bits of one within a hair of it taken earlier in the picture.
void shareLine(CutLines& taken, float line[3])
{
    for (const std::array<float, 3>& earlier : taken.lines) {
        if (std::fabs(earlier[0] - line[0]) <= sameDirection &&
            std::fabs(earlier[1] - line[1]) <= sameDirection &&
            std::fabs(earlier[2] - line[2]) <= sameOffset) {
            line[0] = earlier[0];
            line[1] = earlier[1];
            line[2] = earlier[2];
            return;
        }
    }
    if (taken.lines.size() < lineCapacity)
        taken.lines.push_back({line[0], line[1], line[2]});
}

// The eye-space plane as a window line, if it passes through the eye.
bool windowLine(const double eyePlane[4], const Matrix& inverseProjection, const GLint viewport[4],
                float out[4])
{
    double clip[4];
    planeThrough(eyePlane, inverseProjection, clip);
    const double largest = std::max({std::fabs(clip[0]), std::fabs(clip[1]), std::fabs(clip[3])});
    if (largest == 0.0 || std::fabs(clip[2]) > eyeTolerance * largest)
        return false;
    // A x_ndc + B y_ndc + D >= 0, with x_ndc = 2 (x - x0) / width - 1 and the same for y.
    const double width = viewport[2] > 0 ? viewport[2] : 1;
    const double height = viewport[3] > 0 ? viewport[3] : 1;
    double a = 2.0 * clip[0] / width;
    double b = 2.0 * clip[1] / height;
    double c = clip[3] - clip[0] - clip[1] - a * viewport[0] - b * viewport[1];
    const double length = std::sqrt(a * a + b * b);
    if (length == 0.0)
        return false;
    // The form both sides share: the normal (a, b) on the side of sideReference. Along an axis
    // of the window (a seam of some wedges) a or b is rounding only, and its sign no guide.
    const double side = a * sideReference[0] + b * sideReference[1] < 0.0 ? -1.0 : 1.0;
    a *= side / length;
    b *= side / length;
    c *= side / length;
    out[0] = static_cast<float>(a);
    out[1] = static_cast<float>(b);
    out[2] = static_cast<float>(c);
    out[3] = static_cast<float>(side);
    return true;
}

}  // namespace

FragmentCuts fragmentCuts()
{
    FragmentCuts cuts;
    State& s = state();
    Matrix inverseProjection;
    if (!cutsPerPixel() || !invert(s.projection.current(), inverseProjection))
        return cuts;
    CutLines& taken = s.cutLines;
    if (taken.picture != s.pictures) {
        taken.lines.clear();  // a new picture: its seams are its own
        taken.picture = s.pictures;
    }
    for (int i = 0; i < maxClipPlanes; ++i) {
        if (!switchOn(clipPlaneSwitch(i)))
            continue;
        float* line = cuts.lines[cuts.count];
        if (windowLine(s.attributes.clipPlanes[i], inverseProjection, s.attributes.viewport,
                       line)) {
            shareLine(taken, line);
            ++cuts.count;
            cuts.planes |= 1u << i;
        }
    }
    return cuts;
}

void FragmentCuts::reachPast(ClipPlanes& clip, const Vertex* vertices, int vertexCount) const
{
    double extent = 0.0;
    for (int i = 0; i < vertexCount; ++i) {
        const float* p = vertices[i].position;
        const double w = p[3] != 0.0f ? std::fabs(static_cast<double>(p[3])) : 1.0;
        for (int k = 0; k < 3; ++k)
            extent = std::max(extent, std::fabs(static_cast<double>(p[k])) / w);
    }
    for (int i = 0; i < clip.count; ++i) {
        if ((planes & (1u << clip.index[i])) == 0)
            continue;
        double* e = clip.equations[i];
        e[3] += margin * extent * std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    }
}

}  // namespace gl11
