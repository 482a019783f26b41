// The Kaleidoscope on Mesa: start-up, the buffer decision, the order of the effect's calls,
// the scene clock, the morph within a frame, and the factory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/photo_effect.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/random_draws.h"
#include "platform/test_seams.h"
#include "tests/render/probe_effect.h"

namespace {

using Calls = std::vector<std::string>;

class KaleidoscopeStartUp : public RendererTest {
  protected:
    // A view wider than it is high, so swapped sides show up in the checks; its aspect is 320 /
    // 200 = 1.6.
    KaleidoscopeStartUp() : RendererTest(320, 200) {}
};

TEST_F(KaleidoscopeStartUp, SeedsPicksAndStartsTheEffectBeforeTheDepthSetUp)
{
    // The same seed serves a rehearsal here and the renderer's start-up below. The rehearsal draws
    // the wedge index first and one more number second, so the renderer must use up exactly as
    // many draws between its seeding and the effect's start.
    const std::uint32_t seed = 1234567u;
    platform::seedRandom(seed);
    const int expectedIndex = randomWedgeIndex();
    const int expectedDrawInStart = platform::nextRandom();
    platform::seedRandom(99u);  // the renderer must seed again itself
    platform::pinCalendarSeconds(true, seed);
    // The count is far from zero on purpose: a scene time read straight from the counter would be
    // 7 at the start, not 0.
    platform::scriptCounter(7000, 1000);

    // Each default differs from the value expected below, so a start hook that never ran cannot
    // pass the checks.
    struct AtStart {
        float sceneTime = -1.0f;
        const MirrorWedge* wedge = nullptr;
        int draw = -1;
        bool depthTest = true;
        GLint viewport[4] = {0, 0, 0, 0};
    } atStart;
    // makeProbe applies this to the new effect before its start runs, which is the only moment at
    // which the start hook can still be installed in time.
    probeSetUp = [&](ProbeEffect& effect) {
        effect.onStart = [&] {
            KaleidoscopeScene& k = effect.kaleidoscope;
            atStart.sceneTime = k.sceneTime;
            atStart.wedge = k.currentWedge;
            atStart.draw = platform::nextRandom();
            atStart.depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
            glGetIntegerv(GL_VIEWPORT, atStart.viewport);
        };
    };
    makeKaleidoscope();
    platform::pinCalendarSeconds(false);
    KaleidoscopeScene& k = scene();

    // The probe logs the renderer's questions as well as its drawing calls, so a lone "start" also
    // shows that construction asks nothing and draws no frame.
    EXPECT_EQ(probe->calls, Calls{"start"});
    EXPECT_EQ(&probe->kaleidoscope, &k);
    EXPECT_EQ(atStart.sceneTime, 0.0f);
    EXPECT_EQ(atStart.wedge, &k.wedges[expectedIndex]);
    EXPECT_EQ(atStart.draw, expectedDrawInStart);
    // Depth testing is still off inside start but on in the check further down, while the viewport
    // is already set: together they place start between the two steps.
    EXPECT_FALSE(atStart.depthTest);
    EXPECT_EQ(atStart.viewport[2], 320);
    EXPECT_EQ(atStart.viewport[3], 200);
    EXPECT_EQ(k.currentWedge, &k.wedges[expectedIndex]);
    EXPECT_FALSE(angleMorph.active);

    EXPECT_EQ(k.effectIndex, 0);
    EXPECT_EQ(k.viewportWidth, 320);
    EXPECT_EQ(k.viewportHeight, 200);
    EXPECT_TRUE(k.mirrorsOn);
    // Slot counts are even, 10 for wedge 0 and 22 for wedge 6, so rotated and mirrored copies pair
    // up round the circle with none left over.
    for (int i = 0; i < wedgeCount; ++i)
        EXPECT_EQ(k.wedges[i].segmentCount, 10 + 2 * i);

    // 90 degrees vertically at aspect 1.6, near 1 and far 20.
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // Half of 90 degrees has a cotangent of 1, so the vertical scale is 1 and the horizontal one
    // is 1 / 1.6 = 0.625.
    EXPECT_NEAR(projection[0], 1.0 / 1.6, 1e-6);
    EXPECT_NEAR(projection[5], 1.0, 1e-6);
    // The matrix is stored column by column. With near 1 and far 20, element 10 is (20 + 1) / (1 -
    // 20) and element 14 is 2 * 20 * 1 / (1 - 20).
    EXPECT_NEAR(projection[10], -21.0 / 19.0, 1e-6);
    EXPECT_NEAR(projection[11], -1.0, 1e-6);
    EXPECT_NEAR(projection[14], -40.0 / 19.0, 1e-6);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);

    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint depthFunc = 0, hint = 0;
    GLdouble clearDepth = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &hint);
    glGetDoublev(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    // GL itself starts with GL_LESS and GL_DONT_CARE, so these two checks prove that start-up set
    // its own values. A clear depth of 1.0 is also GL's default.
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    EXPECT_EQ(hint, GL_NICEST);
    EXPECT_EQ(clearDepth, 1.0);
}

