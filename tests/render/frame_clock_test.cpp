// Scene time from counter differences: whole milliseconds, then the single-precision 0.001.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "render/frame_clock.h"

namespace {

struct ClockCase {
    const char* name;
    std::int64_t elapsed;
    std::int64_t frequency;
    // Compared for exact equality, so each value is the nearest float to the product. For 1500 ms
    // the exact product is about 1.50000007, which lies nearer to 1.5000001f than to 1.5f.
    float seconds;
};

void PrintTo(const ClockCase& c, std::ostream* out) { *out << c.name; }

// MillisecondsTruncated: 1999999 counts at 1 MHz are 1999.999 ms, cut to 1999 before the
// multiplication. A frequency of 0 takes the counts as milliseconds already, which also keeps the
// conversion from dividing by zero.
const ClockCase kClock[] = {
    {"OneSecond", 1000, 1000, 1.0f},
    {"TwoSecondsAt10MHz", 20000000, 10000000, 2.0f},
    {"OneAndAHalfRoundsUp", 1500, 1000, 1.5000001f},
    {"OneAndAHalfAtNanoseconds", 1500000000, 1000000000, 1.5000001f},
    {"UnderOneMillisecond", 999999, 1000000000, 0.0f},
    {"MillisecondsTruncated", 1999999, 1000000, 1.99900007f},
    {"NoCounterFrequencyMeansMilliseconds", 1500, 0, 1.5000001f},
    {"NoCounterFrequencyStillAdvances", 1, 0, 0.001f},
    // elapsed · 1000 passes the 64-bit range after 107 days of nanoseconds.
    {"HalfAYearOfNanoseconds", 15552000LL * 1000000000LL, 1000000000, 15552001.0f},
    {"FortyDaysAt3GHz", 3456000LL * 3000000000LL, 3000000000LL, 3456000.25f},
};

class SceneClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(SceneClock, CountsBecomeWholeMillisecondsOfSceneTime)
{
    const ClockCase& c = GetParam();
    EXPECT_EQ(sceneSecondsFromCounts(c.elapsed, c.frequency), c.seconds);
}

// GoogleTest accepts letters, digits and underscores in these names and needs them unique, which
// binds the name field of new rows.
std::string caseName(const ::testing::TestParamInfo<ClockCase>& clockCase)
{
    return clockCase.param.name;
}

INSTANTIATE_TEST_SUITE_P(Counts, SceneClock, ::testing::ValuesIn(kClock), caseName);

}  // namespace
