// The steps of a show to a chosen scene time: which scene times get a frame, on a counter
// scripted in milliseconds, from where the show stands to where it is taken.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "render/show_steps.h"
#include "tests/support/core_state_guard.h"

namespace {

// Records the counter each frame is drawn at, as the scene clock would read it.
struct RecordingShow {
    std::vector<std::int64_t> frameCounts;
    std::vector<std::int64_t> frequencies;
    bool renderFrame(bool)
    {
        frameCounts.push_back(platform::counterNow());
        frequencies.push_back(platform::counterFrequency());
        return true;
    }
};

constexpr std::int64_t noFrameYet = -1;

struct StepCase {
    const char* name;
    std::int64_t fromMs;  // where the show stands (noFrameYet: before its first frame)
    std::int64_t toMs;
    std::vector<std::int64_t> framesMs;
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

const StepCase kSteps[] = {
    {"FirstFrameAtZero", noFrameYet, 0, {0}},
    {"FromTheStartOnTheGrid", noFrameYet, 30, {0, 10, 20, 30}},
    {"FromTheStartOffTheGrid", noFrameYet, 25, {0, 10, 20, 25}},
    {"TargetInsideTheFirstStep", noFrameYet, 5, {0, 5}},
    {"ToEqualsFrom", 120, 120, {}},
    {"OneStepLater", 3490, 3500, {3500}},
    {"FromOffTheGridOnwards", 25, 47, {35, 45, 47}},
    {"ATargetBehindDrawsNothing", 500, 40, {}},
    {"ATargetBeforeTheStartStillGetsTheFirstFrame", noFrameYet, -10, {0}},
};

class ShowStepsTest : public ::testing::TestWithParam<StepCase> {
  protected:
    CoreStateGuard state;
};

TEST_P(ShowStepsTest, FramesEvery10msLandingOnTheTarget)
{
    const StepCase& c = GetParam();
    ShowSteps steps;
    if (c.fromMs != noFrameYet)
        steps.moveTo(c.fromMs);
    RecordingShow show;
    steps.drawTo(show, true, c.toMs);
    EXPECT_EQ(show.frameCounts, c.framesMs);
    EXPECT_EQ(show.frequencies, std::vector<std::int64_t>(c.framesMs.size(), 1000));
    EXPECT_EQ(steps.nowMs(), c.framesMs.empty() ? c.fromMs : c.framesMs.back());
    EXPECT_TRUE(steps.reached(c.toMs));
}

std::string stepName(const ::testing::TestParamInfo<StepCase>& c) { return c.param.name; }

INSTANTIATE_TEST_SUITE_P(FromTo, ShowStepsTest, ::testing::ValuesIn(kSteps), stepName);

TEST(ShowSteps, CounterStartsAtZeroAndEachTargetGoesOnFromTheLastFrame)
{
    CoreStateGuard state;
    ShowSteps steps;
    // Made before the renderer: its scene clock starts at count 0 of a millisecond counter.
    EXPECT_EQ(platform::counterNow(), 0);
    EXPECT_EQ(platform::counterFrequency(), 1000);
    EXPECT_FALSE(steps.reached(0));

    RecordingShow show;
    steps.drawTo(show, true, 15);
    steps.drawTo(show, false, 40);
    EXPECT_EQ(show.frameCounts, (std::vector<std::int64_t>{0, 10, 15, 25, 35, 40}));

    // Step by step, as a loop that draws the frames itself does.
    EXPECT_EQ(steps.nextMs(52), 50);
    steps.step(52);
    EXPECT_EQ(platform::counterNow(), 50);
    EXPECT_FALSE(steps.reached(52));
    EXPECT_EQ(steps.nextMs(52), 52);
    steps.step(52);
    EXPECT_TRUE(steps.reached(52));
    EXPECT_EQ(steps.nextMs(52), 52);
}

}  // namespace