TEST_F(KaleidoscopeStartUp, SetViewportFollowsANewWindowSizeAsStartUpSetsIt)
{
    // A window resized from 320 x 200 to 160 x 200 between frames: the viewport covers the
    // new size, the projection takes its aspect, and the model-view matrix is current again.
    makeKaleidoscope();
    kaleidoscope->renderFrame(true);
    kaleidoscope->setViewport(160, 200);
    EXPECT_EQ(scene().viewportWidth, 160);
    EXPECT_EQ(scene().viewportHeight, 200);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 160);
    EXPECT_EQ(viewport[3], 200);
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // The new aspect is 160 / 200 = 0.8, which gives 1.25 across. The vertical scale stays 1
    // because the angle of view is fixed vertically.
    EXPECT_NEAR(projection[0], 1.0 / 0.8, 1e-6);
    EXPECT_NEAR(projection[5], 1.0, 1e-6);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    // The next frame keeps it: the afterglow's capture puts back the new viewport too.
    kaleidoscope->renderFrame(true);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 160);
}

TEST_F(KaleidoscopeStartUp, DestroyingTheRendererDestroysItsEffect)
{
    // The flag lives in the test because the effect is gone when it is read; after the reset,
    // probe points to a destroyed object and must not be used.
    bool destroyed = false;
    probeSetUp = [&](ProbeEffect& effect) { effect.destroyed = &destroyed; };
    makeKaleidoscope();
    EXPECT_FALSE(destroyed);
    kaleidoscope.reset();
    EXPECT_TRUE(destroyed);
}

TEST_F(KaleidoscopeStartUp, FactoryMakesThePhotoEffectForIndexZeroOnly)
{
    overrideEffectMaker(nullptr);
    // Built directly, since makeKaleidoscope asserts that a probe was made and none is here.
    kaleidoscope = std::make_unique<Kaleidoscope>(viewWidth, viewHeight);
    KaleidoscopeScene& k = scene();
    auto* photo = dynamic_cast<PhotoEffect*>(k.effect.get());
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(&photo->kaleidoscope, &k);
    EXPECT_EQ(photo->name, "Photos\\");
    EXPECT_FALSE(photo->randomCells);
    EXPECT_EQ(createEffect(1, k), nullptr);
    EXPECT_EQ(createEffect(-1, k), nullptr);
    // The photo effect is drawn into the back buffer after a full clear, every frame.
    for (int frame = 0; frame < 4; ++frame) {
        paintBackground();
        EXPECT_TRUE(kaleidoscope->renderFrame(true));
        GLint drawBuffer = 0;
        glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
        EXPECT_EQ(drawBuffer, GL_BACK);
        // The painted grey is 0.2 * 255 = 51. This asks only that the grey has gone, where
        // cornerCleared would also demand zero red.
        EXPECT_NE(gl->pixel(1, 1).r, 51);
    }
}

// The buffer decision, frame by frame, for effects that draw nothing (the rows with the
// afterglow are in the afterglow tests, which run with and without its extensions).
struct BufferCase {
    const char* name;
    bool accumulates;
    // For each of the four frames, what renderFrame must return; the same flag decides the
    // expected draw buffer and whether the corner was cleared.
    bool presented[4];
};

void PrintTo(const BufferCase& c, std::ostream* out) { *out << c.name; }

const BufferCase kBuffers[] = {
    {"Plain", false, {true, true, true, true}},
    {"AccumulatesAfterTwoForcedFrames", true, {true, true, false, false}},
};

class BufferDecision : public RendererTest, public ::testing::WithParamInterface<BufferCase> {};

TEST_P(BufferDecision, FramesAreClearedAndPresentedOrDrawnOverTheFrontBuffer)
{
    const BufferCase& c = GetParam();
    makeKaleidoscope();
    probe->accumulates = c.accumulates;
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame + 1);
        // The grey is painted afresh before each frame, so a frame that skips the clear leaves it
        // in the corner and one that clears removes it.
        paintBackground();
        EXPECT_EQ(kaleidoscope->renderFrame(true), c.presented[frame]);
        GLint drawBuffer = 0;
        glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
        EXPECT_EQ(drawBuffer, c.presented[frame] ? GL_BACK : GL_FRONT);
        EXPECT_EQ(cornerCleared(), c.presented[frame]);
        // The count left after each frame runs 1, 0, 0, 0 in both rows: it goes down even for an
        // effect that does not accumulate, and it stops at zero.
        EXPECT_EQ(forcedClearFrames, frame < 2 ? 1 - frame : 0);
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// the table's names must keep to that.
std::string bufferName(const ::testing::TestParamInfo<BufferCase>& c) { return c.param.name; }

