// Which output shows the saver's show, and which get the wallpaper, as outputs come and go.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "wayland/output_choice.h"

namespace {

// Gives chooseShowOutput a list of outputs, a wanted name and the current output's id, and checks
// the list index it returns. The rows fix an order of preference: the output with the wanted name,
// then the current one if still listed, then the first, with noOutput for an empty list. The other
// tests cover the wallpaper's choice and the name helpers.
struct ShowCase {
    const char* name;
    std::vector<OutputEntry> outputs;
    const char* wanted;
    bool hasCurrent;
    std::uint32_t currentId;
    int chosen;
};

void PrintTo(const ShowCase& c, std::ostream* out) { *out << c.name; }

// Has to be defined before kShows, which copies it while the file's globals are initialised in
// order of definition.
const std::vector<OutputEntry> two = {{30, "HEADLESS-1"}, {31, "HEADLESS-2"}};

// The current output is matched by id and the wanted one by name: when HEADLESS-1 returns as id 33
// instead of 30, it still wins over current id 31, giving index 1.
const ShowCase kShows[] = {
    {"no output", {}, "", false, 0, noOutput},
    {"no output, one named", {}, "HEADLESS-1", true, 30, noOutput},
    {"the first by default", two, "", false, 0, 0},
    {"the named one", two, "HEADLESS-2", false, 0, 1},
    {"a name no output has: the first", two, "DP-9", false, 0, 0},
    {"the current one stays where none is named", two, "", true, 31, 1},
    {"the named one wins over the current", two, "HEADLESS-1", true, 31, 0},
    {"the current one gone: the first", {{31, "HEADLESS-2"}, {32, "HEADLESS-3"}}, "", true, 30, 0},
    {"the named one back: the show follows",
     {{31, "HEADLESS-2"}, {33, "HEADLESS-1"}},
     "HEADLESS-1",
     true,
     31,
     1},
    {"a new output plugged in: the show stays",
     {{30, "HEADLESS-1"}, {31, "HEADLESS-2"}, {34, "HEADLESS-4"}},
     "",
     true,
     31,
     1},
    {"an output not yet named is no match", {{30, ""}, {31, "HEADLESS-2"}}, "", false, 0, 0},
};

class ShowOutputs : public ::testing::TestWithParam<ShowCase> {};

TEST_P(ShowOutputs, ChooseThisOne)
{
    const ShowCase& c = GetParam();
    EXPECT_EQ(chooseShowOutput(c.outputs, c.wanted, c.hasCurrent, c.currentId), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(Outputs, ShowOutputs, ::testing::ValuesIn(kShows));

TEST(OutputChoice, WallpaperOnEveryOutputOrTheNamedOne)
{
    EXPECT_TRUE(wallpaperOnOutput("HEADLESS-1", ""));
    EXPECT_TRUE(wallpaperOnOutput("", ""));
    EXPECT_TRUE(wallpaperOnOutput("HEADLESS-2", "HEADLESS-2"));
    EXPECT_FALSE(wallpaperOnOutput("HEADLESS-1", "HEADLESS-2"));
    EXPECT_FALSE(wallpaperOnOutput("", "HEADLESS-2"));
}

TEST(OutputChoice, NamesForTheMessage)
{
    EXPECT_TRUE(hasOutputNamed(two, "HEADLESS-2"));
    // Names are compared with case.
    EXPECT_FALSE(hasOutputNamed(two, "headless-2"));
    EXPECT_EQ(outputNames(two), "HEADLESS-1, HEADLESS-2");
    EXPECT_EQ(outputNames({{5, ""}}), "(unnamed)");
    EXPECT_EQ(outputNames({}), "none");
}

}  // namespace
