// The black covers of the other monitors: each monitor less the saver window's rectangle,
// for the layouts users have and the overlapping one this test machine's X server makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "win32/monitor_cover.h"

// Beside the type, where the test's messages find it.
std::ostream& operator<<(std::ostream& out, const ScreenRect& r)
{
    return out << "(" << r.left << "," << r.top << " .. " << r.right << "," << r.bottom << ")";
}

namespace {

using Rects = std::vector<ScreenRect>;

struct CoverCase {
    const char* name;
    Rects monitors;
    ScreenRect window;
    Rects covers;
};

void PrintTo(const CoverCase& c, std::ostream* out) { *out << c.name; }

constexpr ScreenRect kFullHd{0, 0, 1920, 1080};
constexpr ScreenRect kSmall{0, 0, 1280, 720};

const CoverCase kCovers[] = {
    {"SingleMonitorHasNoCover", {kFullHd}, kFullHd, {}},
    {"SecondToTheRight", {kFullHd, {1920, 0, 3200, 1024}}, kFullHd, {{1920, 0, 3200, 1024}}},
    {"SecondAbove", {kFullHd, {0, -1080, 1920, 0}}, kFullHd, {{0, -1080, 1920, 0}}},
    {"SecondBelowAndSmaller",
     {kFullHd, {300, 1080, 1324, 1848}},
     kFullHd,
     {{300, 1080, 1324, 1848}}},
    // The primary screen always starts at (0, 0): a monitor left of it has negative x.
    {"PrimaryNotAtTheLeft", {{-1280, 0, 0, 1024}, kFullHd}, kFullHd, {{-1280, 0, 0, 1024}}},
    {"ThreeMonitorsOfDifferentSizes",
     {{-1024, -200, 0, 568}, kFullHd, {1920, 300, 3840, 1500}},
     kFullHd,
     {{-1024, -200, 0, 568}, {1920, 300, 3840, 1500}}},
    // Two screens of this machine's X server, both at the origin: only the strip of the
    // second below the primary is left for a cover.
    {"OverlappingAtTheOrigin", {kSmall, {0, 0, 1024, 768}}, kSmall, {{0, 720, 1024, 768}}},
    {"MirroredMonitorHasNoCover", {kFullHd, kFullHd}, kFullHd, {}},
    {"MonitorInsideTheWindowHasNoCover", {kFullHd, {100, 100, 800, 600}}, kFullHd, {}},
    // A monitor reaching past the window on every side: a band above and below, and one to
    // either side between them.
    {"MonitorAroundTheWindow",
     {{-100, -50, 1380, 820}},
     kSmall,
     {{-100, -50, 1380, 0}, {-100, 720, 1380, 820}, {-100, 0, 0, 720}, {1280, 0, 1380, 720}}},
    {"MonitorOverTheWindowsCorner",
     {kSmall, {1000, 500, 2000, 1500}},
     kSmall,
     {{1000, 720, 2000, 1500}, {1280, 500, 2000, 720}}},
    // Two monitors showing the same picture: one cover serves both.
    {"DuplicatedMonitorCoveredOnce",
     {kFullHd, {1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}},
     kFullHd,
     {{1920, 0, 3200, 1024}}},
    {"EmptyMonitorIsSkipped", {kFullHd, {1920, 0, 1920, 1080}, {2000, 0, 2500, -5}}, kFullHd, {}},
    {"NoMonitorsKnown", {}, kFullHd, {}},
};

bool intersects(const ScreenRect& a, const ScreenRect& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

class CoverRectsTest : public ::testing::TestWithParam<CoverCase> {};

TEST_P(CoverRectsTest, CoversEveryMonitorOutsideTheWindowOnly)
{
    const CoverCase& c = GetParam();
    Rects covers = coverRects(c.monitors, c.window);
    EXPECT_EQ(covers, c.covers);
    for (const ScreenRect& cover : covers)
        EXPECT_FALSE(intersects(cover, c.window)) << cover << " lies over the window";
}

INSTANTIATE_TEST_SUITE_P(Layouts, CoverRectsTest, ::testing::ValuesIn(kCovers),
                         [](const auto& tested) { return std::string(tested.param.name); });

struct UpdateCase {
    const char* name;
    Rects present;
    Rects wanted;
    std::vector<bool> keep;
    Rects make;
};

void PrintTo(const UpdateCase& c, std::ostream* out) { *out << c.name; }

constexpr ScreenRect kRight{1920, 0, 3200, 1024};
constexpr ScreenRect kLeft{-1280, 0, 0, 1024};
constexpr ScreenRect kStrip{0, 720, 1024, 768};

const UpdateCase kUpdates[] = {
    {"NothingChangedKeepsEveryCover", {kRight, kLeft}, {kRight, kLeft}, {true, true}, {}},
    {"SameCoversInAnotherOrder", {kLeft, kRight}, {kRight, kLeft}, {true, true}, {}},
    {"MonitorAddedMakesOnlyItsCover", {kRight}, {kLeft, kRight}, {true}, {kLeft}},
    {"MonitorRemovedTakesOnlyItsCover", {kRight, kLeft}, {kLeft}, {false, true}, {}},
    {"MonitorResizedRemakesItsCover",
     {kRight, kLeft},
     {{1920, 0, 3840, 1080}, kLeft},
     {false, true},
     {{1920, 0, 3840, 1080}}},
    {"FirstCoversMadeFromNone", {}, {kStrip}, {}, {kStrip}},
    {"LastMonitorGoneTakesEveryCover", {kStrip, kRight}, {}, {false, false}, {}},
    // A cover another program moved is no longer where it belongs: it is made again.
    {"MovedCoverRemade", {{200, 820, 1224, 868}}, {kStrip}, {false}, {kStrip}},
    // Two covers on one rectangle (one was moved there): one stays, the other goes.
    {"SecondCoverOnOneRectangleGoes", {kStrip, kStrip}, {kStrip}, {true, false}, {}},
};

class CoverUpdateTest : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(CoverUpdateTest, RemakesOnlyWhatChanged)
{
    const UpdateCase& c = GetParam();
    CoverUpdate update = coverUpdate(c.present, c.wanted);
    EXPECT_EQ(update.keep, c.keep);
    EXPECT_EQ(update.make, c.make);
}

INSTANTIATE_TEST_SUITE_P(Changes, CoverUpdateTest, ::testing::ValuesIn(kUpdates),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
