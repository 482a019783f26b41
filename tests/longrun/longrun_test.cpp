// Long runs of the show on a scripted counter: stretches of 10-ms frames around 1 hour,
// 1 day, 3 days and 7 days of scene time keep every piece of state in range, allocate
// nothing, and give every frame a scene time of its own; the clock's origin moves on after
// a long while without a visible jump.
#include <cmath>
#include <cstdio>

#include "instrument/alloc_counter.h"
#include "tests/effects/photo_fixture.h"
#include "tests/effects/picture.h"

namespace {

constexpr std::int64_t hourMs = 3600 * 1000;
constexpr std::int64_t dayMs = 24 * hourMs;
constexpr std::int64_t rebaseMs = clockRebaseSeconds * 1000;

// Scene time steps seen over one stretch, in seconds of the whole run (origin moves added).
struct Steps {
    double smallest = 1e9;
    double largest = 0.0;
    int frames = 0;
};

class LongRunTest : public PhotoTest {
  protected:
    LongRunTest() : PhotoTest(48, 48) {}

    // Scene time of the whole run: the clock's time plus the seconds its origin has moved.
    double runSeconds() const
    {
        const std::int64_t moved = (frameClock.startCount / 1000);
        return double{scene().sceneTime} + static_cast<double>(moved);
    }

    // `count` frames 10 ms apart from `fromMs`; checks every frame's state and its step, and
    // (once the driver has settled) that the stretch allocates nothing.
    Steps runStretch(std::int64_t fromMs, int count, bool countAllocations = true)
    {
        const int failuresBefore = failures();
        Steps steps;
        setSceneMilliseconds(fromMs);
        kaleidoscope->renderFrame(true);  // the frame after the jump: what a stall gives
        double previous = runSeconds();
        const std::uint64_t allocationsBefore = alloc_counter::count();
        for (int i = 1; i <= count; ++i) {
            setSceneMilliseconds(fromMs + 10 * i);
            kaleidoscope->renderFrame(i % 5 != 0);
            const double now = runSeconds();
            steps.smallest = std::fmin(steps.smallest, now - previous);
            steps.largest = std::fmax(steps.largest, now - previous);
            ++steps.frames;
            previous = now;
            expectStateValid();
            if (failures() != failuresBefore)
                break;
        }
        if (countAllocations) {
            EXPECT_EQ(alloc_counter::count() - allocationsBefore, 0u) << "from " << fromMs << " ms";
        }
        return steps;
    }

    static int failures()
    {
        return ::testing::UnitTest::GetInstance()
            ->current_test_info()
            ->result()
            ->total_part_count();
    }

