// The show's seed on the X11 front end, and the frame rate's text.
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

struct RateCase {
    const char* name;
    std::vector<std::int64_t> framesAtMs;  // moments frames were shown
    bool restartBeforeLast;
    const char* text;
};

void PrintTo(const RateCase& c, std::ostream* out) { *out << c.name; }

const RateCase kRates[] = {
    {"NothingCountedYet", {}, false, "FPS: --"},
    {"LessThanASecond", {0, 100, 200, 900}, false, "FPS: --"},
    // 50 frames 20 ms apart after the first: 50 in one second.
    {"FiftyInASecond",
     {0,   20,  40,  60,  80,  100, 120, 140, 160, 180, 200, 220, 240, 260, 280, 300, 320,
      340, 360, 380, 400, 420, 440, 460, 480, 500, 520, 540, 560, 580, 600, 620, 640, 660,
      680, 700, 720, 740, 760, 780, 800, 820, 840, 860, 880, 900, 920, 940, 960, 980, 1000},
     false,
     "FPS: 50.0"},
    {"TwoFramesOverFourSeconds", {0, 2000, 4000}, false, "FPS: 0.5"},
    // After a pause the count begins again: the hidden time is no low rate.
    {"APauseIsNotCounted", {0, 100, 200, 5000}, true, "FPS: --"},
};

class FrameRateTest : public testing::TestWithParam<RateCase> {};

TEST_P(FrameRateTest, Counts)
{
    const RateCase& c = GetParam();
    FrameRateText rate;
    for (std::size_t i = 0; i < c.framesAtMs.size(); ++i) {
        if (c.restartBeforeLast && i + 1 == c.framesAtMs.size())
            rate.restart();
        rate.frameShown(c.framesAtMs[i] * 1000000);
    }
    EXPECT_STREQ(rate.text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, FrameRateTest, testing::ValuesIn(kRates),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(FrameRateText, DotsGrowWithTheWindow)
{
    EXPECT_EQ(frameRateTextScale(112), 1);
    EXPECT_EQ(frameRateTextScale(599), 1);
    EXPECT_EQ(frameRateTextScale(600), 2);
    EXPECT_EQ(frameRateTextScale(1080), 3);
}

}  // namespace
