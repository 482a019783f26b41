// No frame allocates, and the factory makes nothing for an unknown index or without memory.
// Every operator new of the process is counted (instrument/alloc_counter.cpp).
#include <gtest/gtest.h>

#include "instrument/alloc_counter.h"
#include "offscreen/offscreen_gl.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/test_seams.h"
#include "render/kaleidoscope_scene.h"
#include "tests/support/core_state_guard.h"

namespace {

// Draws a little, asks for a morph now and then, and allocates nothing itself.
class BusyEffect : public Effect {
  public:
    explicit BusyEffect(KaleidoscopeScene& owner) : Effect(owner) {}
    void update() override
    {
        if (++frames % 7 == 0)
            kaleidoscope.pickWedge(true);
    }
    void drawWedge() override
    {
        glColor3f(0.2f, 0.6f, 0.9f);
        glBegin(GL_TRIANGLES);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(0.5f, -3.5f);
        glVertex2f(1.0f, -3.0f);
        glEnd();
    }
    bool wantsAfterglow() override { return afterglow; }
    bool afterglow = false;
    int frames = 0;
};

std::unique_ptr<Effect> makeBusy(KaleidoscopeScene& owner)
{
    return std::unique_ptr<Effect>(new BusyEffect(owner));
}

class FrameAllocation : public ::testing::Test {
  protected:
    void SetUp() override
    {
        gl = std::make_unique<OffscreenGl>(96, 96);
        ASSERT_TRUE(gl->ok());
    }
    void TearDown() override
    {
        kaleidoscope.reset();
        gl.reset();
    }

    // Runs frames through every path (mirrors on and off, morphing, with and without the
    // afterglow) and returns the allocations they made.
    std::uint64_t allocationsOverFrames(int frames)
    {
        auto& effect = static_cast<BusyEffect&>(*sceneOf(*kaleidoscope).effect);
        const std::uint64_t before = alloc_counter::count();
        for (int frame = 0; frame < frames; ++frame) {
            platform::scriptCounter(1000 + 150 * (frameNumber++), 1000);
            effect.afterglow = frame % 4 == 3;
            kaleidoscope->renderFrame(frame % 3 != 0);
        }
        return alloc_counter::count() - before;
    }

    CoreStateGuard state;  // first: it resets after the renderer and the context have gone
    std::unique_ptr<OffscreenGl> gl;
    std::unique_ptr<Kaleidoscope> kaleidoscope;
    int frameNumber = 0;
};

TEST_F(FrameAllocation, FramesAllocateNothing)
{
    overrideEffectMaker(makeBusy);
    platform::scriptCounter(1000, 1000);
    kaleidoscope = std::make_unique<Kaleidoscope>(96, 96);
    allocationsOverFrames(24);  // the GL driver builds its shaders on the first frames
    EXPECT_EQ(allocationsOverFrames(48), 0u);
}

TEST_F(FrameAllocation, FactoryAllocatesNothingForAnUnknownIndex)
{
    overrideEffectMaker(makeBusy);
    kaleidoscope = std::make_unique<Kaleidoscope>(96, 96);
    const std::uint64_t before = alloc_counter::count();
    EXPECT_EQ(createEffect(1, sceneOf(*kaleidoscope)), nullptr);
    EXPECT_EQ(createEffect(-1, sceneOf(*kaleidoscope)), nullptr);
    EXPECT_EQ(alloc_counter::count() - before, 0u);
}

TEST_F(FrameAllocation, WithoutMemoryTheFactoryGivesNoneAndTheRendererStillRuns)
{
    overrideEffectMaker(makeBusy);
    kaleidoscope = std::make_unique<Kaleidoscope>(96, 96);
    alloc_counter::failAfter(0, 1);
    EXPECT_EQ(createEffect(0, sceneOf(*kaleidoscope)), nullptr);
    alloc_counter::failNone();
    kaleidoscope.reset();

    // The renderer's own start-up: its scene is allocated first, then the factory's
    // allocation, its second, fails.
    overrideEffectMaker(nullptr);
    alloc_counter::failAfter(1, 1);
    Kaleidoscope withoutEffect(96, 96);
    alloc_counter::failNone();
    EXPECT_EQ(sceneOf(withoutEffect).effect, nullptr);
    EXPECT_TRUE(withoutEffect.renderFrame(true));
    EXPECT_TRUE(withoutEffect.renderFrame(false));
    // Mirrors off: the red outline runs down the first edge.
    EXPECT_TRUE(gl->pixel(47, 70).r == 255 || gl->pixel(48, 70).r == 255);
}

}  // namespace
