// Triangles split at the band along the cut lines: the pieces cover each triangle exactly, meet
// each other along whole shared edges (every vertex of a piece at an edge is a vertex of the
// piece across it, bit for bit: no gap, no overlap), keep the winding, and are marked in the
// band or inside it by where they lie.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <ostream>
#include <tuple>
#include <vector>

#include "clip_planes.h"
#include "gl11/seam_band.h"

namespace {

using gl11::ClipPlanes;
using gl11::Vertex;

Vertex at(float x, float y)
{
    return Vertex{{x, y, 0.0f, 1.0f}, {x, y, 0.5f, 1.0f}, {0.5f * x, 0.25f * y, 0.0f, 1.0f}};
}

double signedArea(const Vertex& a, const Vertex& b, const Vertex& c)
{
    return 0.5 * ((static_cast<double>(b.position[0]) - a.position[0]) *
                      (static_cast<double>(c.position[1]) - a.position[1]) -
                  (static_cast<double>(c.position[0]) - a.position[0]) *
                      (static_cast<double>(b.position[1]) - a.position[1]));
}

// A vertex's bits, so that edges are matched exactly.
using Key = std::tuple<std::uint32_t, std::uint32_t>;
Key key(const Vertex& v)
{
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::memcpy(&x, &v.position[0], sizeof x);
    std::memcpy(&y, &v.position[1], sizeof y);
    return {x, y};
}

// Whether p lies on the segment from a to b (within rounding).
bool onSegment(const Vertex& p, const Vertex& a, const Vertex& b)
{
    return std::fabs(signedArea(a, b, p)) < 1.0e-6;
}

struct BandCase {
    const char* name;
    std::vector<Vertex> triangles;  // the outline is their union's: a triangle or a quad's fan
    std::vector<Vertex> outline;
    ClipPlanes band;
};

void PrintTo(const BandCase& c, std::ostream* out) { *out << c.name; }

const Vertex a = at(-1.013f, -0.977f), b = at(1.031f, -1.0071f), c = at(0.9913f, 1.0437f),
             d = at(-1.0291f, 0.9617f);
const Vertex e = at(0.1f, -0.7f), f = at(0.9f, 0.3f), g = at(-0.4f, 0.8f);

const BandCase kBands[] = {
    {"ATriangleAcrossBothLines", {e, f, g}, {e, f, g}, planes({{1, 0, 0, -0.2}, {0, 1, 0, 0.1}})},
    {"AQuadsTwoTrianglesAcrossBothLines",
     {a, b, c, a, c, d},
     {a, b, c, d},
     planes({{1, 0.3137, 0, -0.1173}, {-0.2291, 1, 0, 0.0531}, {0.7071, 0.7071, 0, 0.0173}})},
    {"AllInside", {e, f, g}, {e, f, g}, planes({{1, 0, 0, 2}, {0, 1, 0, 2}})},
    {"AllInTheBand", {e, f, g}, {e, f, g}, planes({{1, 0, 0, -2}, {0, 1, 0, 2}})},
    {"ALineThroughAVertex", {e, f, g}, {e, f, g}, planes({{1, 0, 0, -0.1}, {0, -1, 0, 0.8}})},
};

class SeamBand : public testing::TestWithParam<BandCase> {};

TEST_P(SeamBand, PiecesCoverTheTrianglesAndMeetAtWholeEdges)
{
    const BandCase& t = GetParam();
    gl11::BandSplit split;
    gl11::splitAtBand(t.triangles, t.band, split);
    const std::vector<Vertex>& pieces = split.triangles;
    ASSERT_EQ(pieces.size() % 3, 0u);
    ASSERT_EQ(split.inBand.size(), pieces.size() / 3);

    double whole = 0.0;
    for (std::size_t i = 0; i + 2 < t.triangles.size(); i += 3)
        whole += signedArea(t.triangles[i], t.triangles[i + 1], t.triangles[i + 2]);
    double covered = 0.0;
    std::map<std::pair<Key, Key>, int> edges;  // directed, by count
    for (std::size_t i = 0; i < pieces.size(); i += 3) {
        const double area = signedArea(pieces[i], pieces[i + 1], pieces[i + 2]);
        EXPECT_GE(area, 0.0) << "piece " << i / 3 << " turned round";
        covered += area;
        bool inside = true;
        for (int p = 0; p < t.band.count; ++p) {
            const double* plane = t.band.equations[p];
            double distance = 0.0;
            for (int k = 0; k < 3; ++k)
                distance += gl11::planeDistance(plane, pieces[i + static_cast<std::size_t>(k)]);
            inside = inside && distance / 3.0 >= 0.0;
        }
        if (area > 1.0e-9) {
            EXPECT_EQ(split.inBand[i / 3], inside ? 0 : 1) << "piece " << i / 3;
        }
        for (int k = 0; k < 3; ++k)
            ++edges[{key(pieces[i + static_cast<std::size_t>(k)]),
                     key(pieces[i + static_cast<std::size_t>((k + 1) % 3)])}];
    }
    EXPECT_NEAR(covered, whole, 1.0e-6);
    // Each edge inside the outline is met by the same edge the other way round, once.
    for (std::size_t i = 0; i < pieces.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            const Vertex& from = pieces[i + static_cast<std::size_t>(k)];
            const Vertex& to = pieces[i + static_cast<std::size_t>((k + 1) % 3)];
            if (key(from) == key(to))
                continue;
            bool onOutline = false;
            for (std::size_t o = 0; o < t.outline.size(); ++o) {
                const Vertex& p = t.outline[o];
                const Vertex& q = t.outline[(o + 1) % t.outline.size()];
                onOutline = onOutline || (onSegment(from, p, q) && onSegment(to, p, q));
            }
            if (onOutline)
                continue;
            EXPECT_EQ((edges[{key(to), key(from)}]), 1)
                << "an edge of piece " << i / 3 << " meets no edge the other way round";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Triangles, SeamBand, testing::ValuesIn(kBands));

TEST(SeamBand, TheBandReachesItsWidthInsideTheLineInTheWindow)
{
    // A window line x = 100 (kept: x >= 100) in a 400 x 300 viewport, under the identity: the
    // band's plane keeps x >= 100 + bandPixels.
    gl11::FragmentCuts cuts;
    cuts.count = 1;
    cuts.lines[0][0] = 1.0f;
    cuts.lines[0][1] = 0.0f;
    cuts.lines[0][2] = -100.0f;
    cuts.lines[0][3] = 1.0f;
    const int viewport[4] = {0, 0, 400, 300};
    const ClipPlanes band = gl11::bandPlanes(cuts, gl11::Matrix::identity(), viewport);
    ASSERT_EQ(band.count, 1);
    const auto windowX = [](double x) {
        return Vertex{{static_cast<float>(x / 200.0 - 1.0), 0.0f, 0.0f, 1.0f}, {}, {}};
    };
    EXPECT_LT(gl11::planeDistance(band.equations[0], windowX(100.0 + gl11::bandPixels - 0.01)),
              0.0);
    EXPECT_GT(gl11::planeDistance(band.equations[0], windowX(100.0 + gl11::bandPixels + 0.01)),
              0.0);
    // The other side kept (x < 100): the band lies below the line.
    cuts.lines[0][3] = -1.0f;
    const ClipPlanes below = gl11::bandPlanes(cuts, gl11::Matrix::identity(), viewport);
    EXPECT_GT(gl11::planeDistance(below.equations[0], windowX(100.0 - gl11::bandPixels - 0.01)),
              0.0);
    EXPECT_LT(gl11::planeDistance(below.equations[0], windowX(100.0 - gl11::bandPixels + 0.01)),
              0.0);
}

}  // namespace
