// The show's seed on the X11 front end, and the text -fps shows: the frame rate, the load and
// the polygons.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "x11/frame_rate_text.h"
#include "x11/show_seed.h"

namespace {

TEST(ShowSeed, EachScreenAndWindowOfOneSecondHasASeedOfItsOwn)
{
    constexpr std::uint32_t second = 1766000123u;
    std::set<std::uint32_t> seeds;
    int made = 0;
    for (int screen = 0; screen < 4; ++screen) {
        // Window ids as X servers hand them out: neighbours in one client's range, and the
        // roots of the screens.
        for (std::uint32_t window : {0x200001u, 0x200002u, 0x400002u, 0x50du, 0x50eu}) {
            seeds.insert(showSeed(second, screen, window));
            ++made;
        }
    }
    EXPECT_EQ(seeds.size(), static_cast<std::size_t>(made));
}

TEST(ShowSeed, TheSamePlaceGivesTheSameSeedAndTheSecondStillCounts)
{
    EXPECT_EQ(showSeed(1766000123u, 1, 0x200001u), showSeed(1766000123u, 1, 0x200001u));
    EXPECT_NE(showSeed(1766000123u, 1, 0x200001u), showSeed(1766000124u, 1, 0x200001u));
}

// The frames shown, the processor time the process had taken at each (as a share of the
// time since the first frame, all threads together) and the polygons of each frame.
struct RateCase {
    const char* name;
    std::vector<std::int64_t> framesAtMs;  // moments frames were shown
    double cpuShare;
    bool restartBeforeLast;
    const char* text;
};

void PrintTo(const RateCase& c, std::ostream* out) { *out << c.name; }

std::vector<std::int64_t> everyMs(std::int64_t step, std::int64_t last)
{
    std::vector<std::int64_t> moments;
    for (std::int64_t ms = 0; ms <= last; ms += step)
        moments.push_back(ms);
    return moments;
}

const RateCase kRates[] = {
    {"NothingCountedYet", {}, 0.5, false, "FPS: --\nLoad: --\nPolys: --"},
    {"LessThanASecond", {0, 100, 200, 900}, 0.5, false, "FPS: --\nLoad: --\nPolys: --"},
    // 50 frames 20 ms apart after the first: 50 in one second, which took a quarter of a core.
    {"FiftyInASecond", everyMs(20, 1000), 0.25, false, "FPS: 50.0\nLoad: 25.0%\nPolys: 51"},
    {"TwoFramesOverFourSeconds", {0, 2000, 4000}, 0.031, false, "FPS: 0.5\nLoad: 3.1%\nPolys: 3"},
    // The driver's threads together may take more than one core.
    {"MoreThanOneCore", everyMs(100, 1000), 2.5, false, "FPS: 10.0\nLoad: 250.0%\nPolys: 11"},
    {"NoProcessorTime", everyMs(250, 1000), 0.0, false, "FPS: 4.0\nLoad: 0.0%\nPolys: 5"},
    // After a pause the count begins again: the hidden time is no low rate.
    {"APauseIsNotCounted", {0, 100, 200, 5000}, 0.5, true, "FPS: --\nLoad: --\nPolys: --"},
};

class FrameRateTest : public testing::TestWithParam<RateCase> {};

TEST_P(FrameRateTest, Counts)
{
    const RateCase& c = GetParam();
    FrameRateText rate;
    // The processor time starts far from zero, as a process's does after its start-up; the
    // polygons of frame i are i + 1, so the text shows which frame's count it took.
    constexpr std::int64_t cpuAtStartNs = 123456789;
    for (std::size_t i = 0; i < c.framesAtMs.size(); ++i) {
        if (c.restartBeforeLast && i + 1 == c.framesAtMs.size())
            rate.restart();
        const std::int64_t nowNs = c.framesAtMs[i] * 1000000;
        const auto cpuNs =
            cpuAtStartNs + static_cast<std::int64_t>(c.cpuShare * static_cast<double>(nowNs));
        rate.frameShown(nowNs, cpuNs, static_cast<int>(i + 1));
    }
    EXPECT_STREQ(rate.text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, FrameRateTest, testing::ValuesIn(kRates),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The load is of each second on its own: after a busy second, an idle one reads 0 %.
TEST(FrameRateText, TheLoadIsOfTheLastSecond)
{
    FrameRateText rate;
    rate.frameShown(0, 0, 10);
    rate.frameShown(1000000000, 900000000, 10);
    EXPECT_STREQ(rate.text(), "FPS: 1.0\nLoad: 90.0%\nPolys: 10");
    rate.frameShown(2000000000, 900000000, 12);
    EXPECT_STREQ(rate.text(), "FPS: 1.0\nLoad: 0.0%\nPolys: 12");
}

TEST(FrameRateText, DotsGrowWithTheWindow)
{
    EXPECT_EQ(frameRateTextScale(112), 1);
    EXPECT_EQ(frameRateTextScale(599), 1);
    EXPECT_EQ(frameRateTextScale(600), 2);
    EXPECT_EQ(frameRateTextScale(1080), 3);
}

}  // namespace
