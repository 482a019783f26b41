// The afterglow on Mesa, run once with the GL's own extensions and once with one of the two
// it needs taken away (the ctest registration sets MESA_EXTENSION_OVERRIDE before the
// context exists, and PRISMORA_TEST_EXPECT_GLOW to what the run must see).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/test_seams.h"
#include "tests/render/probe_effect.h"

namespace {

// Checks when the glow is made, how a frame captures and overlays it, and what GL state it leaves.
// The fixture turns the environment's answer into glowExpected, and the tests branch on it or
// skip, so the same code serves both runs. A test first installs its scripted random pick and
// drawing hook, then calls makeKaleidoscope(), sets the probe's flags and renders frames. Results
// come back three ways: pixels of the offscreen picture, GL state queries, and the probe's log of
// the questions it was asked.
constexpr int kSize = 256;

class Afterglow : public RendererTest {
  protected:
    Afterglow() : RendererTest(kSize, kSize) {}

    // The variable is read before the base SetUp, so a run started without ctest skips before the
    // renderer fixture is set up. Only the exact text "1" means the glow is expected; any other
    // value means it must be absent.
    void SetUp() override
    {
        const char* expect = std::getenv("PRISMORA_TEST_EXPECT_GLOW");
        if (!expect)
            GTEST_SKIP() << "run through ctest, which says whether the afterglow is available";
        glowExpected = std::strcmp(expect, "1") == 0;
        RendererTest::SetUp();
    }

    // Goes from a point on the drawing plane to its pixel in the full-size window. One channel is
    // enough because the pictures measured with it are grey or black.
    int red(PlanePoint p) const
    {
        const PixelSpot spot = pixelAt(p.x, p.y, kSize, kSize);
        return gl->pixel(spot.x, spot.y).r;
    }

    bool glowExpected = false;
};

TEST_F(Afterglow, GlowTextureIsMadeOnlyWithBothExtensions)
{
    makeKaleidoscope();
    // An assertion that ends the test, since everything after it depends on which of the two runs
    // this is.
    ASSERT_EQ(glowSupported, glowExpected);
    if (!glowExpected) {
        EXPECT_EQ(glowTexture, 0u);
        return;
    }
    EXPECT_TRUE(glIsTexture(glowTexture));
    GLint bound = 0, width = 0, height = 0, minFilter = 0, magFilter = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), glowTexture);  // left bound by the start-up
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(width, 128);
    EXPECT_EQ(height, 128);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
}

TEST_F(Afterglow, AccumulatingEffectWantingTheGlowIsClearedAndPresentedOnlyWithIt)
{
    makeKaleidoscope();
    probe->accumulates = true;
    probe->afterglow = true;
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame + 1);
        // Without the glow, an accumulating effect still gets its first two frames cleared and
        // presented; from the third on, frames go to the front buffer uncleared. Four frames
        // therefore show both sides of the change.
        const bool presented = glowExpected || frame < 2;
        // Painted anew before each frame, so that cornerCleared() tells whether this very frame
        // cleared the picture.
        paintBackground();
        probe->calls.clear();
        EXPECT_EQ(kaleidoscope->renderFrame(true), presented);
        GLint drawBuffer = 0;
        glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
        EXPECT_EQ(drawBuffer, presented ? GL_BACK : GL_FRONT);
        EXPECT_EQ(cornerCleared(), presented);
        // With the glow the kaleidoscope is stamped twice: the capture, then the frame.
        const auto begins = std::count(probe->calls.begin(), probe->calls.end(), "beginDraw");
        EXPECT_EQ(begins, glowExpected ? 2 : 1);
    }
}

TEST_F(Afterglow, QuestionsOfAGlowFrameComeInOrder)
{
    if (!glowExpected)
        GTEST_SKIP() << "no afterglow in this run";
    static const int pick[] = {32767};  // the 22-segment wedge: eleven passes
    platform::scriptRandom(pick, 1);
    makeKaleidoscope();
    probe->accumulates = true;
    probe->afterglow = true;
    std::vector<std::string> stamping = {"beginDraw", "clipsToWedge"};
    stamping.insert(stamping.end(), 11, "drawsReflection");
    stamping.push_back("endDraw");
    // The log is emptied before each frame, so the comparison below sees the third one alone, past
    // the two opening frames that are cleared in either run.
    for (int frame = 0; frame < 3; ++frame) {
        probe->calls.clear();
        kaleidoscope->renderFrame(true);
    }
    // The effect is asked about the glow three times: before the update, after the wedge is drawn,
    // and after both stampings. The two identical stampings between the last two questions are the
    // capture and then the visible frame.
    std::vector<std::string> expected = {"accumulatesFrames", "wantsAfterglow", "update",
                                         "drawWedge", "wantsAfterglow"};
    expected.insert(expected.end(), stamping.begin(), stamping.end());
    expected.insert(expected.end(), stamping.begin(), stamping.end());
    expected.push_back("wantsAfterglow");
    EXPECT_EQ(probe->calls, expected);
}

