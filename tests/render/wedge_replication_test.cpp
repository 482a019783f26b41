// The stamping of the wedge on Mesa, as a viewer sees it: copies counted by additive
// blending, the mirror symmetry of a two-tone wedge, and the red outline with mirrors off.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/test_seams.h"
#include "tests/render/probe_effect.h"

namespace {

constexpr int kSize = 256;

// Where the pixel (column, row from the top) starts in a picture read top row first.
std::size_t pixelIndex(int x, int y)
{
    return (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4u;
}

class Replication : public RendererTest {
  protected:
    Replication() : RendererTest(kSize, kSize) {}

    // One picture element at a point of the plane, from a picture read top row first.
    static OffscreenGl::Pixel at(const std::vector<std::uint8_t>& picture, PlanePoint p)
    {
        const PixelSpot spot = pixelAt(p.x, p.y, kSize, kSize);
        const std::size_t i = pixelIndex(spot.x, spot.y);
        return {picture[i], picture[i + 1], picture[i + 2], picture[i + 3]};
    }

    // Clears and places the camera as a frame does, then compiles and stamps the wedge.
    void stamp(const MirrorWedge& wedge)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        gluLookAt(0.0, 0.0, 5.5, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
        scene().compileWedgeList(wedge);
        scene().drawReplicated(wedge);
        glFinish();
    }
};

// Copies counted: every copy adds 64 to green, so a pixel's green tells how many cover it.
struct CoverageCase {
    const char* name;
    float angle;
    int slots;  // -1: the wedge's own
    bool mirrors;
    bool clips;
    bool reflects;
    bool cullsBack;
    double from;  // degrees from the first edge that the effect's drawing spans
    double to;
};

void PrintTo(const CoverageCase& c, std::ostream* out) { *out << c.name; }

const CoverageCase kCoverage[] = {
    {"MirrorsOnTilesTheCircleExactlyOnce", 36.0f, -1, true, true, true, false, -12, 48},
    {"NarrowWedgeTilesTheCircleExactlyOnce", 360.0f / 22, -1, true, true, true, false, -12, 30},
    {"WithoutReflectionsEverySecondSlotIsEmpty", 36.0f, -1, true, true, false, false, -12, 48},
    {"UnclippedCopiesOverlapTheirNeighbours", 36.0f, -1, true, false, true, false, -12, 36},
    {"CulledBackFacesStillShowInMirroredCopies", 30.0f, -1, true, true, true, true, -12, 48},
    {"OddSlotCountOverlapsTheFirstPass", 33.0f, -1, true, true, true, false, -12, 48},
    {"MirrorsOffDrawsOneUnclippedCopy", 36.0f, -1, false, true, true, false, -12, 48},
    {"NoSlotsNoCopies", 36.0f, 0, true, true, true, false, -12, 48},
};

// The angular spans that the copies cover, as the stamping places them: pass i (i even,
// below the slot count) puts the rotated copy at i·angle and the copy mirrored across the
// first edge just before it.
struct Span {
    double from;
    double to;
};
std::vector<Span> expectedSpans(const CoverageCase& c, int slots)
{
    const bool clipped = c.clips && c.mirrors;
    const double from = clipped ? std::max(c.from, 0.0) : c.from;
    const double to = clipped ? std::min(c.to, double{c.angle}) : c.to;
    std::vector<Span> spans;
    for (int i = 0; i < slots; i += 2) {
        const double turn = i * double{c.angle};
        spans.push_back({turn + from, turn + to});
        if (!c.mirrors)
            break;
        if (c.reflects)
            spans.push_back({turn - to, turn - from});
    }
    return spans;
}

double wrap(double degrees) { return degrees - 360.0 * std::floor(degrees / 360.0); }

double distanceOnCircle(double a, double b)
{
    const double d = std::fabs(wrap(a) - wrap(b));
    return std::min(d, 360.0 - d);
}

class Coverage : public Replication, public ::testing::WithParamInterface<CoverageCase> {};

TEST_P(Coverage, EachPlaceShowsTheExpectedNumberOfCopies)
{
    const CoverageCase& c = GetParam();
    probeSetUp = [&](ProbeEffect& effect) {
        effect.clips = c.clips;
        effect.reflects = c.reflects;
        effect.onDrawWedge = [&] {
            glColor3f(0.0f, 0.25f, 0.0f);
            drawSector(4.4, c.from, c.to);
        };
        effect.onBeginDraw = [&] {
            glDisable(GL_DEPTH_TEST);
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
            if (c.cullsBack) {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
            }
        };
        effect.onEndDraw = [] {
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
        };
    };
    makeKaleidoscope();
    MirrorWedge wedge;
    buildWedge(wedge, c.angle);
    if (c.slots >= 0)
        wedge.segmentCount = c.slots;
    scene().mirrorsOn = c.mirrors;
    stamp(wedge);

    const std::vector<Span> spans = expectedSpans(c, wedge.segmentCount);
    const std::vector<std::uint8_t> picture = gl->readTopDown();
    int checked = 0;
    for (double phi = 0.5; phi < 360.0; phi += 1.0) {
        int expected = 0;
        bool nearBorder = false;
        for (const Span& s : spans) {
            nearBorder = nearBorder || distanceOnCircle(phi, s.from) < 3.0 ||
                         distanceOnCircle(phi, s.to) < 3.0;
            const double offset = wrap(phi - s.from);
            expected += offset < s.to - s.from ? 1 : 0;
        }
        if (nearBorder)
            continue;
        ++checked;
        const int green = at(picture, polar(3.0, phi)).g;
        EXPECT_EQ((green + 32) / 64, expected) << "at " << phi << " degrees, green " << green;
        // Nothing beyond the reach of the drawing.
        EXPECT_EQ(at(picture, polar(4.8, phi)).g, 0) << "at " << phi << " degrees";
    }
    EXPECT_GT(checked, 120);
    EXPECT_EQ(glIsEnabled(GL_CLIP_PLANE0), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_CLIP_PLANE1), GL_FALSE);
}

std::string coverageName(const ::testing::TestParamInfo<CoverageCase>& c) { return c.param.name; }

INSTANTIATE_TEST_SUITE_P(Stampings, Coverage, ::testing::ValuesIn(kCoverage), coverageName);

// A wedge drawn green in its first half and blue in its second, drawn a little beyond both
// edges so that only the clip planes give it its shape.
void drawTwoToneWedge(double angle)
{
    glColor3f(0.0f, 1.0f, 0.0f);
    drawSector(4.0, -15.0, angle / 2);
    glColor3f(0.0f, 0.0f, 1.0f);
    drawSector(4.0, angle / 2, angle + 15.0);
}

TEST_F(Replication, MirroredCopiesMakeThePictureSymmetricAcrossEveryEdge)
{
    static const int pick[] = {0};  // the 36-degree wedge
    platform::scriptRandom(pick, 1);
    probeSetUp = [](ProbeEffect& effect) { effect.onDrawWedge = [] { drawTwoToneWedge(36.0); }; };
    makeKaleidoscope();
    ASSERT_TRUE(kaleidoscope->renderFrame(true));
    const std::vector<std::uint8_t> picture = gl->readTopDown();

    // Half-wedge by half-wedge round the circle: green, blue, blue, green, ... as each copy
    // meets its mirror image edge to edge.
    for (int half = 0; half < 20; ++half) {
        const double phi = 9.0 + 18.0 * half;
        const bool green = half % 4 == 0 || half % 4 == 3;
        for (double radius : {1.5, 3.5}) {
            const OffscreenGl::Pixel p = at(picture, polar(radius, phi));
            EXPECT_EQ(p.g, green ? 255 : 0) << phi << " degrees, radius " << radius;
            EXPECT_EQ(p.b, green ? 0 : 255) << phi << " degrees, radius " << radius;
        }
    }
    // The whole picture is its own mirror image across the vertical axis (the first edge).
    int differing = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize / 2; ++x) {
            const std::size_t left = pixelIndex(x, y);
            const std::size_t right = pixelIndex(kSize - 1 - x, y);
            for (std::size_t channel = 0; channel < 3; ++channel)
                if (std::abs(picture[left + channel] - picture[right + channel]) > 8) {
                    ++differing;
                    break;
                }
        }
    EXPECT_LT(differing, kSize * kSize / 200) << "pixels differing from their mirror image";
}

