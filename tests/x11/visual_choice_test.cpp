// The visual of a window the display mode makes, and where it draws on a given window.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "x11/visual_choice.h"

namespace {

// Short names keep each table row on one line. This Direct is a visual class and has nothing to do
// with Placement::Direct further down.
constexpr auto True = VisualClass::TrueColorClass;
constexpr auto Direct = VisualClass::DirectColorClass;

// id, class, X depth, GL, RGBA, double buffer, depth bits, stencil bits
VisualTraits visual(std::uint32_t id, VisualClass visualClass, int depth, bool gl, bool rgba,
                    bool doubleBuffer, int depthBits, int stencilBits)
{
    VisualTraits v;
    v.id = id;
    v.visualClass = visualClass;
    v.depth = depth;
    v.gl = gl;
    v.rgba = rgba;
    v.doubleBuffer = doubleBuffer;
    v.depthBits = depthBits;
    v.stencilBits = stencilBits;
    return v;
}

// A server like Xvfb's: the default visual 0x21 with depth and stencil, a DirectColor twin,
// single-buffered ones, one without depth and one with only depth, an overlay, a deep ARGB
// one without depth, and one without OpenGL.
std::vector<VisualTraits> server()
{
    // The order matters, because the overlay is marked below by its position in this list.
    std::vector<VisualTraits> v = {
        visual(0x21, True, 24, true, true, true, 24, 8),
        visual(0x22, Direct, 24, true, true, true, 24, 8),
        visual(0x389, True, 24, true, true, false, 0, 0),
        visual(0x397, True, 24, true, true, true, 24, 0),
        visual(0x3b7, True, 24, true, true, true, 0, 0),
        visual(0x3c0, True, 24, true, true, true, 0, 0),
        visual(0x3d0, True, 32, true, true, true, 0, 0),
        visual(0x3e0, True, 24, false, false, false, 0, 0),
        visual(0x3f0, Direct, 24, true, true, true, 0, 0),
    };
    // Index 5 is 0x3c0, whose other traits equal those of 0x3b7, so only the level tells the two
    // apart. A row inserted above it would move the mark to another visual.
    v[5].level = 1;  // an overlay plane
    // Differs from 0x3b7 only in its id and its accumulation bits, so the first row of the table,
    // which expects 0x3b7, also covers a visual that carries that extra buffer.
    VisualTraits accum = visual(0x3b8, True, 24, true, true, true, 0, 0);
    accum.accumBits = 64;
    v.push_back(accum);
    return v;
}

// A row names the expected visual by id, not by index, so its expectation holds wherever that
// visual stands in the list.
struct ChoiceCase {
    const char* name;
    std::vector<VisualTraits> visuals;
    VisualRequest request;
    int chosenId;  // -1: none
};

// GoogleTest finds this overload by argument-dependent lookup and prints a failing row by its name
// instead of dumping the bytes of the struct.
void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }

// Rows that write {} for the request skip this helper and rely on the default values of
// VisualRequest itself.
VisualRequest ofKind(VisualKind kind, VisualClass visualClass = True, std::uint32_t id = 0)
{
    VisualRequest r;
    r.kind = kind;
    r.visualClass = visualClass;
    r.id = id;
    return r;
}