// Mirrors off, so the picture is one grey wedge below the centre and nothing above it.
TEST_F(Afterglow, OverlayBrightensThePictureUprightAndOnlyWithTheExtensions)
{
    static const int pick[] = {0};  // 36 degrees
    platform::scriptRandom(pick, 1);
    probeSetUp = [](ProbeEffect& effect) {
        effect.onDrawWedge = [&effect] {
            const MirrorWedge& w = *effect.kaleidoscope.currentWedge;
            glColor3f(0.5f, 0.5f, 0.5f);
            glBegin(GL_TRIANGLES);
            glVertex2f(w.apex.x, w.apex.y);
            glVertex2f(w.edgeStart.x, w.edgeStart.y);
            glVertex2f(w.edgeEnd.x, w.edgeEnd.y);
            glEnd();
        };
    };
    makeKaleidoscope();
    const MirrorWedge& w = *scene().currentWedge;
    // Dividing the sum by 2.5 gives 0.8 of the midpoint of the two outer corners, so the sample
    // lies well within the triangle and clear of its outer side.
    const PlanePoint inside = {(w.edgeStart.x + w.edgeEnd.x) / 2.5,
                               (w.edgeStart.y + w.edgeEnd.y) / 2.5};
    // The same point mirrored across the horizontal axis, where nothing is drawn; an overlay laid
    // on upside down would light it.
    const PlanePoint above = {inside.x, -inside.y};

    kaleidoscope->renderFrame(false);
    const int plain = red(inside);
    // Half of 255 is 127.5, which may round either way, hence the tolerance of 1.
    EXPECT_NEAR(plain, 128, 1);
    EXPECT_EQ(red(above), 0);

    probe->afterglow = true;
    kaleidoscope->renderFrame(false);
    if (!glowExpected) {
        EXPECT_EQ(red(inside), plain);
        EXPECT_EQ(red(above), 0);
        return;
    }
    // The sum, 128 + 2.1 * 128, is about 397 and saturates at 255, so this shows only strong
    // brightening; the factor itself is measured with a darker grey in the next test.
    EXPECT_GT(red(inside), 220);
    EXPECT_EQ(red(above), 0);  // the glow is not upside down

    // The capture: the small kaleidoscope, as luminance, bottom row first.
    GLint format = 0;
    glBindTexture(GL_TEXTURE_2D, glowTexture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ(format, GL_LUMINANCE);
    std::vector<GLubyte> capture(128 * 128);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, capture.data());
    const PixelSpot small = pixelAt(inside.x, inside.y, 128, 128);
    // The texture's rows start at the bottom while pixelAt() counts from the top, so row 100 of
    // the picture is row 27 of the capture.
    const std::size_t texel =
        static_cast<std::size_t>(127 - small.y) * 128u + static_cast<std::size_t>(small.x);
    // Still the plain grey, not the brightened one: the capture is taken before the overlay is
    // added.
    EXPECT_NEAR(capture[texel], 128, 1);
    const PixelSpot smallAbove = pixelAt(above.x, above.y, 128, 128);
    EXPECT_EQ(capture[static_cast<std::size_t>(127 - smallAbove.y) * 128u +
                      static_cast<std::size_t>(smallAbove.x)],
              0);
    glBindTexture(GL_TEXTURE_2D, 0);

    // What the overlay leaves: the frame's viewport, projection and model-view mode, depth
    // test on, texturing and blending off, no texture bound, the additive blend function.
    GLint viewport[4] = {}, mode = 0, bound = -1, source = 0, destination = 0;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(viewport[2], kSize);
    EXPECT_EQ(viewport[3], kSize);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // In a square window a first element of 1 means a 90-degree field of view. Element 11 is -1 in
    // a perspective matrix and 0 in an orthographic one, so a flat projection left behind would
    // fail here.
    EXPECT_NEAR(projection[0], 1.0, 1e-6);  // the frame's perspective is back
    EXPECT_NEAR(projection[11], -1.0, 1e-6);
}

TEST_F(Afterglow, OverlayCoversTheWholeWindowWhateverItsSize)
{
    if (!glowExpected)
        GTEST_SKIP() << "no afterglow in this run";
    probeSetUp = [](ProbeEffect& effect) {
        effect.onDrawWedge = [] {
            glColor3f(0.25f, 0.25f, 0.25f);
            drawSector(12.0, -180.0, 180.0);  // one copy filling the view
        };
    };
    makeKaleidoscope();
    kaleidoscope->renderFrame(false);
    const int plain = gl->pixel(2, 2).g;
    probe->afterglow = true;
    kaleidoscope->renderFrame(false);
    // 2.1 times the captured grey added everywhere, corners included.
    for (PixelSpot corner : {PixelSpot{2, 2}, PixelSpot{kSize - 3, 2}, PixelSpot{2, kSize - 3},
                             PixelSpot{kSize - 3, kSize - 3}, PixelSpot{kSize / 2, kSize / 3}}) {
        const int green = gl->pixel(corner.x, corner.y).g;
        // A quarter grey is about 64, and 64 + 2.1 * 64 is about 198, below saturation, so the
        // factor can be measured. The margin of 6 leaves room for rounding to eight bits.
        EXPECT_NEAR(green, plain + 2.1 * plain, 6) << corner.x << ", " << corner.y;
    }
}

TEST_F(Afterglow, NoLayersSendsNoQuadButStillSetsAndResetsTheState)
{
    makeKaleidoscope();
    kaleidoscope->renderFrame(true);
    paintBackground();
    // Texture generation and the blend function are deliberately set to what drawGlow() must not
    // leave, so the checks below pass only if the call resets them even with zero layers. This
    // holds in both runs, so nothing is skipped.
    glEnable(GL_TEXTURE_GEN_S);
    glBlendFunc(GL_ONE, GL_ZERO);
    scene().drawGlow(0, 0.02f);
    glFinish();
    EXPECT_EQ(gl->pixel(kSize / 2, kSize / 2).r, 51);  // the picture is untouched
    GLint source = 0, destination = 0, mode = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
