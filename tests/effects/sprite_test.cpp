// Photo sprites: atlas cell windows, respawn draws, the pass along the wedge, the first
// generation from start, and several passes ending in one frame.
#include <cmath>

#include "platform/test_seams.h"
#include "tests/effects/photo_fixture.h"

namespace {

constexpr int maxValue = platform::randomMax;

struct CellCase {
    int cell;
    float u, v;        // window origin
    float uFar, vFar;  // opposite corner
};

const CellCase kCellCases[] = {
    {0, 1.0f / 1024, 1.0f / 512, 127.0f / 1024, 127.0f / 512},
    {23, 897.0f / 1024, 257.0f / 512, 1023.0f / 1024, 383.0f / 512},
    {24, 1.0f / 1024, 385.0f / 512, 127.0f / 1024, 511.0f / 512},
    {31, 897.0f / 1024, 385.0f / 512, 1023.0f / 1024, 511.0f / 512},
};

class CellWindowTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellWindowTest, WindowLiesOneTexelInsideTheCell)
{
    const CellCase& c = GetParam();
    float origin[2] = {-1, -1};
    float size[2] = {-1, -1};
    cellWindow(c.cell, origin, size);
    EXPECT_EQ(origin[0], c.u);
    EXPECT_EQ(origin[1], c.v);
    EXPECT_EQ(size[0], 0.123046875f);
    EXPECT_EQ(size[1], 0.24609375f);
    EXPECT_EQ(origin[0] + size[0], c.uFar);
    EXPECT_EQ(origin[1] + size[1], c.vFar);
}

INSTANTIATE_TEST_SUITE_P(Cells, CellWindowTest, ::testing::ValuesIn(kCellCases));

// One sprite driven against the factory's effect, at chosen director levels.
class SpriteTest : public PhotoTest {
  protected:
    void SetUp() override
    {
        PhotoTest::SetUp();
        effect().sizeLevel = 1.0f;
        effect().spinLevel = 100.0f;
        effect().sharedCell = 9;
        scene().currentWedge = &scene().wedges[0];
        span = scene().wedges[0].spanLength;
    }
    double span = 0;
    Sprite sprite;
};

TEST_F(SpriteTest, MixedRespawnDrawsSpinSizeCellTintHeightDepthInOrder)
{
    effect().uniformMode = false;
    effect().randomCells = true;
    scene().sceneTime = 3.0f;
    sprite.phase = 0.25f;
    RandomScript script{16384, 8192, maxValue, 0, 4096, 16384, maxValue, 16384, maxValue};
    sprite.respawn();
    EXPECT_EQ(script.used(), 9u);
    EXPECT_EQ(sprite.birthTime, 1.0f);
    EXPECT_FLOAT_EQ(sprite.spin, static_cast<float>(2.0 * fraction(16384) * 100.0));
    EXPECT_FLOAT_EQ(sprite.size, static_cast<float>(0.25 + fraction(8192)));
    EXPECT_EQ(sprite.cell, 31);
    EXPECT_EQ(sprite.uvOrigin[0], 897.0f / 1024);
    EXPECT_EQ(sprite.uvOrigin[1], 385.0f / 512);
    EXPECT_EQ(sprite.tint[0], 0.0f);
    EXPECT_EQ(sprite.tint[1], static_cast<float>(fraction(4096)));
    EXPECT_EQ(sprite.tint[2], static_cast<float>(fraction(16384)));
    EXPECT_EQ(sprite.tint[3], 1.0f);  // the fraction just below 1 rounds to 1 as a float
    EXPECT_FLOAT_EQ(sprite.position.y, static_cast<float>(double{-2.4f} * fraction(16384)));
    EXPECT_FLOAT_EQ(sprite.position.z, static_cast<float>(2.0 * fraction(maxValue)));
}

TEST_F(SpriteTest, MixedRespawnWithoutRandomCellsTakesSharedCell)
{
    effect().uniformMode = false;
    effect().randomCells = false;
    RandomScript script{0, 0, 0, 0, 0, 0, 0, 0, maxValue};
    sprite.respawn();
    EXPECT_EQ(script.used(), 8u);
    EXPECT_EQ(sprite.cell, 9);
    EXPECT_EQ(sprite.spin, 0.0f);
    EXPECT_EQ(sprite.size, 0.25f);
}