// The short lists isolate one rule each. In the tie row 0x40 stands first, so simply taking the
// first match would fail. In the row before it both visuals have a depth buffer, and 0x397 with 16
// depth and 0 stencil bits is expected over the default 0x21 with 24 and 8.
const ChoiceCase kChoices[] = {
    {"BestIsTrueColorOfTheDefaultDepthWithoutOtherBuffers", server(), {}, 0x3b7},
    {"BestTakesADepthBufferWhenNoneIsWithout",
     {visual(0x21, True, 24, true, true, true, 24, 8),
      visual(0x397, True, 24, true, true, true, 16, 0)},
     {},
     0x397},
    {"BestTakesTheDefaultVisualOnATie",
     {visual(0x40, True, 24, true, true, true, 0, 0),
      visual(0x21, True, 24, true, true, true, 0, 0)},
     {},
     0x21},
    {"BestTakesAnotherDepthOnlyWhenItMust",
     {visual(0x50, True, 32, true, true, true, 0, 0)},
     {},
     0x50},
    {"BestTakesDirectColorOnlyWhenItMust",
     {visual(0x22, Direct, 24, true, true, true, 24, 8)},
     {},
     0x22},
    {"NothingHoldsThePicture",
     {visual(0x389, True, 24, true, true, false, 0, 0),
      visual(0x3e0, True, 24, false, false, false, 0, 0)},
     {},
     -1},
    {"NoVisualsAtAll", {}, {}, -1},
    {"DefaultIsTheDefaultVisual", server(), ofKind(VisualKind::Default), 0x21},
    {"DefaultThatCannotHoldThePicture",
     {visual(0x21, True, 24, true, true, false, 24, 8)},
     ofKind(VisualKind::Default),
     -1},
    {"ClassIsTheBestOfThatClass", server(), ofKind(VisualKind::Class, Direct), 0x3f0},
    {"ClassWithoutAVisualThatHoldsThePicture", server(),
     ofKind(VisualKind::Class, VisualClass::PseudoColorClass), -1},
    {"IdIsThatVisual", server(), ofKind(VisualKind::Id, True, 0x397), 0x397},
    {"IdOfASingleBufferedVisual", server(), ofKind(VisualKind::Id, True, 0x389), -1},
    {"IdOfAnOverlay", server(), ofKind(VisualKind::Id, True, 0x3c0), -1},
    {"IdNotListed", server(), ofKind(VisualKind::Id, True, 0x999), -1},
};

class VisualChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(VisualChoiceTest, Chooses)
{
    const ChoiceCase& c = GetParam();
    // Every row runs with 0x21 as the default visual and 24 as the default depth, even where the
    // list has no such visual, as in the row that offers only 0x50.
    const int index = chooseVisual(c.visuals, c.request, 0x21, 24);
    if (c.chosenId < 0) {
        EXPECT_EQ(index, -1);
        return;
    }
    // ASSERT ends the test here on a negative index, which the cast below would otherwise turn
    // into a huge subscript.
    ASSERT_GE(index, 0);
    EXPECT_EQ(c.visuals[static_cast<std::size_t>(index)].id,
              static_cast<std::uint32_t>(c.chosenId));
}

// The row's name becomes the last part of the test name, so names must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, VisualChoiceTest, testing::ValuesIn(kChoices),
                         [](const auto& tested) { return std::string(tested.param.name); });

struct PlacementCase {
    const char* name;
    VisualTraits own;
    bool chosen;  // a visual was chosen: 0x3b7, without depth
    VisualRequest request;
    Placement placement;
};

void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

// These four must stay above kPlacements, which copies three of them: objects in one source file
// are initialised in the order of their definitions.
const VisualTraits defaultVisual = visual(0x21, True, 24, true, true, true, 24, 8);
const VisualTraits singleBuffered = visual(0x389, True, 24, true, true, false, 0, 0);
const VisualTraits withoutGl = visual(0x3e0, True, 24, false, false, false, 0, 0);
const VisualTraits chosenVisual = visual(0x3b7, True, 24, true, true, true, 0, 0);

// The first and sixth rows differ only in the request: the same 0x21 window is drawn on directly
// when nothing is named, but needs a child once 0x3b7 is.
const PlacementCase kPlacements[] = {
    // The window's own buffers keep the picture as render_show draws it.
    {"AWindowWhoseVisualHoldsThePicture", defaultVisual, true, {}, Placement::Direct},
    {"AWindowOfTheChosenVisual", chosenVisual, true, {}, Placement::Direct},
    {"ASingleBufferedWindow", singleBuffered, true, {}, Placement::Child},
    {"AWindowWithoutOpenGl", withoutGl, true, {}, Placement::Child},
    {"NothingToDrawWith", singleBuffered, false, {}, Placement::Direct},
    {"AnotherVisualNamed", defaultVisual, true, ofKind(VisualKind::Id, True, 0x3b7),
     Placement::Child},
    {"TheWindowsOwnVisualNamed", chosenVisual, true, ofKind(VisualKind::Id, True, 0x3b7),
     Placement::Direct},
};

class PlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, Places)
{
    const PlacementCase& c = GetParam();
    // A null pointer stands for no visual having been chosen.
    EXPECT_EQ(placeDrawing(c.own, c.chosen ? &chosenVisual : nullptr, c.request), c.placement);
}

INSTANTIATE_TEST_SUITE_P(Table, PlacementTest, testing::ValuesIn(kPlacements),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