// With mirrors off the outline shows whatever state the effect's beginDraw leaves.
struct OutlineCase {
    const char* name;
    bool textured;
    bool blended;
    bool lit;
};

void PrintTo(const OutlineCase& c, std::ostream* out) { *out << c.name; }

const OutlineCase kOutlines[] = {
    {"PlainState", false, false, false},
    {"TexturedWithTransparentTexels", true, false, false},
    {"TexturedAndBlended", true, true, false},
    {"LitWithoutLights", false, false, true},
};

class Outline : public Replication, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(Outline, RedTriangleShowsAndTheEffectStateComesBack)
{
    const OutlineCase& c = GetParam();
    static const int pick[] = {14044};  // the 22.5-degree wedge
    platform::scriptRandom(pick, 1);
    GLuint texture = 0;
    struct AtEnd {
        bool texture = false, blend = false, lighting = false;
        GLfloat colour[4] = {0, 0, 0, 0};
    } atEnd;
    probeSetUp = [&](ProbeEffect& effect) {
        effect.onStart = [&] {
            const GLubyte transparent[16] = {};
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         transparent);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        };
        effect.onBeginDraw = [&] {
            if (c.textured) {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, texture);
                glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            }
            if (c.blended) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            if (c.lit)
                glEnable(GL_LIGHTING);
        };
        effect.onEndDraw = [&] {
            atEnd.texture = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
            atEnd.blend = glIsEnabled(GL_BLEND) == GL_TRUE;
            atEnd.lighting = glIsEnabled(GL_LIGHTING) == GL_TRUE;
            glGetFloatv(GL_CURRENT_COLOR, atEnd.colour);
            glDisable(GL_TEXTURE_2D);
            glDisable(GL_BLEND);
            glDisable(GL_LIGHTING);
        };
    };
    makeKaleidoscope();
    const MirrorWedge& w = *scene().currentWedge;
    ASSERT_EQ(w.segmentCount, 16);
    ASSERT_TRUE(kaleidoscope->renderFrame(false));
    const std::vector<std::uint8_t> picture = gl->readTopDown();

    auto redNear = [&](double x, double y) {
        const PixelSpot spot = pixelAt(x, y, kSize, kSize);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const std::size_t i = pixelIndex(spot.x + dx, spot.y + dy);
                if (picture[i] == 255 && picture[i + 1] == 0 && picture[i + 2] == 0)
                    return true;
            }
        return false;
    };
    const Vector3 corners[3] = {w.apex, w.edgeStart, w.edgeEnd};
    for (int side = 0; side < 3; ++side) {
        const Vector3& a = corners[side];
        const Vector3& b = corners[(side + 1) % 3];
        for (double t : {0.3, 0.6}) {
            const double x = a.x + (b.x - a.x) * t;
            const double y = a.y + (b.y - a.y) * t;
            EXPECT_TRUE(redNear(x, y)) << "side " << side << " at " << t;
        }
    }
    // Inside the triangle, and where a mirrored copy would be, nothing.
    const OffscreenGl::Pixel inside =
        at(picture, {(w.edgeStart.x + w.edgeEnd.x) / 3.0, (w.edgeStart.y + w.edgeEnd.y) / 3.0});
    EXPECT_EQ(inside.r, 0);
    EXPECT_EQ(at(picture, polar(3.0, -w.angle / 2)).r, 0);

    EXPECT_EQ(atEnd.texture, c.textured);
    EXPECT_EQ(atEnd.blend, c.blended);
    EXPECT_EQ(atEnd.lighting, c.lit);
    EXPECT_EQ(atEnd.colour[0], 1.0f);  // the current colour stays red
    EXPECT_EQ(atEnd.colour[1], 0.0f);
    EXPECT_EQ(atEnd.colour[2], 0.0f);
}