TEST_F(SpriteTest, UniformRespawnTakesLevelsExactly)
{
    effect().uniformMode = true;
    effect().randomCells = true;
    RandomScript script{0, 0, 0, 0, 0, 0, maxValue};
    sprite.respawn();
    EXPECT_EQ(script.used(), 6u);  // tint, height, depth only
    EXPECT_EQ(sprite.spin, 100.0f);
    EXPECT_EQ(sprite.size, 1.25f);
    EXPECT_EQ(sprite.cell, 9);
}

TEST_F(SpriteTest, PhaseOfExactlyOneEndsNoPass)
{
    sprite.spin = 90.0f;
    sprite.birthTime = 0.0f;
    scene().sceneTime = 8.0f;
    const std::uint64_t before = platform::randomDrawCount();
    sprite.advance();
    EXPECT_EQ(platform::randomDrawCount(), before);
    EXPECT_EQ(effect().cycleLength, 0);  // the director did not step
    EXPECT_EQ(sprite.phase, 1.0f);
    EXPECT_EQ(sprite.position.x, static_cast<float>(2.0 * span));
    EXPECT_EQ(sprite.rotation, 90.0f);
}

TEST_F(SpriteTest, StallEndsOnePassAndKeepsTheFraction)
{
    effect().uniformMode = true;
    sprite.birthTime = 0.0f;
    scene().sceneTime = 20.0f;  // p = 2.5
    // director: length 1, uniform, cell 0, no wedge, no size, no spin; respawn: 6 draws
    RandomScript script{0, 0, 0, maxValue, maxValue, maxValue, 0, 0, 0, 0, 0, 0};
    sprite.advance();
    EXPECT_EQ(script.used(), 12u);
    EXPECT_EQ(effect().cycleStep, 0);  // exactly one step: it began the first cycle
    EXPECT_EQ(effect().cycleLength, 1);
    EXPECT_EQ(sprite.phase, 0.5f);
    EXPECT_EQ(sprite.birthTime, 16.0f);
    EXPECT_EQ(sprite.cell, 0);
    EXPECT_EQ(sprite.position.x, static_cast<float>(0.5 * span));
    EXPECT_EQ(sprite.rotation, 50.0f);
}

TEST_F(SpriteTest, SpanIsReadBeforeTheDirectorPicksAWedge)
{
    effect().uniformMode = true;
    sprite.birthTime = 0.0f;
    scene().sceneTime = 12.0f;  // p = 1.5
    // director: length 1, uniform, cell 0, wedge chance 0 picks wedge 6, no size, no spin
    RandomScript script{0, 0, 0, 0, maxValue, maxValue, maxValue, 0, 0, 0, 0, 0, 0};
    sprite.advance();
    ASSERT_EQ(scene().currentWedge, &scene().wedges[6]);
    EXPECT_EQ(sprite.position.x, static_cast<float>(0.5 * span));  // still wedge 0's span
    sprite.advance();
    EXPECT_EQ(sprite.position.x, static_cast<float>(0.5 * double{scene().wedges[6].spanLength}));
}

TEST_F(SpriteTest, SpinOf360TurnsOncePerPass)
{
    sprite.spin = 360.0f;
    sprite.birthTime = 0.0f;
    const float times[] = {0.0f, 2.0f, 4.0f, 8.0f};
    const float rotations[] = {0.0f, 90.0f, 180.0f, 360.0f};
    for (int i = 0; i < 4; ++i) {
        scene().sceneTime = times[i];
        sprite.advance();
        EXPECT_EQ(sprite.rotation, rotations[i]);
        EXPECT_EQ(sprite.position.x, static_cast<float>(3.0 * span * times[i] / 8.0 - span));
    }
}

// start and the first frames, through the renderer's own effect.
using FirstGenerationTest = PhotoTest;

