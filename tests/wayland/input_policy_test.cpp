// The close decision of each mode, as tables: which pointer paths, keys and presses end a
// run, from where the pointer first appeared.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "wayland/input_policy.h"

namespace {

// Replays pointer paths, keysyms and presses against the decision functions in each run mode and
// checks which of them end the run. A path is fed event by event to pointerEndsRun together with
// one PointerReference, which carries the position that later moves are measured from. In the
// saver, a move of more than 50 along either axis from that position ends the run, and an event on
// another surface replaces the position. Keys and presses need no such state, so each is one call
// with one answer.
struct PointerAt {
    std::uintptr_t surface;
    double x;
    double y;
};

struct PathCase {
    const char* name;
    RunMode mode;
    std::vector<PointerAt> path;  // enters and motions, in order
    // Counts from 0 with the first enter included, so a path of two events that ends on its move
    // has 1 here.
    int endsAt;                   // the index of the event that ends the run; -1: none does
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PathCase.
void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

constexpr std::uintptr_t first = 1;
constexpr std::uintptr_t second = 2;

// The axes are judged apart: 50 and 50 on the diagonal is about 70.7 in a straight line, yet does
// not end the run. Distance counts from the reference, not the last event: 100, 120, 140, 160
// moves by only 20 a time but ends at index 3, 60 from the start.
const PathCase kPaths[] = {
    {"first position alone", RunMode::Saver, {{first, 400, 300}}, -1},
    {"50 along x", RunMode::Saver, {{first, 100, 100}, {first, 150, 100}}, -1},
    {"51 along x", RunMode::Saver, {{first, 100, 100}, {first, 151, 100}}, 1},
    {"50 back along x", RunMode::Saver, {{first, 100, 100}, {first, 50, 100}}, -1},
    {"51 back along x", RunMode::Saver, {{first, 100, 100}, {first, 49, 100}}, 1},
    {"50 along y", RunMode::Saver, {{first, 100, 100}, {first, 100, 150}}, -1},
    {"51 down y", RunMode::Saver, {{first, 100, 100}, {first, 100, 151}}, 1},
    {"50.5 up y", RunMode::Saver, {{first, 100, 100}, {first, 100, 49.5}}, 1},
    {"diagonal 50 and 50", RunMode::Saver, {{first, 100, 100}, {first, 150, 150}}, -1},
    {"many small steps add up from the first position",
     RunMode::Saver,
     {{first, 100, 100}, {first, 120, 100}, {first, 140, 100}, {first, 160, 100}},
     3},
    {"to and fro within the threshold",
     RunMode::Saver,
     {{first, 100, 100}, {first, 140, 130}, {first, 60, 60}, {first, 150, 50}},
     -1},
    {"another surface sets the reference afresh",
     RunMode::Saver,
     {{first, 100, 100}, {second, 900, 900}, {second, 930, 930}},
     -1},
    {"then a move past the threshold on it",
     RunMode::Saver,
     {{first, 100, 100}, {second, 900, 900}, {second, 960, 900}},
     2},
    {"back on the first surface, from its new reference",
     RunMode::Saver,
     {{first, 100, 100}, {second, 5, 5}, {first, 300, 300}, {first, 340, 300}},
     -1},
    {"the window never ends on motion", RunMode::Window, {{first, 0, 0}, {first, 900, 900}}, -1},
    {"nor does the wallpaper", RunMode::Background, {{first, 0, 0}, {first, 900, 900}}, -1},
};

class PointerPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(PointerPaths, EndAtThisEvent)
{
    const PathCase& c = GetParam();
    // Made afresh for each case and kept across its events; one made inside the loop would forget
    // the first position, and no path could end.
    PointerReference reference;
    int endedAt = -1;
    for (std::size_t i = 0; i < c.path.size() && endedAt < 0; ++i) {
        const PointerAt& at = c.path[i];
        if (pointerEndsRun(c.mode, reference, at.surface, at.x, at.y))
            endedAt = static_cast<int>(i);
    }
    EXPECT_EQ(endedAt, c.endsAt);
}

INSTANTIATE_TEST_SUITE_P(Paths, PointerPaths, ::testing::ValuesIn(kPaths));

struct KeyCase {
    RunMode mode;
    std::uint32_t keysym;
    bool ends;
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << "mode " << static_cast<int>(c.mode) << " keysym 0x" << std::hex << c.keysym;
}

constexpr std::uint32_t keysymX = 0x0078;
constexpr std::uint32_t keysymSpace = 0x0020;

// The saver ends even on keysym 0, while the window needs q, Q or Escape and the wallpaper ignores
// Escape too.
const KeyCase kKeys[] = {
    {RunMode::Saver, keysymX, true},
    {RunMode::Saver, 0, true},
    {RunMode::Saver, keysymEscape, true},
    {RunMode::Window, keysymLowerQ, true},
    {RunMode::Window, keysymUpperQ, true},
    {RunMode::Window, keysymEscape, true},
    {RunMode::Window, keysymX, false},
    {RunMode::Window, keysymSpace, false},
    {RunMode::Window, 0, false},
    {RunMode::Background, keysymLowerQ, false},
    {RunMode::Background, keysymEscape, false},
};

class Keys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Keys, EndTheRunOrNot)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(keyEndsRun(c.mode, c.keysym), c.ends);
}

INSTANTIATE_TEST_SUITE_P(Presses, Keys, ::testing::ValuesIn(kKeys));

TEST(InputPolicy, ButtonsAndTouchesEndOnlyTheSaver)
{
    EXPECT_TRUE(pressEndsRun(RunMode::Saver));
    EXPECT_FALSE(pressEndsRun(RunMode::Window));
    EXPECT_FALSE(pressEndsRun(RunMode::Background));
}

}  // namespace
