// Memory of the photo effect: frames after start-up make no C++ allocation at all, and a
// start that gets no memory for its sprites or its atlas record leaves a safe effect.
#include "instrument/alloc_counter.h"
#include "platform/test_seams.h"
#include "tests/effects/photo_fixture.h"
#include "tests/effects/picture.h"

namespace {

class PhotoAllocTest : public PhotoTest {
  protected:
    PhotoAllocTest() : PhotoTest(320, 240) {}

    void TearDown() override
    {
        alloc_counter::failNone();
        PhotoTest::TearDown();
    }

    // Frames every 10 ms of scene time from `fromMs` on; returns the last time drawn.
    std::int64_t runFrames(std::int64_t fromMs, int count)
    {
        std::int64_t ms = fromMs;
        for (int i = 0; i < count; ++i, ms += 10) {
            setSceneMilliseconds(ms);
            kaleidoscope->renderFrame(true);
        }
        return ms;
    }

    // Swaps in a new photo effect and starts it with the `failing` operator new calls
    // after the first `allowed` refused.
    PhotoEffect& restartWithFailures(std::uint64_t allowed, std::uint64_t failing)
    {
        scene().effect = std::make_unique<PhotoEffect>(scene(), "Photos\\", false);
        alloc_counter::failAfter(allowed, failing);
        scene().effect->start();
        alloc_counter::failNone();
        return *activePhotoEffect;
    }

    // Whether a frame differs anywhere from the bare backdrop of the same scene time.
    bool frameShowsMoreThanBackdrop()
    {
        const Picture frame = Picture::read(*gl);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        gluLookAt(0.0, 0.0, 5.5, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
        effect().beginDraw();
        effect().endDraw();
        const Picture backdrop = Picture::read(*gl);
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                if (colourDistance(frame.at(x, y), backdrop.at(x, y)) > 2)
                    return true;
        return false;
    }
};

TEST_F(PhotoAllocTest, FramesAfterStartUpAllocateNothing)
{
    // The counter sees start-up's own allocations: effect, sprite array, atlas record.
    const std::uint64_t beforeStart = alloc_counter::count();
    restartWithFailures(0, 0);
    EXPECT_GE(alloc_counter::count() - beforeStart, 3u);

    // The first frames settle the GL implementation's own caches.
    std::int64_t ms = runFrames(0, 50);
    const std::uint64_t before = alloc_counter::count();
    // 30 s of show: every sprite respawns several times, director cycles, wedge morphs.
    ms = runFrames(ms, 3000);
    const std::uint64_t after = alloc_counter::count();
    EXPECT_EQ(after - before, 0u);
    EXPECT_GT(effect().cycleLength, 0);
}

TEST_F(PhotoAllocTest, NoMemoryForSpritesLeavesTheBackdropOnly)
{
    PhotoEffect& fx = restartWithFailures(0, 1);
    EXPECT_EQ(fx.sprites, nullptr);
    ASSERT_NE(fx.atlasImage, nullptr);
    const std::uint64_t draws = platform::randomDrawCount();
    runFrames(0, 1000);  // past every sprite's first pass: nothing to advance or draw
    EXPECT_EQ(platform::randomDrawCount(), draws);
    EXPECT_EQ(fx.cycleLength, 0);
    EXPECT_FALSE(frameShowsMoreThanBackdrop());
}

TEST_F(PhotoAllocTest, NoMemoryForAtlasRecordDrawsPlainQuads)
{
    PhotoEffect& fx = restartWithFailures(1, 1);
    ASSERT_NE(fx.sprites, nullptr);
    EXPECT_EQ(fx.atlasImage, nullptr);
    runFrames(0, 1000);
    EXPECT_GT(fx.cycleLength, 0);
    EXPECT_TRUE(frameShowsMoreThanBackdrop());
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
}

}  // namespace