TEST_F(FirstGenerationTest, StartSharesOneCellAndStaggersPhases)
{
    // Mixed mode from the constructor, yet every first sprite shows start's cell.
    RandomScript script{0, 0, maxValue, 5120};
    PhotoEffect fx(scene(), "Photos\\", false);
    ASSERT_FALSE(fx.uniformMode);
    fx.start();
    ASSERT_NE(fx.sprites, nullptr);
    EXPECT_EQ(fx.sharedCell, 5);
    EXPECT_EQ(script.used(), 4u + 8u * 8u);  // cell, then spin, size, tint, y, z per sprite
    for (int b = 0; b < spriteCount; ++b) {
        const Sprite& s = fx.sprites[static_cast<std::size_t>(b)];
        EXPECT_EQ(s.cell, 5) << "sprite " << b;
        EXPECT_EQ(s.phase, static_cast<float>(b / 7.0));
        EXPECT_EQ(s.birthTime, static_cast<float>(-8.0 * static_cast<float>(b / 7.0)));
    }
    EXPECT_EQ(fx.sprites[7].phase, 1.0f);
    EXPECT_EQ(fx.sprites[7].birthTime, -8.0f);
}

TEST_F(FirstGenerationTest, SpriteSevenEndsItsPassOnFirstFrameAboveZero)
{
    PhotoEffect& fx = effect();
    float births[spriteCount];
    for (int b = 0; b < spriteCount; ++b)
        births[b] = fx.sprites[static_cast<std::size_t>(b)].birthTime;

    kaleidoscope->renderFrame(true);  // scene time 0: sprite 7 sits at phase exactly 1
    EXPECT_EQ(scene().sceneTime, 0.0f);
    EXPECT_EQ(fx.cycleLength, 0);
    EXPECT_TRUE(fx.randomCells);

    setSceneMilliseconds(1);
    kaleidoscope->renderFrame(true);
    EXPECT_GE(fx.cycleLength, 1);  // the director began its first cycle
    EXPECT_EQ(fx.cycleStep, 0);
    for (int b = 0; b < 7; ++b)
        EXPECT_EQ(fx.sprites[static_cast<std::size_t>(b)].birthTime, births[b]);
    const Sprite& seventh = fx.sprites[7];
    EXPECT_NE(seventh.birthTime, births[7]);
    EXPECT_NEAR(seventh.birthTime, 0.0f, 1e-6);
    EXPECT_NEAR(seventh.phase, 0.000125f, 1e-6);
    EXPECT_NEAR(seventh.phase, fx.sprites[0].phase, 1e-6);  // in step with sprite 0 now
}

TEST_F(FirstGenerationTest, PassesEndingInOneFrameStepTheDirectorInSpriteOrder)
{
    PhotoEffect& fx = effect();
    fx.cycleStep = 0;
    fx.cycleLength = 0;
    fx.uniformMode = true;
    scene().sceneTime = 100.0f;
    // Sprites 1, 4 and 6 end their passes in this frame; the others are mid-pass.
    for (int b = 0; b < spriteCount; ++b)
        fx.sprites[static_cast<std::size_t>(b)].birthTime = 98.0f;
    for (int b : {1, 4, 6})
        fx.sprites[static_cast<std::size_t>(b)].birthTime = 91.0f;

    const int cycleA = 1024 * 7;   // cell 7
    const int cycleB = 1024 * 20;  // cell 20
    // Sprite 1: a cycle of length 1 begins (cell 7); sprite 4: its last step, no draws;
    // sprite 6: the next cycle begins (cell 20). Each respawn draws tint, y and z.
    RandomScript script{0,      0,        cycleA,   maxValue, maxValue, maxValue, 0, 0, 0, 0,
                        0,      0,        0,        0,        0,        0,        0, 0, 0, 0,
                        cycleB, maxValue, maxValue, maxValue, 0,        0,        0, 0, 0, 0};
    fx.update();
    EXPECT_EQ(script.used(), 30u);
    EXPECT_EQ(fx.sprites[1].cell, 7);
    EXPECT_EQ(fx.sprites[4].cell, 7);
    EXPECT_EQ(fx.sprites[6].cell, 20);
    EXPECT_EQ(fx.cycleStep, 0);
    EXPECT_EQ(fx.sharedCell, 20);
    for (int b : {1, 4, 6})
        EXPECT_NEAR(fx.sprites[static_cast<std::size_t>(b)].phase, 0.125f, 1e-6);
}

}  // namespace