std::string outlineName(const ::testing::TestParamInfo<OutlineCase>& c) { return c.param.name; }

INSTANTIATE_TEST_SUITE_P(EffectStates, Outline, ::testing::ValuesIn(kOutlines), outlineName);

TEST_F(Replication, StampingLeavesClipPlanesOffFrontFaceCcwAndTheMatrixAsFound)
{
    GLdouble atBegin[16] = {}, atEnd[16] = {};
    GLint frontFace = 0;
    bool planes = true;
    probeSetUp = [&](ProbeEffect& effect) {
        effect.onBeginDraw = [&] {
            glGetDoublev(GL_MODELVIEW_MATRIX, atBegin);
            glEnable(GL_CLIP_PLANE2);
            glTranslatef(1.0f, 2.0f, 0.0f);  // undone by the stamping's own pop
        };
        effect.onEndDraw = [&] {
            glGetDoublev(GL_MODELVIEW_MATRIX, atEnd);
            glGetIntegerv(GL_FRONT_FACE, &frontFace);
            planes = glIsEnabled(GL_CLIP_PLANE0) || glIsEnabled(GL_CLIP_PLANE1) ||
                     glIsEnabled(GL_CLIP_PLANE2);
        };
    };
    makeKaleidoscope();
    kaleidoscope->renderFrame(true);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(atEnd[i], atBegin[i]) << i;
    EXPECT_EQ(atBegin[14], -5.5);  // the camera 5.5 units out
    EXPECT_EQ(frontFace, GL_CCW);
    EXPECT_FALSE(planes);
}

}  // namespace
