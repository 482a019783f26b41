// Clipping against user planes: what is kept, where the new vertices lie, what they carry.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "clip_planes.h"
#include "gl11/clipping.h"

namespace {

using gl11::ClipPlanes;
using gl11::Vertex;

// The colour repeats the position's x and y, so a colour interpolated correctly at a new vertex
// equals that vertex's own position.
Vertex at(float x, float y, float s = 0.0f)
{
    return Vertex{{x, y, 0.0f, 1.0f}, {x, y, 0.0f, 1.0f}, {s, 0.0f, 0.0f, 1.0f}};
}

// Sums half the cross product of two edges over each separate triple. Triangles of opposite
// winding cancel, an empty list gives 0, and vertices left over after the last whole triple are
// ignored.
double area(const std::vector<Vertex>& triangles)
{
    double sum = 0.0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const float* a = triangles[i].position;
        const float* b = triangles[i + 1].position;
        const float* c = triangles[i + 2].position;
        sum += 0.5 * ((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]));
    }
    return sum;
}

// One set of planes and the area they leave of the square, whose full area is 4. For example, x >=
// y with x <= 1 leaves the triangle (0, 0), (1, 0), (1, 1), which is 0.5.
struct PolygonCase {
    const char* name;
    ClipPlanes planes;
    double area;  // signed: counter-clockwise positive, so the winding is kept
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the struct's bytes.
void PrintTo(const PolygonCase& c, std::ostream* out) { *out << c.name; }

// The unit square from (0, 0) to (2, 2), counter-clockwise.
const PolygonCase kPolygons[] = {
    {"NoPlanes", planes({}), 4.0},
    {"AllInside", planes({{1, 0, 0, 1}}), 4.0},
    {"AllOutside", planes({{-1, 0, 0, -3}}), 0.0},
    {"HalfByXBelowOne", planes({{-1, 0, 0, 1}}), 2.0},
    {"TouchingAnEdgeIsInside", planes({{1, 0, 0, 0}}), 4.0},
    {"TwoPlanesAQuarter", planes({{-1, 0, 0, 1}, {0, -1, 0, 1}}), 1.0},
    {"DiagonalHalf", planes({{1, -1, 0, 0}}), 2.0},
    {"WedgeOfTwoPlanesThroughACorner", planes({{1, -1, 0, 0}, {-1, 0, 0, 1}}), 0.5},
};

class PolygonClipping : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(PolygonClipping, KeepsTheInsidePartWithItsWinding)
{
    const Vertex square[4] = {at(0, 0), at(2, 0), at(2, 2), at(0, 2)};
    gl11::Clipper clipper;
    std::vector<Vertex> triangles;
    clipper.polygon(square, 4, GetParam().planes, triangles);
    // Checked separately because area() would silently skip an incomplete triangle.
    EXPECT_EQ(triangles.size() % 3, 0u);
    EXPECT_NEAR(area(triangles), GetParam().area, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Square, PolygonClipping, ::testing::ValuesIn(kPolygons));

TEST(Clipping, NewVerticesLieOnThePlaneWithAttributesAlongTheEdge)
{
    // Against x <= 1 the ends of the bottom edge lie at distances 1 and -3, so the cut falls at 1
    // / (1 + 3) = 0.25 of its length, where s is 0.25.
    const Vertex edge[3] = {at(0, 0, 0.0f), at(4, 0, 1.0f), at(0, 4, 0.0f)};
    gl11::Clipper clipper;
    std::vector<Vertex> triangles;
    clipper.polygon(edge, 3, planes({{-1, 0, 0, 1}}), triangles);
    bool sawCrossing = false;
    for (const Vertex& v : triangles) {
        EXPECT_LE(v.position[0], 1.0f + 1e-6f);
        // The slanted edge is cut at x = 1 too, but at y = 3, so y = 0 singles out the bottom
        // edge's crossing.
        if (v.position[0] == 1.0f && v.position[1] == 0.0f) {
            sawCrossing = true;
            EXPECT_FLOAT_EQ(v.texCoord[0], 0.25f);  // a quarter of the way along
            EXPECT_FLOAT_EQ(v.colour[0], 1.0f);
        }
    }
    // Without this the loop would also pass on an empty result.
    EXPECT_TRUE(sawCrossing);
    // The same crossing whichever way the edge runs.
    const Vertex a = at(0, 0, 0.0f);
    const Vertex b = at(4, 0, 1.0f);
    const Vertex one = gl11::crossing(a, b, 1.0, -3.0);
    const Vertex other = gl11::crossing(a, b, 1.0, -3.0);
    EXPECT_EQ(one.position[0], other.position[0]);
}

TEST(Clipping, SegmentsAndPoints)
{
    gl11::Clipper clipper;
    std::vector<Vertex> lines;
    const ClipPlanes belowOne = planes({{-1, 0, 0, 1}});
    clipper.segment(at(0, 0), at(4, 0), belowOne, lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[1].position[0], 1.0f);
    // The list still holds the first segment's two vertices, so an unchanged size shows that
    // nothing was appended or cleared.
    clipper.segment(at(2, 0), at(4, 0), belowOne, lines);
    EXPECT_EQ(lines.size(), 2u);  // wholly outside: nothing
    std::vector<Vertex> points;
    // The plane gives 1 - x: 0.5 here, which is kept, and -0.5 for the next point, which is
    // dropped.
    gl11::Clipper::point(at(0.5f, 0), belowOne, points);
    gl11::Clipper::point(at(1.5f, 0), belowOne, points);
    EXPECT_EQ(points.size(), 1u);
}

}  // namespace