INSTANTIATE_TEST_SUITE_P(Effects, BufferDecision, ::testing::ValuesIn(kBuffers), bufferName);

class CallOrder : public RendererTest {};

TEST_F(CallOrder, QuestionsAreAskedLazilyAndInOrder)
{
    makeKaleidoscope();
    probe->accumulates = true;
    const Calls stamping = {"beginDraw",       "clipsToWedge",    "drawsReflection",
                            "drawsReflection", "drawsReflection", "drawsReflection",
                            "drawsReflection", "endDraw"};
    // Builds the expected log of one frame. The early afterglow question comes only when the
    // effect accumulates and no forced clear is left, so such a frame asks it three times and
    // others twice.
    auto frameCalls = [&](bool pastForcedFrames, const Calls& stampingCalls) {
        Calls calls = {"accumulatesFrames"};
        if (pastForcedFrames)
            calls.push_back("wantsAfterglow");
        // update comes before drawWedge, so a wedge picked in update is the one recorded in the
        // same frame.
        calls.insert(calls.end(), {"update", "drawWedge", "wantsAfterglow"});
        calls.insert(calls.end(), stampingCalls.begin(), stampingCalls.end());
        calls.push_back("wantsAfterglow");
        return calls;
    };
    // The 36-degree wedge: five passes, one reflection question each.
    scene().currentWedge = &scene().wedges[0];
    // The log keeps growing from construction on and still holds "start", so it is emptied before
    // each frame that is compared.
    probe->calls.clear();
    kaleidoscope->renderFrame(true);
    EXPECT_EQ(probe->calls, frameCalls(false, stamping));
    probe->calls.clear();
    kaleidoscope->renderFrame(true);
    EXPECT_EQ(probe->calls, frameCalls(false, stamping));
    probe->calls.clear();
    kaleidoscope->renderFrame(true);
    EXPECT_EQ(probe->calls, frameCalls(true, stamping));

    // Mirrors off takes effect in the very next frame: clipsToWedge is still asked, and
    // drawsReflection is not.
    probe->calls.clear();
    kaleidoscope->renderFrame(false);
    EXPECT_FALSE(scene().mirrorsOn);
    EXPECT_EQ(probe->calls, frameCalls(true, Calls{"beginDraw", "clipsToWedge", "endDraw"}));
    probe->calls.clear();
    kaleidoscope->renderFrame(true);
    EXPECT_EQ(probe->calls, frameCalls(true, stamping));

    // An effect that does not accumulate is never asked about the afterglow first.
    probe->accumulates = false;
    probe->calls.clear();
    kaleidoscope->renderFrame(true);
    // The forced frames are long past; false is passed because the effect's own answer now cuts
    // the early question short.
    EXPECT_EQ(probe->calls, frameCalls(false, stamping));
}

class SceneClockFrames : public RendererTest {};

TEST_F(SceneClockFrames, SceneTimeMovesInWholeMillisecondsBeforeUpdate)
{
    platform::scriptCounter(5000, 1000);
    float seenInUpdate = -1.0f;
    probeSetUp = [&](ProbeEffect& effect) {
        // Read inside the hook, so the test sees whether the clock moved before update or only
        // after it.
        effect.onUpdate = [&] { seenInUpdate = effect.kaleidoscope.sceneTime; };
    };
    makeKaleidoscope();
    EXPECT_EQ(frameClock.startCount, 5000);
    EXPECT_EQ(frameClock.frequency, 1000);
    EXPECT_EQ(scene().sceneTime, 0.0f);

    // The comparison is exact. 1500 times the float 0.001f rounds to 1.5000001f, one step above
    // 1.5, so dividing by 1000 instead would fail the third row. The repeated 7000 checks that no
    // elapsed time leaves the scene time as it was.
    const struct {
        std::int64_t now;
        float sceneTime;
    } frames[] = {{5000, 0.0f}, {6000, 1.0f}, {6500, 1.5000001f}, {7000, 2.0f}, {7000, 2.0f}};
    for (const auto& frame : frames) {
        platform::scriptCounter(frame.now, 1000);
        kaleidoscope->renderFrame(true);
        EXPECT_EQ(seenInUpdate, frame.sceneTime);
        EXPECT_EQ(scene().sceneTime, frame.sceneTime);
    }

    // The clock starts once per process: a second renderer keeps counting from the first.
    kaleidoscope.reset();
    platform::scriptCounter(9000, 1000);
    makeKaleidoscope();
    EXPECT_EQ(frameClock.startCount, 5000);
    kaleidoscope->renderFrame(true);
    // (9000 - 5000) counts at 1000 a second make 4 seconds; a restarted clock would give 0.
    EXPECT_EQ(scene().sceneTime, 4.0f);
}

