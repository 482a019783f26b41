// Whether the windows stacked around a window hide all of it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "x11/window_cover.h"

namespace {

// The rows below have numbers worked out for this screen size. A window at (1000, 400), for
// example, has 1280 - 1000 = 280 columns and 720 - 400 = 320 rows on the screen, so a 280 x 320
// cover hides all that could show.
constexpr int screenWidth = 1280;
constexpr int screenHeight = 720;

// The position is the outer corner, border included, while width and height are the inside alone,
// as X gives them. With a border of 10, a 620 x 340 window therefore takes up 640 x 360 on the
// screen.
WindowShape shown(int x, int y, int width, int height, int border = 0)
{
    WindowShape window;
    window.x = x;
    window.y = y;
    window.width = width;
    window.height = height;
    window.border = border;
    window.viewable = true;
    return window;
}

// This helper and the two after it take the window by value, so they change a copy and
// daemonWindow stays as it is for the other rows.
WindowShape unmapped(WindowShape window)
{
    window.viewable = false;
    return window;
}

WindowShape inputOnly(WindowShape window)
{
    window.inputOutput = false;
    return window;
}

// A window of depth 32 can let what is under it show through, so it must not count as a cover even
// when it fills the screen.
WindowShape withAlpha(WindowShape window)
{
    window.depth = 32;
    return window;
}

struct CoverCase {
    const char* name;
    // Each step pairs a window with the siblings stacked above it, both placed inside their
    // parent, and the next step is that parent. A child at (0, 0) in a window at (20, 30) in a
    // dialog at (200, 100) is thus at (220, 130) on the screen.
    std::vector<StackStep> steps;  // from the drawable up; none: the root window
    // Placed from the inside corner of the window drawn in, so a child at (0, 0) begins at that
    // window's own corner wherever it is on the screen.
    std::vector<WindowShape> children;
    // True as soon as one pixel may show; false as well for a window that is unmapped or wholly
    // off the screen.
    bool exposed;
};

void PrintTo(const CoverCase& c, std::ostream* out) { *out << c.name; }

// The daemon's kind of window: a top-level 640 x 360 at (100, 50).
const WindowShape daemonWindow = shown(100, 50, 640, 360);

// Many rows miss by a single pixel to catch an edge counted wrongly. The daemon's window has rows
// 50 to 409, so a cover of 409 rows from the top ends at row 408 and leaves one. In
// AHoleInTheMiddle the left box ends at column 399 and the right one starts at 401, so column 400
// stays open.
const CoverCase kCovers[] = {
    {"NothingAbove", {{daemonWindow, {}}}, {}, true},
    {"FullyCoveredByOneAbove", {{daemonWindow, {shown(0, 0, 1280, 720)}}}, {}, false},
    {"CoveredExactly", {{daemonWindow, {shown(100, 50, 640, 360)}}}, {}, false},
    {"OnePixelColumnLeft", {{daemonWindow, {shown(101, 50, 639, 360)}}}, {}, true},
    {"OnePixelRowLeftAtTheBottom", {{daemonWindow, {shown(0, 0, 1280, 409)}}}, {}, true},
    {"PartlyCovered", {{daemonWindow, {shown(100, 50, 320, 360)}}}, {}, true},
    {"TwoHalvesTogether",
     {{daemonWindow, {shown(100, 50, 320, 360), shown(420, 50, 320, 360)}}},
     {},
     false},
    {"FourOverlappingQuarters",
     {{daemonWindow,
       {shown(90, 40, 400, 200), shown(400, 40, 400, 200), shown(90, 200, 400, 300),
        shown(400, 200, 400, 300)}}},
     {},
     false},
    {"AHoleInTheMiddle",
     {{daemonWindow,
       {shown(100, 50, 640, 100), shown(100, 310, 640, 100), shown(100, 150, 300, 160),
        shown(401, 150, 339, 160)}}},
     {},
     true},
    {"TheBorderCovers", {{daemonWindow, {shown(100, 50, 620, 340, 10)}}}, {}, false},
    {"ItsOwnBorderIsNotDrawnIn",
     {{shown(100, 50, 640, 360, 5), {shown(105, 55, 640, 360)}}},
     {},
     false},
    {"AWindowElsewhereOnTheScreen", {{daemonWindow, {shown(800, 0, 480, 720)}}}, {}, true},
    {"UnmappedAbove", {{daemonWindow, {unmapped(shown(0, 0, 1280, 720))}}}, {}, true},
    {"InputOnlyAbove", {{daemonWindow, {inputOnly(shown(0, 0, 1280, 720))}}}, {}, true},
    {"AlphaAbove", {{daemonWindow, {withAlpha(shown(0, 0, 1280, 720))}}}, {}, true},
    {"CoveredWhereOnScreenTheRestOffIt",
     {{shown(1000, 400, 640, 360), {shown(1000, 400, 280, 320)}}},
     {},
     false},
    {"WhollyOffTheScreen", {{shown(1300, 0, 640, 360), {}}}, {}, false},
    {"NotViewable", {{unmapped(daemonWindow), {}}}, {}, false},
    // The root window, which only its children cover.
    {"RootUnderAFullScreenWindow", {}, {shown(0, 0, 1280, 720)}, false},
    {"RootBesideAWindow", {}, {shown(0, 0, 1280, 700)}, true},
    {"RootUnderAnUnmappedOne", {}, {unmapped(shown(0, 0, 1280, 720))}, true},
    {"RootUnderAnInputOnlyOne", {}, {inputOnly(shown(0, 0, 1280, 720))}, true},
    {"RootUnderTheDaemonsWindows",
     {},
     {shown(0, 0, 640, 720), inputOnly(shown(0, 0, 1280, 720)), shown(640, 0, 640, 720)},
     false},
    // A child drawn in over a given window (the preview's, in a dialog at (200, 100)): its
    // parent clips it, and siblings above the dialog cover it in the root's coordinates.
    {"ChildCoveredThroughItsAncestors",
     {{shown(0, 0, 400, 300), {}},
      {shown(20, 30, 400, 300), {}},
      {shown(200, 100, 800, 600), {shown(220, 130, 400, 300)}}},
     {},
     false},
    {"ChildUncoveredWhereTheCoverMissesIt",
     {{shown(0, 0, 400, 300), {}},
      {shown(20, 30, 400, 300), {}},
      {shown(200, 100, 800, 600), {shown(220, 130, 400, 299)}}},
     {},
     true},
    {"ChildClippedByItsParent",
     {{shown(0, 0, 800, 600), {}},
      {shown(20, 30, 400, 300), {}},
      {shown(200, 100, 800, 600), {shown(220, 130, 400, 300)}}},
     {},
     false},
    {"ASiblingAboveInTheDialog",
     {{shown(0, 0, 400, 300), {}},
      {shown(20, 30, 400, 300), {shown(0, 0, 800, 600)}},
      {shown(200, 100, 800, 600), {}}},
     {},
     false},
    // Its parent's inside begins at (10, 10): the five columns and rows past the cover show.
    {"AParentsBorderMovesWhatIsInIt",
     {{shown(0, 0, 380, 280), {}}, {shown(0, 0, 400, 300, 10), {shown(0, 0, 385, 285)}}},
     {},
     true},
    {"ItsOwnChildrenCoverIt", {{daemonWindow, {}}}, {shown(0, 0, 640, 360)}, false},
    {"ItsOwnChildInTheCorner", {{daemonWindow, {}}}, {shown(0, 0, 320, 360)}, true},
};

class WindowCoverTest : public testing::TestWithParam<CoverCase> {};

TEST_P(WindowCoverTest, SaysWhetherAnyPartMayBeSeen)
{
    const CoverCase& c = GetParam();
    EXPECT_EQ(partlyExposed(c.steps, c.children, screenWidth, screenHeight), c.exposed);
}

INSTANTIATE_TEST_SUITE_P(Stacks, WindowCoverTest, testing::ValuesIn(kCovers),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(BoxesCover, ManyBoxesInAGridLeaveOneCellOpen)
{
    // 20 x 20 cells of 10 pixels, each a box of its own, and one left out.
    const Box area{0, 0, 200, 200};
    // The full grid runs first, to show that these boxes do meet without gaps. The open cell at
    // (70, 130) is then the one thing that can change the answer.
    for (const bool leaveOneOut : {false, true}) {
        std::vector<Box> boxes;
        for (int row = 0; row < 20; ++row)
            for (int column = 0; column < 20; ++column)
                if (!leaveOneOut || row != 13 || column != 7)
                    boxes.push_back({column * 10, row * 10, 10, 10});
        EXPECT_EQ(boxesCover(area, boxes), !leaveOneOut);
    }
}

TEST(BoxesCover, AnEmptyAreaIsCoveredAndEmptyBoxesCoverNothing)
{
    EXPECT_TRUE(boxesCover({5, 5, 0, 10}, {}));
    // Each box is as long as the area on one side and zero on the other, so a check that looked at
    // one side only would be wrong here.
    EXPECT_FALSE(boxesCover({0, 0, 10, 10}, {{0, 0, 10, 0}, {0, 0, 0, 10}}));
}

}  // namespace
