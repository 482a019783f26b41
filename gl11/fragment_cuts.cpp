// Window-space lines of the clip planes through the eye, shared between the copies that meet
// at them.
#include "gl11/fragment_cuts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "gl11/renderer.h"
#include "gl11/state.h"

namespace gl11 {
namespace {

// How far a plane may be from the eye (its clip-space z term against its others) and still be
// a line in the window; and how close two lines must be to be one. Two copies' planes at a
// seam need not be quite the same plane: the wedge's second plane is turned by a conversion
// of degrees to radians a little short of pi/180, the copies by exact degrees, so at every
// second seam the two planes differ by some 5e-6 radians, which would leave a sliver of a
// thousandth of a pixel between them. Lines that close are one line.
constexpr double eyeTolerance = 1.0e-6;
constexpr float sameDirection = 1.0e-4f;
constexpr float sameOffset = 0.05f;  // pixels
constexpr std::size_t lineCapacity = 256;
constexpr double margin = 2.0e-3;

std::vector<std::array<float, 3>> frameLines;

// The line takes the bits of one within a hair of it taken earlier in the frame.
void shareLine(float line[3])
{
    for (const std::array<float, 3>& earlier : frameLines) {
        if (std::fabs(earlier[0] - line[0]) <= sameDirection &&
            std::fabs(earlier[1] - line[1]) <= sameDirection &&
            std::fabs(earlier[2] - line[2]) <= sameOffset) {
            line[0] = earlier[0];
            line[1] = earlier[1];
            line[2] = earlier[2];
            return;
        }
    }
    if (frameLines.size() < lineCapacity)
        frameLines.push_back({line[0], line[1], line[2]});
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
    double side = 1.0;
    if (a < 0.0 || (a == 0.0 && b < 0.0))
        side = -1.0;  // the form with a > 0 (or a = 0 and b > 0), which both sides share
    a *= side / length;
    b *= side / length;
    c *= side / length;
    out[0] = static_cast<float>(a);
    out[1] = static_cast<float>(b);
    out[2] = static_cast<float>(c);
    out[3] = static_cast<float>(side);
    shareLine(out);
    return true;
}

}  // namespace

FragmentCuts fragmentCuts()
{
    FragmentCuts cuts;
    const State& s = state();
    Matrix inverseProjection;
    if (!cutsPerPixel() || !invert(s.projection.entries[s.projection.top], inverseProjection))
        return cuts;
    for (int i = 0; i < maxClipPlanes; ++i) {
        if (!switchOn(clipPlaneSwitch(i)))
            continue;
        if (windowLine(s.attributes.clipPlanes[i], inverseProjection, s.attributes.viewport,
                       cuts.lines[cuts.count])) {
            ++cuts.count;
            cuts.planes |= 1u << i;
        }
    }
    return cuts;
}

void reachPastCutPlanes(ClipPlanes& planes, unsigned cutPlanes, const Vertex* vertices, int count)
{
    double extent = 0.0;
    for (int i = 0; i < count; ++i) {
        const float* p = vertices[i].position;
        const double w = p[3] != 0.0f ? std::fabs(static_cast<double>(p[3])) : 1.0;
        for (int k = 0; k < 3; ++k)
            extent = std::max(extent, std::fabs(static_cast<double>(p[k])) / w);
    }
    for (int i = 0; i < planes.count; ++i) {
        if ((cutPlanes & (1u << planes.index[i])) == 0)
            continue;
        double* e = planes.equations[i];
        e[3] += margin * extent * std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    }
}

void forgetCutLines() { frameLines.clear(); }

}  // namespace gl11