TEST_F(SceneClockFrames, WithoutACounterFrequencyTheClockStillAdvances)
{
    platform::scriptCounter(100, 0);
    makeKaleidoscope();
    platform::scriptCounter(2600, 0);
    kaleidoscope->renderFrame(true);
    // With a frequency of 0 the counts are taken as milliseconds: 2600 - 100 = 2500, or 2.5
    // seconds, with no division by zero.
    EXPECT_EQ(scene().sceneTime, 2.5f);
}

class FrameMorph : public RendererTest {};

TEST_F(FrameMorph, MorphPickedInUpdateIsDrawnAtItsStartAngleInThatFrame)
{
    static const int picks[] = {0, 32767};  // start-up: 36 degrees; update: 16.36 degrees
    platform::scriptRandom(picks, 2);
    // update runs in every frame, so the flag lets through one pick only. A second would start
    // another morph and ask for a draw beyond the two scripted.
    bool pickNow = false;
    probeSetUp = [&](ProbeEffect& effect) {
        effect.onUpdate = [&] {
            if (pickNow)
                effect.kaleidoscope.pickWedge(true);
            pickNow = false;
        };
    };
    makeKaleidoscope();
    KaleidoscopeScene& k = scene();
    // The angles below hold only if the morph starts from the 36-degree wedge, so the test stops
    // here otherwise.
    ASSERT_EQ(k.currentWedge, &k.wedges[0]);

    platform::scriptCounter(2000, 1000);
    pickNow = true;
    kaleidoscope->renderFrame(true);
    EXPECT_EQ(k.currentWedge, &k.wedges[6]);  // the target, from the moment of the pick
    EXPECT_TRUE(angleMorph.active);
    EXPECT_EQ(angleMorph.startTime, 2.0f);
    EXPECT_EQ(morphWedge.angle, 36.0f);  // this frame drew the start angle
    // The slot count follows the angle being drawn, 360 / 36 = 10, and not the target's 22.
    EXPECT_EQ(morphWedge.segmentCount, 10);

    platform::scriptCounter(3000, 1000);
    kaleidoscope->renderFrame(true);
    // One second after the start the angle is halfway, (36 + 16.36) / 2 = 26.18 degrees, so the
    // whole morph takes two seconds.
    EXPECT_NEAR(morphWedge.angle, (36.0f + k.wedges[6].angle) / 2, 1e-4);
    platform::scriptCounter(4000, 1000);  // scene time 4.0 exactly: d = 1
    kaleidoscope->renderFrame(true);
    // Exact, unlike the halfway check: the last step must land on the target's own angle, and the
    // morph ends in that same frame.
    EXPECT_EQ(morphWedge.angle, k.wedges[6].angle);
    EXPECT_FALSE(angleMorph.active);

    // A pick without a morph leaves the morph alone.
    static const int again[] = {9363};
    platform::scriptRandom(again, 1);
    k.pickWedge(false);
    // The draw 9363 gives wedge 2, the one with 14 slots, which becomes current at once.
    EXPECT_EQ(k.currentWedge, &k.wedges[2]);
    EXPECT_FALSE(angleMorph.active);
}

class MissingEffect : public RendererTest {};

TEST_F(MissingEffect, RendererWithoutAnEffectRunsAsWithOneThatOverridesNothing)
{
    overrideEffectMaker(makeNothing);
    kaleidoscope = std::make_unique<Kaleidoscope>(viewWidth, viewHeight);
    EXPECT_EQ(scene().effect, nullptr);
    // Four frames go past the two forced clears, so the last two show that a missing effect counts
    // as one that does not accumulate. Mirrors alternate, on in the first frame.
    for (int frame = 0; frame < 4; ++frame) {
        paintBackground();
        EXPECT_TRUE(kaleidoscope->renderFrame(frame % 2 == 0));
        EXPECT_TRUE(cornerCleared());
    }
    // Mirrors off: nothing but the red outline, down the first edge from the centre.
    kaleidoscope->renderFrame(false);
    // In the 160 x 160 view this is column 80, row 109. The edge falls exactly between columns 79
    // and 80, so the line may be drawn in either, and the loop looks one pixel to each side.
    const PixelSpot onEdge = pixelAt(0.0, -2.0, viewWidth, viewHeight);
    bool red = false;
    for (int dx = -1; dx <= 1; ++dx) {
        const OffscreenGl::Pixel p = gl->pixel(onEdge.x + dx, onEdge.y);
        red = red || (p.r == 255 && p.g == 0 && p.b == 0);
    }
    EXPECT_TRUE(red);
}

}  // namespace
