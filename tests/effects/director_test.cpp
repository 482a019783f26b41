// The photo effect's construction draws and its director: cycles, tweens, band choices and
// the wedge chance, driven by scripted generator values.
#include <cmath>

#include "platform/test_seams.h"
#include "tests/effects/photo_fixture.h"

namespace {

constexpr int maxValue = platform::randomMax;

using DirectorTest = PhotoTest;

TEST_F(DirectorTest, ConstructionDrawsSizeThenSpinThenMode)
{
    RandomScript script{16384, 8192, 16384};
    PhotoEffect fx(scene(), "Photos\\", false);
    EXPECT_EQ(script.used(), 3u);
    EXPECT_EQ(activePhotoEffect, &fx);
    EXPECT_EQ(&fx.kaleidoscope, &scene());
    EXPECT_EQ(fx.name, "Photos\\");
    EXPECT_FALSE(fx.randomCells);
    EXPECT_EQ(fx.sizeLevel, static_cast<float>(0.25 + 1.25 * fraction(16384)));
    EXPECT_EQ(fx.spinLevel, static_cast<float>(720.0 * fraction(8192)));
    EXPECT_FALSE(fx.uniformMode);  // trunc(2 · 0.5000153) = 1
    EXPECT_EQ(fx.cycleStep, 0);
    EXPECT_EQ(fx.cycleLength, 0);
    EXPECT_EQ(fx.sharedCell, 0);
    EXPECT_EQ(fx.cellCount, 32);
    EXPECT_EQ(fx.sprites, nullptr);
    EXPECT_EQ(fx.atlasImage, nullptr);
}

TEST_F(DirectorTest, ExtremeGeneratorValuesKeepConstructionInRange)
{
    {
        RandomScript script{0, 0, 0};
        PhotoEffect fx(scene(), "Photos\\", false);
        EXPECT_EQ(fx.sizeLevel, 0.25f);
        EXPECT_EQ(fx.spinLevel, 0.0f);
        EXPECT_TRUE(fx.uniformMode);
    }
    RandomScript script{maxValue, maxValue, maxValue};
    PhotoEffect fx(scene(), "Photos\\", false);
    EXPECT_LE(fx.sizeLevel, 1.5f);
    EXPECT_LE(fx.spinLevel, 720.0f);
    EXPECT_FALSE(fx.uniformMode);
}

// A fresh effect at the given levels, on a wedge that is known to be current.
class DirectorStepTest : public PhotoTest {
  protected:
    void SetUp() override
    {
        PhotoTest::SetUp();
        fx = std::make_unique<PhotoEffect>(scene(), "Photos\\", false);
        fx->sizeLevel = 0.5f;
        fx->spinLevel = 100.0f;
        scene().currentWedge = &scene().wedges[0];
    }
    void TearDown() override
    {
        fx.reset();
        PhotoTest::TearDown();
    }
    std::unique_ptr<PhotoEffect> fx;
};

TEST_F(DirectorStepTest, FirstStepBeginsCycleAndTweensToTargetsExactly)
{
    // length 2, uniform, cell 1, no wedge, new size target, new spin target
    RandomScript script{4096, 0, 1024, maxValue, 0, 16384, 0, 0};
    fx->directorStep();
    EXPECT_EQ(script.used(), 8u);
    EXPECT_EQ(fx->cycleStep, 0);
    EXPECT_EQ(fx->cycleLength, 2);
    EXPECT_TRUE(fx->uniformMode);
    EXPECT_EQ(fx->sharedCell, 1);
    EXPECT_EQ(fx->sizeLevel, 0.5f);  // s(0) = 0: unchanged by the step that begins the cycle
    EXPECT_EQ(fx->spinLevel, 100.0f);
    EXPECT_EQ(fx->sizeFrom, 0.5f);
    EXPECT_EQ(fx->spinFrom, 100.0f);
    const double sizeTarget = 0.25 + 0.625 * fraction(16384) + 0.625;  // from below 0.875
    EXPECT_NEAR(fx->sizeDelta, sizeTarget - 0.5, 1e-7);
    EXPECT_EQ(fx->spinDelta, 260.0f);  // 100 heads for 360 · (1 + 0)

    fx->directorStep();  // halfway: s(1/2) = 1/2, no draws inside a cycle
    EXPECT_EQ(script.used(), 8u);
    EXPECT_EQ(fx->cycleStep, 1);
    EXPECT_EQ(fx->spinLevel, 230.0f);
    EXPECT_FLOAT_EQ(fx->sizeLevel, static_cast<float>(0.5 + 0.5 * (sizeTarget - 0.5)));

    fx->directorStep();  // cycleStep == cycleLength: the whole delta
    EXPECT_EQ(fx->cycleStep, 2);
    EXPECT_EQ(fx->spinLevel, 360.0f);
    EXPECT_EQ(fx->sizeLevel, static_cast<float>(double{fx->sizeFrom} + fx->sizeDelta));
    EXPECT_NEAR(fx->sizeLevel, sizeTarget, 1e-7);

    // The next step begins the next cycle from where this one ended.
    RandomScript next{0, 0, 0, maxValue, maxValue, maxValue};
    const float sizeEnd = fx->sizeLevel;
    fx->directorStep();
    EXPECT_EQ(next.used(), 6u);
    EXPECT_EQ(fx->cycleStep, 0);
    EXPECT_EQ(fx->sizeFrom, sizeEnd);
    EXPECT_EQ(fx->spinFrom, 360.0f);
    EXPECT_EQ(fx->sizeLevel, sizeEnd);
    EXPECT_EQ(fx->spinLevel, 360.0f);
}

TEST_F(DirectorStepTest, ZeroDeltaHoldsLevelsForWholeCycle)
{
    RandomScript script{maxValue, 0, 0, maxValue, maxValue, maxValue};  // length 8
    for (int step = 0; step <= 8; ++step) {
        fx->directorStep();
        EXPECT_EQ(fx->cycleStep, step);
        EXPECT_EQ(fx->sizeLevel, 0.5f);
        EXPECT_EQ(fx->spinLevel, 100.0f);
    }
    EXPECT_EQ(script.used(), 6u);
}

struct CycleCase {
    int value;  // the value every draw of the step returns
    int cycleLength;
    bool uniformMode;
    int sharedCell;
    bool picksWedge;
    std::uint64_t draws;
};

const CycleCase kCycleCases[] = {
    // 0: every coin comes up; the wedge pick takes one draw of its own.
    {0, 1, true, 0, true, 9},
    {4095, 1, true, 3, false, 8},
    {4096, 2, true, 4, false, 8},
    // The generator's maximum: no choice reaches N, no chance below 0.5 comes up.
    {maxValue, 8, false, 31, false, 6},
};

class DirectorCycleTest : public DirectorStepTest,
                          public ::testing::WithParamInterface<CycleCase> {};

TEST_P(DirectorCycleTest, NewCycleStaysInRange)
{
    const CycleCase& c = GetParam();
    const std::vector<int> values(12, c.value);
    platform::scriptRandom(values.data(), values.size());
    const std::uint64_t before = platform::randomDrawCount();
    fx->directorStep();
    EXPECT_EQ(platform::randomDrawCount() - before, c.draws);
    EXPECT_EQ(fx->cycleStep, 0);
    EXPECT_EQ(fx->cycleLength, c.cycleLength);
    EXPECT_EQ(fx->uniformMode, c.uniformMode);
    EXPECT_EQ(fx->sharedCell, c.sharedCell);
    EXPECT_EQ(angleMorph.active, c.picksWedge);
    platform::scriptRandom(nullptr, 0);
}

INSTANTIATE_TEST_SUITE_P(Values, DirectorCycleTest, ::testing::ValuesIn(kCycleCases));

struct BandCase {
    float sizeLevel;
    float spinLevel;
    int targetValue;  // for both targets
    double sizeLow, sizeHigh;
    double spinLow, spinHigh;
    double sizeTarget, spinTarget;
};

const BandCase kBandCases[] = {
    // Exactly 0.875 counts as high (lower band next); exactly 360 as low (upper band next).
    {0.875f, 360.0f, 0, 0.25, 0.875, 360.0, 720.0, 0.25, 360.0},
    {0.875f, 360.0f, maxValue, 0.25, 0.875, 360.0, 720.0, 0.25 + 0.625 * fraction(maxValue),
     360.0 * (1.0 + fraction(maxValue))},
    // The float just below 0.875 heads up; the float just above 360 heads down.
    {0.87499994f, 360.00003f, 0, 0.875, 1.5, 0.0, 360.0, 0.875, 0.0},
    {1.5f, 720.0f, 16384, 0.25, 0.875, 0.0, 360.0, 0.25 + 0.625 * fraction(16384),
     360.0 * fraction(16384)},
    {0.25f, 0.0f, 16384, 0.875, 1.5, 360.0, 720.0, 0.875 + 0.625 * fraction(16384),
     360.0 * (1.0 + fraction(16384))},
};

class DirectorBandTest : public DirectorStepTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(DirectorBandTest, TargetComesFromTheOtherBand)
{
    const BandCase& c = GetParam();
    fx->sizeLevel = c.sizeLevel;
    fx->spinLevel = c.spinLevel;
    // length 1, uniform, cell 0, no wedge, size coin, size target, spin coin, spin target
    RandomScript script{0, 0, 0, maxValue, 0, c.targetValue, 0, c.targetValue};
    fx->directorStep();
    EXPECT_EQ(script.used(), 8u);
    fx->directorStep();  // cycleStep 1 == cycleLength 1: the targets themselves
    EXPECT_EQ(fx->cycleStep, 1);
    EXPECT_GE(fx->sizeLevel, c.sizeLow);
    EXPECT_LE(fx->sizeLevel, c.sizeHigh);
    EXPECT_GE(fx->spinLevel, c.spinLow);
    EXPECT_LE(fx->spinLevel, c.spinHigh);
    EXPECT_NEAR(fx->sizeLevel, c.sizeTarget, 1e-6 * c.sizeTarget);
    EXPECT_NEAR(fx->spinLevel, c.spinTarget, 1e-6 * c.spinTarget + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Levels, DirectorBandTest, ::testing::ValuesIn(kBandCases));

struct WedgeChanceCase {
    int chanceValue;
    bool picks;
};

// 3276 gives 0.09997... (below the single-precision 0.1), 3277 gives 0.10000915...
const WedgeChanceCase kWedgeChanceCases[] = {{0, true}, {3276, true}, {3277, false}};

class DirectorWedgeTest : public DirectorStepTest,
                          public ::testing::WithParamInterface<WedgeChanceCase> {};

TEST_P(DirectorWedgeTest, WedgeChanceConsumesDrawsInOrder)
{
    const WedgeChanceCase& c = GetParam();
    // After the chance: with a pick, maxValue picks wedge 6, then the size coin (0) comes
    // up with target 0 and the spin coin (maxValue) does not. Without a pick every value
    // after the chance moves one place forward: size coin maxValue (no), spin coin 0 (yes),
    // spin target 0.
    RandomScript script{0, 0, 0, c.chanceValue, maxValue, 0, 0, maxValue};
    fx->directorStep();
    if (c.picks) {
        EXPECT_EQ(script.used(), 8u);
        EXPECT_EQ(scene().currentWedge, &scene().wedges[6]);
        EXPECT_TRUE(angleMorph.active);
        EXPECT_EQ(angleMorph.toAngle, scene().wedges[6].angle);
        EXPECT_EQ(fx->sizeDelta, 0.375f);  // 0.5 heads for 0.25 + 0 + 0.625
        EXPECT_EQ(fx->spinDelta, 0.0f);
    } else {
        EXPECT_EQ(script.used(), 7u);
        EXPECT_EQ(scene().currentWedge, &scene().wedges[0]);
        EXPECT_FALSE(angleMorph.active);
        EXPECT_EQ(fx->sizeDelta, 0.0f);
        EXPECT_EQ(fx->spinDelta, 260.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Chances, DirectorWedgeTest, ::testing::ValuesIn(kWedgeChanceCases));

}  // namespace
