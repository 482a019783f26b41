// Triangles on the sub-pixel grid, their attributes carried to the vertices' new places.
#include "gl11/subpixel_grid.h"

#include <cmath>

namespace gl11 {
namespace {

// A vertex of the triangle in the window: x, y and 1/w, each attribute over w.
struct WindowVertex {
    double x, y;
    double inverseW;
    double zOverW;
    double colour[4];
    double texCoord[4];
};

WindowVertex inWindow(const GpuVertex& v, const int viewport[4])
{
    WindowVertex out{};
    const double w = v.position[3];
    out.inverseW = 1.0 / w;
    out.x = (v.position[0] * out.inverseW + 1.0) * 0.5 * viewport[2] + viewport[0];
    out.y = (v.position[1] * out.inverseW + 1.0) * 0.5 * viewport[3] + viewport[1];
    out.zOverW = v.position[2] * out.inverseW;
    for (int k = 0; k < 4; ++k) {
        out.colour[k] = v.colour[k] * out.inverseW;
        out.texCoord[k] = v.texCoord[k] * out.inverseW;
    }
    return out;
}

double onGrid(double coordinate) { return std::round(coordinate * subpixelSteps) / subpixelSteps; }

// The vertex at window position (x, y) on the triangle's plane: 1/w and each attribute over w
// are linear in the window (perspective-correct interpolation), depth over w too.
void evaluate(const WindowVertex (&t)[3], double area, double x, double y, const int viewport[4],
              GpuVertex& out)
{
    double weight[3];
    for (int i = 0; i < 3; ++i) {
        const WindowVertex& b = t[(i + 1) % 3];
        const WindowVertex& c = t[(i + 2) % 3];
        weight[i] = ((b.x - x) * (c.y - y) - (c.x - x) * (b.y - y)) / area;
    }
    auto blend = [&weight](double a0, double a1, double a2) {
        return weight[0] * a0 + weight[1] * a1 + weight[2] * a2;
    };
    const double inverseW = blend(t[0].inverseW, t[1].inverseW, t[2].inverseW);
    const double w = 1.0 / inverseW;
    out.position[0] = static_cast<float>(((x - viewport[0]) * 2.0 / viewport[2] - 1.0) * w);
    out.position[1] = static_cast<float>(((y - viewport[1]) * 2.0 / viewport[3] - 1.0) * w);
    out.position[2] = static_cast<float>(blend(t[0].zOverW, t[1].zOverW, t[2].zOverW) * w);
    out.position[3] = static_cast<float>(w);
    for (int k = 0; k < 4; ++k) {
        out.colour[k] =
            static_cast<float>(blend(t[0].colour[k], t[1].colour[k], t[2].colour[k]) * w);
        out.texCoord[k] =
            static_cast<float>(blend(t[0].texCoord[k], t[1].texCoord[k], t[2].texCoord[k]) * w);
    }
}

void placeTriangle(GpuVertex* v, const int viewport[4])
{
    for (int i = 0; i < 3; ++i) {
        if (!(v[i].position[3] > 0.0f))
            return;  // at or behind the eye: the rasteriser clips it; no plane to move along
    }
    const WindowVertex t[3] = {inWindow(v[0], viewport), inWindow(v[1], viewport),
                               inWindow(v[2], viewport)};
    const double area =
        (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y);
    if (!(std::fabs(area) > 1.0e-9))
        return;
    for (int i = 0; i < 3; ++i)
        evaluate(t, area, onGrid(t[i].x), onGrid(t[i].y), viewport, v[i]);
}

}  // namespace

void placeOnSubpixelGrid(GpuVertex* triangles, std::size_t count, const int viewport[4])
{
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return;
    for (std::size_t i = 0; i + 2 < count; i += 3)
        placeTriangle(triangles + i, viewport);
}

}  // namespace gl11
