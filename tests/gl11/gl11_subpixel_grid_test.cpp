// Triangles on the sub-pixel grid: every vertex lands on a 1/16 of a pixel in the window, and
// the attributes over the triangle, as a rasteriser interpolates them from the moved vertices,
// are the ones the triangle had before.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "gl11/subpixel_grid.h"

namespace {

using gl11::GpuVertex;

// Runs gl11::placeOnSubpixelGrid on a table of triangles and compares each one before and after.
// Positions go through inWindow to window coordinates, and attributeAt then works out colours and
// texture coordinates at chosen window points for both versions. Triangles marked as moving must
// stay within half a grid step of where they were and give the same attributes at five probe
// points; the others must keep their positions and texture coordinates exactly.
struct Window {
    double x, y;
};

// Divides by w, then maps -1..1 onto the viewport, so w must not be zero. With the viewport {37,
// 11, 641, 479}, an x/w of 0.9 becomes 1.9 * 0.5 * 641 + 37 = 645.95.
Window inWindow(const GpuVertex& v, const int viewport[4])
{
    const double w = v.position[3];
    return {(v.position[0] / w + 1.0) * 0.5 * viewport[2] + viewport[0],
            (v.position[1] / w + 1.0) * 0.5 * viewport[3] + viewport[1]};
}

// Attribute k (colour 0-3, texture coordinate 4-7) at window point p, interpolated from the
// triangle's vertices perspective-correctly, as GLES 2 interpolates a varying.
double attributeAt(const GpuVertex (&t)[3], const int viewport[4], Window p, int k)
{
    Window w[3];
    for (int i = 0; i < 3; ++i)
        w[i] = inWindow(t[i], viewport);
    // Twice the signed area. The weights below divide by it, so its sign cancels and either
    // winding works, but a triangle without area must not come here.
    const double area =
        (w[1].x - w[0].x) * (w[2].y - w[0].y) - (w[2].x - w[0].x) * (w[1].y - w[0].y);
    double numerator = 0.0;
    double denominator = 0.0;
    for (int i = 0; i < 3; ++i) {
        const Window& b = w[(i + 1) % 3];
        const Window& c = w[(i + 2) % 3];
        // The share of the triangle opposite vertex i. The three add up to 1, and some turn
        // negative outside the triangle, which extends the attribute beyond its edges.
        const double weight = ((b.x - p.x) * (c.y - p.y) - (c.x - p.x) * (b.y - p.y)) / area;
        const double value = k < 4 ? t[i].colour[k] : t[i].texCoord[k - 4];
        // Value / w and 1 / w are what run linearly across the window, so their ratio is the
        // perspective-correct value. Halfway between value 0 at w 1 and value 1 at w 3 it is (0.5
        // / 3) / (0.5 + 0.5 / 3) = 0.25, not 0.5.
        numerator += weight * value / t[i].position[3];
        denominator += weight / t[i].position[3];
    }
    return numerator / denominator;
}

// Takes x and y as they are after the division by w and multiplies them by w, so changing w alone
// leaves the vertex at the same window point.
GpuVertex vertex(float x, float y, float w, float s, float t, float red)
{
    return {{x * w, y * w, 0.25f * w, w}, {red, 0.5f, 1.0f - red, 0.75f}, {s, t, 0.0f, 1.0f}, 1.0f};
}

struct GridCase {
    const char* name;
    int viewport[4];
    GpuVertex triangle[3];
    bool moves;  // false: left as it is
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the
// struct's bytes.
void PrintTo(const GridCase& c, std::ostream* out) { *out << c.name; }

const GridCase kGrid[] = {
    {"FlatOffTheGrid",
     {0, 0, 800, 600},
     {vertex(-0.3137f, -0.2719f, 1.0f, 0.25f, 0.5f, 0.0f),
      vertex(0.4321f, -0.2003f, 1.0f, 0.5f, 0.5f, 0.5f),
      vertex(0.01f, 0.39f, 1.0f, 0.25f, 0.75f, 1.0f)},
     true},
    {"InDepthWithPerspective",
     {0, 0, 1920, 1080},
     {vertex(-0.7f, -0.6f, 2.0f, 0.0f, 0.0f, 0.0f), vertex(0.61f, -0.33f, 9.0f, 1.0f, 0.0f, 1.0f),
      vertex(0.123f, 0.77f, 4.5f, 0.5f, 1.0f, 0.25f)},
     true},
    {"ViewportOffTheOrigin",
     {37, 11, 641, 479},
     {vertex(0.9f, 0.9f, 1.5f, 0.75f, 0.75f, 0.2f), vertex(-0.83f, 0.71f, 1.25f, 0.0f, 0.75f, 0.6f),
      vertex(0.05f, -0.97f, 1.0f, 0.4f, 0.0f, 0.9f)},
     true},
    {"NoAreaInTheWindow",
     {0, 0, 800, 600},
     {vertex(-0.31f, -0.27f, 1.0f, 0.0f, 0.0f, 0.0f), vertex(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.5f),
      vertex(0.31f, 0.27f, 1.0f, 0.0f, 1.0f, 1.0f)},
     false},
    {"AVertexBehindTheEye",
     {0, 0, 800, 600},
     {vertex(-0.31f, -0.27f, 1.0f, 0.0f, 0.0f, 0.0f), vertex(0.43f, -0.2f, -1.0f, 1.0f, 0.0f, 0.5f),
      vertex(0.01f, 0.39f, 1.0f, 0.0f, 1.0f, 1.0f)},
     false},
};

class SubpixelGrid : public testing::TestWithParam<GridCase> {};

TEST_P(SubpixelGrid, VerticesLandOnTheGridWithTheTrianglesOwnAttributes)
{
    const GridCase& c = GetParam();
    GpuVertex placed[3] = {c.triangle[0], c.triangle[1], c.triangle[2]};
    gl11::placeOnSubpixelGrid(placed, 3, c.viewport);
    if (!c.moves) {
        for (int i = 0; i < 3; ++i) {
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(placed[i].position[k], c.triangle[i].position[k]) << i;
                EXPECT_EQ(placed[i].texCoord[k], c.triangle[i].texCoord[k]) << i;
            }
        }
        // Stops before the probes: attributeAt would divide by zero for the triangle whose
        // vertices lie on one line.
        return;
    }
    Window probes[5];
    for (int i = 0; i < 3; ++i) {
        const Window was = inWindow(c.triangle[i], c.viewport);
        const Window now = inWindow(placed[i], c.viewport);
        for (double coordinate : {now.x, now.y}) {
            const double steps = coordinate * gl11::subpixelSteps;
            EXPECT_NEAR(steps, std::round(steps), 1.0e-3) << "vertex " << i << " off the grid";
        }
        // Rounding to the nearest grid line moves a coordinate by at most half a step: 0.5 / 16 =
        // 0.03125 of a pixel.
        EXPECT_LE(std::fabs(now.x - was.x), 0.5 / gl11::subpixelSteps + 1.0e-6);
        EXPECT_LE(std::fabs(now.y - was.y), 0.5 / gl11::subpixelSteps + 1.0e-6);
        probes[i] = was;
    }
    probes[3] = {(probes[0].x + probes[1].x + probes[2].x) / 3.0,
                 (probes[0].y + probes[1].y + probes[2].y) / 3.0};
    // Mixes two vertices' coordinates, so it may fall outside the triangle, as it does for
    // FlatOffTheGrid; the comparison there covers the extended attributes.
    probes[4] = {probes[0].x + 0.3, probes[1].y - 0.2};
    for (const Window& p : probes) {
        for (int k = 0; k < 8; ++k) {
            EXPECT_NEAR(attributeAt(placed, c.viewport, p, k),
                        attributeAt(c.triangle, c.viewport, p, k), 2.0e-5)
                << "attribute " << k << " at " << p.x << ", " << p.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Triangles, SubpixelGrid, testing::ValuesIn(kGrid));

}  // namespace