    void expectStateValid()
    {
        const PhotoEffect& fx = effect();
        EXPECT_GE(fx.sizeLevel, 0.25f);
        EXPECT_LE(fx.sizeLevel, 1.5f);
        EXPECT_GE(fx.spinLevel, 0.0f);
        EXPECT_LE(fx.spinLevel, 720.0f);
        EXPECT_GE(fx.cycleLength, 1);
        EXPECT_LE(fx.cycleLength, 8);
        EXPECT_GE(fx.cycleStep, 0);
        EXPECT_LE(fx.cycleStep, fx.cycleLength);
        EXPECT_GE(fx.sharedCell, 0);
        EXPECT_LT(fx.sharedCell, 32);
        const std::ptrdiff_t wedge = scene().currentWedge - scene().wedges;
        EXPECT_GE(wedge, 0);
        EXPECT_LT(wedge, wedgeCount);
        if (angleMorph.active) {
            EXPECT_GE(morphWedge.angle, 360.0f / 22 - 0.001f);
            EXPECT_LE(morphWedge.angle, 360.0f / 10 + 0.001f);
        }
        const float time = scene().sceneTime;
        EXPECT_GE(time, 0.0f);
        EXPECT_LT(time, float{clockRebaseSeconds} + 1.0f);
        for (int b = 0; b < spriteCount; ++b) {
            const Sprite& s = fx.sprites[static_cast<std::size_t>(b)];
            EXPECT_GE(s.phase, 0.0f) << "sprite " << b;
            EXPECT_LE(s.phase, 1.0f) << "sprite " << b;
            EXPECT_LE(s.birthTime, time) << "sprite " << b;
            EXPECT_GE(s.birthTime, time - 8.0f - 0.01f) << "sprite " << b;
            EXPECT_GE(s.cell, 0);
            EXPECT_LT(s.cell, 32);
            EXPECT_GE(s.size, 0.25f);
            EXPECT_LE(s.size, 1.75f);
            EXPECT_TRUE(std::isfinite(s.position.x) && std::isfinite(s.rotation));
        }
    }
};

TEST_F(LongRunTest, SevenDaysStayValidAndEveryFrameHasItsOwnTime)
{
    runStretch(0, 200, false);  // the driver settles its caches
    const struct {
        const char* name;
        std::int64_t ms;
    } points[] = {{"1 hour", hourMs},
                  {"just before the origin moves", rebaseMs - 3000},
                  {"1 day", dayMs},
                  {"3 days", 3 * dayMs},
                  {"7 days", 7 * dayMs}};
    for (const auto& point : points) {
        const Steps steps = runStretch(point.ms, 600);  // 6 s: most sprites respawn
        std::printf("scene time steps for 10-ms frames near %s: %.4f .. %.4f ms\n", point.name,
                    steps.smallest * 1000, steps.largest * 1000);
        // Never two frames on one time, never a step that skips a frame's worth.
        EXPECT_GT(steps.smallest, 0.006) << point.name;
        EXPECT_LT(steps.largest, 0.014) << point.name;
    }
}

TEST_F(LongRunTest, SceneTimeWithoutOriginMovesWouldShareTimesAfterTwoDays)
{
    // The arithmetic of the tick alone, the origin never moved: this is what the moves avoid.
    EXPECT_NE(sceneSecondsFromCounts(hourMs + 10, 1000), sceneSecondsFromCounts(hourMs, 1000));
    EXPECT_EQ(sceneSecondsFromCounts(3 * dayMs + 10, 1000),
              sceneSecondsFromCounts(3 * dayMs, 1000));
    // Ordinary lengths are untouched by the moves: the clock reads what the arithmetic gives.
    for (const std::int64_t ms :
         {std::int64_t{1000}, std::int64_t{1500}, 3 * hourMs + 7, rebaseMs - 1}) {
        setSceneMilliseconds(ms);
        scene().tickClock();
        EXPECT_EQ(scene().sceneTime, sceneSecondsFromCounts(ms, 1000)) << ms;
    }
    EXPECT_EQ(frameClock.startCount, 0);
}

TEST_F(LongRunTest, OriginMoveCarriesSpritesAndMorphOn)
{
    runStretch(rebaseMs - 4000, 200, false);
    setSceneMilliseconds(rebaseMs - 10);
    kaleidoscope->renderFrame(true);
    scene().pickWedge(true);  // a morph running across the move
    const float morphAgeBefore = scene().sceneTime - angleMorph.startTime;
    float ageBefore[spriteCount];
    for (int b = 0; b < spriteCount; ++b)
        ageBefore[b] = scene().sceneTime - effect().sprites[static_cast<std::size_t>(b)].birthTime;

    setSceneMilliseconds(rebaseMs + 10);  // 20 ms later, across the move
    scene().tickClock();
    EXPECT_EQ(frameClock.startCount, rebaseMs);
    EXPECT_NEAR(scene().sceneTime, 0.01f, 1e-6f);
    EXPECT_NEAR(scene().sceneTime - angleMorph.startTime, morphAgeBefore + 0.02f, 0.005f);
    for (int b = 0; b < spriteCount; ++b) {
        const float age =
            scene().sceneTime - effect().sprites[static_cast<std::size_t>(b)].birthTime;
        EXPECT_NEAR(age, ageBefore[b] + 0.02f, 0.005f) << "sprite " << b;
    }
}

TEST_F(LongRunTest, StallOfDaysMovesTheOriginByWholePeriods)
{
    setSceneMilliseconds(5 * rebaseMs + 1234);
    kaleidoscope->renderFrame(true);
    EXPECT_EQ(frameClock.startCount, 5 * rebaseMs);
    EXPECT_FLOAT_EQ(scene().sceneTime, 1.234f);
    expectStateValid();
}

TEST_F(LongRunTest, BackdropIsTheSameAtTheMomentTheOriginMoves)
{
    // The backdrop turns and changes colour with scene time; the move may not show in it.
    const auto backdropAt = [this](float time) {
        scene().sceneTime = time;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        gluLookAt(0.0, 0.0, 5.5, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
        effect().beginDraw();
        effect().endDraw();
        return Picture::read(*gl);
    };
    const Picture before = backdropAt(static_cast<float>(clockRebaseSeconds));
    const Picture after = backdropAt(0.0f);
    int largest = 0;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x) {
            const int d = colourDistance(before.at(x, y), after.at(x, y));
            largest = d > largest ? d : largest;
        }
    EXPECT_LE(largest, 1);
    // And the picture does change over a short time, so the comparison can see a jump.
    const Picture later = backdropAt(10.0f);
    EXPECT_GT(colourDistance(later.at(2, 45), after.at(2, 45)), 2);
}

}  // namespace
