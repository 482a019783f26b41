// The display mode's options: what the daemon, its settings program and a user may write.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "x11/display_mode_options.h"

namespace {

struct OptionsCase {
    const char* name;
    std::vector<const char*> args;  // after the program's name
    ParseOutcome outcome;
    DrawTarget target;
    std::uint32_t windowId;
    bool mirrors;
};

void PrintTo(const OptionsCase& c, std::ostream* out) { *out << c.name; }

constexpr auto Run = ParseOutcome::Run;
constexpr auto Error = ParseOutcome::Error;
constexpr auto Own = DrawTarget::OwnWindow;
constexpr auto Root = DrawTarget::Root;
constexpr auto Id = DrawTarget::WindowId;

const OptionsCase kOptions[] = {
    {"NoOptionsOwnWindowMirrorsOn", {}, Run, Own, 0, true},
    {"Root", {"-root"}, Run, Root, 0, true},
    {"RootNoMirrorsAsTheDaemonRunsIt", {"-root", "-no-mirrors"}, Run, Root, 0, false},
    {"WindowIdDecimal", {"-window-id", "4194311"}, Run, Id, 4194311, true},
    {"WindowIdHex", {"-window-id", "0x400007"}, Run, Id, 0x400007, true},
    {"WindowIdUpperHex", {"-window-id", "0X40000A"}, Run, Id, 0x40000a, true},
    {"LargestWindowId", {"-window-id", "0xffffffff"}, Run, Id, 0xffffffffu, true},
    {"DoubleDashReadsTheSame", {"--window-id", "17", "--no-mirrors"}, Run, Id, 17, false},
    {"LastTargetWins", {"-window-id", "5", "-root"}, Run, Root, 0, true},
    {"WindowAfterRoot", {"-root", "-window"}, Run, Own, 0, true},
    {"LastMirrorsWins", {"-no-mirrors", "-mirrors"}, Run, Own, 0, true},
    {"DisplayTakesAValue", {"-display", ":5", "-root"}, Run, Root, 0, true},
    {"Help", {"-help"}, ParseOutcome::Help, Own, 0, true},
    {"UnknownOption", {"-fps"}, Error, Own, 0, true},
    {"UnknownAfterGoodOnes", {"-root", "-speed", "3"}, Error, Root, 0, true},
    {"BareArgument", {"root"}, Error, Own, 0, true},
    {"DashAlone", {"-"}, Error, Own, 0, true},
    {"OptionNamesAreWhole", {"-roo"}, Error, Own, 0, true},
    {"WindowIdMissing", {"-window-id"}, Error, Own, 0, true},
    {"WindowIdZero", {"-window-id", "0"}, Error, Own, 0, true},
    {"WindowIdNegative", {"-window-id", "-5"}, Error, Own, 0, true},
    {"WindowIdTrailingText", {"-window-id", "12abc"}, Error, Own, 0, true},
    {"WindowIdHexWithoutDigits", {"-window-id", "0x"}, Error, Own, 0, true},
    {"WindowIdPast32Bits", {"-window-id", "4294967296"}, Error, Own, 0, true},
    {"WindowIdHexPast32Bits", {"-window-id", "0x100000000"}, Error, Own, 0, true},
    {"WindowIdEmpty", {"-window-id", ""}, Error, Own, 0, true},
    {"GeometryMissing", {"-geometry"}, Error, Own, 0, true},
    {"GeometryNotOne", {"-geometry", "big"}, Error, Own, 0, true},
};

class DisplayModeOptionsTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(DisplayModeOptionsTest, Parses)
{
    const OptionsCase& c = GetParam();
    std::vector<const char*> argv{"prismora"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const ParsedOptions parsed =
        parseDisplayModeOptions(static_cast<int>(argv.size()), argv.data());
    ASSERT_EQ(parsed.outcome, c.outcome) << parsed.error;
    if (c.outcome == ParseOutcome::Error) {
        EXPECT_FALSE(parsed.error.empty());
        return;
    }
    EXPECT_TRUE(parsed.error.empty());
    EXPECT_EQ(parsed.options.target, c.target);
    if (c.target == DrawTarget::WindowId) {
        EXPECT_EQ(parsed.options.windowId, c.windowId);
    }
    EXPECT_EQ(parsed.options.mirrors, c.mirrors);
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayModeOptionsTest, testing::ValuesIn(kOptions),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(DisplayModeOptions, ErrorNamesTheOption)
{
    const char* argv[] = {"prismora", "-root", "-fps"};
    const ParsedOptions parsed = parseDisplayModeOptions(3, argv);
    ASSERT_EQ(parsed.outcome, ParseOutcome::Error);
    EXPECT_NE(parsed.error.find("-fps"), std::string::npos) << parsed.error;
}

TEST(DisplayModeOptions, DisplayNameKept)
{
    const char* argv[] = {"prismora", "-display", "host:1.0"};
    EXPECT_EQ(parseDisplayModeOptions(3, argv).options.display, "host:1.0");
}

struct GeometryCase {
    const char* name;
    const char* text;
    bool ok;
    WindowGeometry expected;
};

void PrintTo(const GeometryCase& c, std::ostream* out) { *out << c.name; }

// hasSize, width, height, hasPosition, x, y, xFromRight, yFromBottom
const GeometryCase kGeometry[] = {
    {"SizeAndPosition", "640x360+10+20", true, {true, 640, 360, true, 10, 20, false, false}},
    {"SizeOnly", "800x600", true, {true, 800, 600, false, 0, 0, false, false}},
    {"PositionOnly", "+0+0", true, {false, 0, 0, true, 0, 0, false, false}},
    {"FromFarEdges", "=320X200-5-0", true, {true, 320, 200, true, 5, 0, true, true}},
    {"MixedEdges", "100x100-5+7", true, {true, 100, 100, true, 5, 7, true, false}},
    {"LargestSize", "32767x32767", true, {true, 32767, 32767, false, 0, 0, false, false}},
    {"Empty", "", false, {}},
    {"EqualsAlone", "=", false, {}},
    {"WidthOnly", "640", false, {}},
    {"HeightMissing", "640x", false, {}},
    {"ZeroWidth", "0x100", false, {}},
    {"ZeroHeight", "100x0", false, {}},
    {"SizePast16Bits", "32768x10", false, {}},
    {"OneOffsetOnly", "640x360+10", false, {}},
    {"OffsetWithoutDigits", "640x360+-1", false, {}},
    {"TrailingText", "640x360+1+1px", false, {}},
    {"Spaces", "640 x 360", false, {}},
};

class GeometryTest : public testing::TestWithParam<GeometryCase> {};

TEST_P(GeometryTest, Parses)
{
    const GeometryCase& c = GetParam();
    WindowGeometry geometry;
    geometry.width = -1;  // left as it was on failure
    ASSERT_EQ(parseGeometry(c.text, geometry), c.ok);
    if (!c.ok) {
        EXPECT_EQ(geometry.width, -1);
        return;
    }
    const WindowGeometry& e = c.expected;
    EXPECT_EQ(geometry.hasSize, e.hasSize);
    EXPECT_EQ(geometry.hasPosition, e.hasPosition);
    if (e.hasSize) {
        EXPECT_EQ(geometry.width, e.width);
        EXPECT_EQ(geometry.height, e.height);
    }
    if (e.hasPosition) {
        EXPECT_EQ(geometry.x, e.x);
        EXPECT_EQ(geometry.y, e.y);
        EXPECT_EQ(geometry.xFromRight, e.xFromRight);
        EXPECT_EQ(geometry.yFromBottom, e.yFromBottom);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GeometryTest, testing::ValuesIn(kGeometry),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(DisplayModeOptions, GeometryOptionReachesTheOptions)
{
    const char* argv[] = {"prismora", "-geometry", "400x300+10+20"};
    const WindowGeometry g = parseDisplayModeOptions(3, argv).options.geometry;
    EXPECT_TRUE(g.hasSize && g.hasPosition);
    EXPECT_EQ(g.width, 400);
    EXPECT_EQ(g.y, 20);
}

}  // namespace
