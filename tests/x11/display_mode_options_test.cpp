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
    {"UnknownOption", {"-speed"}, Error, Own, 0, true},
    {"TheDaemonsCommonSetWithTwoDashes",
     {"--display", ":1", "--visual", "best", "--window", "--root", "--window-id", "9", "--delay",
      "20000", "--fps", "--install", "--sync"},
     Run,
     Id,
     9,
     true},
    {"AGlModesLineCopied", {"-root", "-fps", "-delay", "20000"}, Run, Root, 0, true},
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
    {"ShortHelp", {"-h"}, ParseOutcome::Help, Own, 0, true},
    {"HelpWithTwoDashes", {"--help"}, ParseOutcome::Help, Own, 0, true},
    {"HelpBeforeAWrongOptionWins", {"-help", "-speed"}, ParseOutcome::Help, Own, 0, true},
    {"WrongOptionBeforeHelpWins", {"-speed", "-help"}, Error, Own, 0, true},
    {"NoFormOfAFlagWithoutOne", {"-no-fps"}, Error, Own, 0, true},
    {"NoFormWithoutItsDash", {"-nomirrors"}, Error, Own, 0, true},
    {"TwoDashesAlone", {"--"}, Error, Own, 0, true},
    {"ThreeDashes", {"---root"}, Error, Own, 0, true},
    {"WindowIdLeadingZeros", {"-window-id", "0007"}, Run, Id, 7, true},
    {"WindowIdHexLeadingZeros", {"-window-id", "0x0000ff"}, Run, Id, 0xff, true},
    {"WindowIdPlusSign", {"-window-id", "+5"}, Error, Own, 0, true},
    {"WindowIdLeadingSpace", {"-window-id", " 5"}, Error, Own, 0, true},
    {"WindowIdHexSigned", {"-window-id", "0x-5"}, Error, Own, 0, true},
    {"WindowIdTwoPrefixes", {"-window-id", "0x0x5"}, Error, Own, 0, true},
    {"WindowIdFarPastAnyType",
     {"-window-id", "123456789012345678901234567890"},
     Error,
     Own,
     0,
     true},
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
    const char* argv[] = {"prismora", "-root", "-frame-rate"};
    const ParsedOptions parsed = parseDisplayModeOptions(3, argv);
    ASSERT_EQ(parsed.outcome, ParseOutcome::Error);
    EXPECT_EQ(parsed.error, "unknown option \"-frame-rate\"");
}

TEST(DisplayModeOptions, DisplayNameKept)
{
    const char* argv[] = {"prismora", "-display", "host:1.0"};
    EXPECT_EQ(parseDisplayModeOptions(3, argv).options.display, "host:1.0");
}

// The settings beside the target: the frame rate shown, the pause, the visual, the
// colormap, synchronous X, and which of them the command line set (resources then leave
// those alone).
struct SettingsCase {
    const char* name;
    std::vector<const char*> args;
    ParseOutcome outcome;
    bool fps;
    long delay;
    VisualKind visualKind;
    VisualClass visualClass;
    std::uint32_t visualId;
    bool install;
    bool sync;
    unsigned setOnCommandLine;
};

void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }

constexpr auto Best = VisualKind::Best;
constexpr auto ByClass = VisualKind::Class;
constexpr auto ById = VisualKind::Id;
constexpr auto True = VisualClass::TrueColorClass;

const SettingsCase kSettings[] = {
    {"Defaults", {}, Run, false, 10000, Best, True, 0, false, false, 0},
    {"Fps", {"-fps"}, Run, true, 10000, Best, True, 0, false, false, FrameRateSetting},
    {"Delay", {"-delay", "40000"}, Run, false, 40000, Best, True, 0, false, false, DelaySetting},
    {"DelayZero", {"--delay", "0"}, Run, false, 0, Best, True, 0, false, false, DelaySetting},
    {"DelayLargest",
     {"-delay", "60000000"},
     Run,
     false,
     60000000,
     Best,
     True,
     0,
     false,
     false,
     DelaySetting},
    {"DelayPastAMinute", {"-delay", "60000001"}, Error, false, 0, Best, True, 0, false, false, 0},
    {"DelayNegative", {"-delay", "-1"}, Error, false, 0, Best, True, 0, false, false, 0},
    {"DelayNotANumber", {"-delay", "10ms"}, Error, false, 0, Best, True, 0, false, false, 0},
    {"DelayEmpty", {"-delay", ""}, Error, false, 0, Best, True, 0, false, false, 0},
    {"DelayMissing", {"-delay"}, Error, false, 0, Best, True, 0, false, false, 0},
    {"DelayLeadingZeros",
     {"-delay", "0000040000"},
     Run,
     false,
     40000,
     Best,
     True,
     0,
     false,
     false,
     DelaySetting},
    {"DelayPlusSign", {"-delay", "+5"}, Error, false, 0, Best, True, 0, false, false, 0},
    {"DelayInHex", {"-delay", "0x10"}, Error, false, 0, Best, True, 0, false, false, 0},
    {"DelayFarPastAnyType",
     {"-delay", "99999999999999999999999"},
     Error,
     false,
     0,
     Best,
     True,
     0,
     false,
     false,
     0},
    {"VisualBest",
     {"-visual", "best"},
     Run,
     false,
     10000,
     Best,
     True,
     0,
     false,
     false,
     VisualSetting},
    {"VisualDefault",
     {"-visual", "Default"},
     Run,
     false,
     10000,
     VisualKind::Default,
     True,
     0,
     false,
     false,
     VisualSetting},
    {"VisualClassAnyCase",
     {"-visual", "directcolor"},
     Run,
     false,
     10000,
     ByClass,
     VisualClass::DirectColorClass,
     0,
     false,
     false,
     VisualSetting},
    {"VisualClassAsWritten",
     {"-visual", "PseudoColor"},
     Run,
     false,
     10000,
     ByClass,
     VisualClass::PseudoColorClass,
     0,
     false,
     false,
     VisualSetting},
    {"VisualIdHex",
     {"-visual", "0x21"},
     Run,
     false,
     10000,
     ById,
     True,
     0x21,
     false,
     false,
     VisualSetting},
    {"VisualIdDecimal",
     {"-visual", "907"},
     Run,
     false,
     10000,
     ById,
     True,
     907,
     false,
     false,
     VisualSetting},
    {"VisualUnknown", {"-visual", "color"}, Error, false, 0, Best, True, 0, false, false, 0},
    {"VisualMissing", {"-visual"}, Error, false, 0, Best, True, 0, false, false, 0},
    {"VisualIdPast32Bits",
     {"-visual", "0x100000000"},
     Error,
     false,
     0,
     Best,
     True,
     0,
     false,
     false,
     0},
    {"InstallAndSync",
     {"-install", "-sync"},
     Run,
     false,
     10000,
     Best,
     True,
     0,
     true,
     true,
     InstallSetting},
    {"MirrorsSetOnTheCommandLine",
     {"-no-mirrors", "-fps"},
     Run,
     true,
     10000,
     Best,
     True,
     0,
     false,
     false,
     MirrorsSetting | FrameRateSetting},
};

class DisplayModeSettingsTest : public testing::TestWithParam<SettingsCase> {};

TEST_P(DisplayModeSettingsTest, Parses)
{
    const SettingsCase& c = GetParam();
    std::vector<const char*> argv{"prismora"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const ParsedOptions parsed =
        parseDisplayModeOptions(static_cast<int>(argv.size()), argv.data());
    ASSERT_EQ(parsed.outcome, c.outcome) << parsed.error;
    if (c.outcome == ParseOutcome::Error) {
        EXPECT_NE(parsed.error.find(c.args[0]), std::string::npos) << parsed.error;
        return;
    }
    const DisplayModeOptions& o = parsed.options;
    EXPECT_EQ(o.showFrameRate, c.fps);
    EXPECT_EQ(o.delayMicroseconds, c.delay);
    EXPECT_EQ(o.visual.kind, c.visualKind);
    if (c.visualKind == ByClass) {
        EXPECT_EQ(o.visual.visualClass, c.visualClass);
    }
    if (c.visualKind == ById) {
        EXPECT_EQ(o.visual.id, c.visualId);
    }
    EXPECT_EQ(o.installColormap, c.install);
    EXPECT_EQ(o.synchronous, c.sync);
    EXPECT_EQ(parsed.setOnCommandLine, c.setOnCommandLine);
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayModeSettingsTest, testing::ValuesIn(kSettings),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(DisplayModeOptions, BadValueNamesWhatIsWanted)
{
    const char* argv[] = {"prismora", "--delay", "fast"};
    EXPECT_EQ(parseDisplayModeOptions(3, argv).error,
              "--delay takes microseconds from 0 to 60000000, not \"fast\"");
}

// What each kind of fault on the command line says, word for word.
struct MessageCase {
    const char* name;
    std::vector<const char*> args;
    const char* error;
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

const MessageCase kMessages[] = {
    {"BareArgument", {"-root", "root"}, "unexpected argument \"root\""},
    {"Unknown", {"--speed", "3"}, "unknown option \"--speed\""},
    {"NoFormOfAFlagWithoutOne", {"-no-fps"}, "unknown option \"-no-fps\""},
    {"ValueMissing", {"-root", "--geometry"}, "--geometry needs a value"},
    {"WindowId", {"--window-id", "0x"}, "not a window id: \"0x\""},
    {"Geometry", {"-geometry", "big"}, "not a geometry (WxH+X+Y): \"big\""},
    {"Visual",
     {"-visual", "colour"},
     "-visual takes best, default, a visual class name or a visual id, not \"colour\""},
    {"FirstFaultCounts",
     {"-delay", "-1", "-speed"},
     "-delay takes microseconds from 0 to 60000000, not \"-1\""},
};

class DisplayModeMessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(DisplayModeMessageTest, Says)
{
    const MessageCase& c = GetParam();
    std::vector<const char*> argv{"prismora"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const ParsedOptions parsed =
        parseDisplayModeOptions(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(parsed.outcome, ParseOutcome::Error);
    EXPECT_EQ(parsed.error, c.error);
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayModeMessageTest, testing::ValuesIn(kMessages),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The text -help prints and a wrong option comes with, word for word: the options' rows
// make it, wrapped to its width.
TEST(DisplayModeOptions, UsageText)
{
    EXPECT_EQ(
        displayModeUsage(),
        "usage: prismora [-root | -window | -window-id ID] [-geometry WxH+X+Y] [-display NAME]\n"
        "                [-mirrors | -no-mirrors] [-fps] [-delay USEC] [-visual VISUAL]\n"
        "                [-install] [-sync] [-help]\n"
        "  -root           draw on the window named by $XSCREENSAVER_WINDOW, else on the root\n"
        "                  window (how the XScreenSaver daemon runs it)\n"
        "  -window         draw in a window of its own (the default); q, Escape or the close\n"
        "                  button end it\n"
        "  -window-id ID   draw in the existing window ID (decimal or 0x hex)\n"
        "  -geometry G     size and place of its own window, as WxH+X+Y\n"
        "  -display NAME   the X display to use (default $DISPLAY)\n"
        "  -mirrors        the full kaleidoscope (the default)\n"
        "  -no-mirrors     one wedge, unclipped, outlined in red\n"
        "  -fps            show the frame rate in the lower left corner\n"
        "  -delay USEC     pause after each frame, in microseconds (default 10000)\n"
        "  -visual VISUAL  visual of a window it makes: best (the default), default, a class\n"
        "                  name such as TrueColor, or a visual id\n"
        "  -install        install the colormap of a window it makes\n"
        "  -sync           make every X call synchronous (for debugging)\n"
        "  -help           print this text and end\n"
        "Every option may also be written with two dashes.\n");
}

// Resources as the X resource database gives them: each setting by its own rules; a value
// that is wrong is reported and leaves the setting as it was.
struct ResourceCase {
    const char* name;
    ResourceSetting setting;
    const char* value;
    bool taken;
};

void PrintTo(const ResourceCase& c, std::ostream* out) { *out << c.name; }

const ResourceCase kResources[] = {
    {"MirrorsFalse", MirrorsSetting, "false", true},
    {"MirrorsOffAnyCase", MirrorsSetting, "Off", true},
    {"MirrorsNo", MirrorsSetting, "no", true},
    {"MirrorsZero", MirrorsSetting, "0", true},
    {"MirrorsGarbage", MirrorsSetting, "maybe", false},
    {"DelayNumber", DelaySetting, "25000", true},
    {"DelayWithSpace", DelaySetting, "25000 ", false},
    {"FpsTrue", FrameRateSetting, "True", true},
    {"FpsYes", FrameRateSetting, "yes", true},
    {"FpsEmpty", FrameRateSetting, "", false},
    {"VisualClass", VisualSetting, "TrueColor", true},
    {"VisualGarbage", VisualSetting, "0xzz", false},
    {"InstallOn", InstallSetting, "on", true},
    {"InstallOne", InstallSetting, "1", true},
    {"DelayLeadingZeros", DelaySetting, "0025000", true},
    {"DelaySigned", DelaySetting, "+25000", false},
    {"VisualIdDecimal", VisualSetting, "33", true},
};

class ResourceTest : public testing::TestWithParam<ResourceCase> {};

TEST_P(ResourceTest, Applies)
{
    const ResourceCase& c = GetParam();
    DisplayModeOptions options;
    const std::string error = applyResource(options, c.setting, c.value);
    const DisplayModeOptions defaults;
    EXPECT_EQ(error.empty(), c.taken) << error;
    const bool changed = options.mirrors != defaults.mirrors ||
                         options.delayMicroseconds != defaults.delayMicroseconds ||
                         options.showFrameRate != defaults.showFrameRate ||
                         options.visual.kind != defaults.visual.kind ||
                         options.installColormap != defaults.installColormap;
    EXPECT_EQ(changed, c.taken);
    if (!c.taken) {
        EXPECT_NE(error.find(std::string("\"") + c.value + "\""), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ResourceTest, testing::ValuesIn(kResources),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(DisplayModeOptions, EveryResourceSettingHasOneName)
{
    unsigned seen = 0;
    for (const ResourceName& r : resourceNames) {
        EXPECT_EQ(seen & r.setting, 0u) << r.name;
        seen |= r.setting;
    }
    EXPECT_EQ(seen,
              MirrorsSetting | DelaySetting | FrameRateSetting | VisualSetting | InstallSetting);
}

// The resources are named as the options that set the same things, and looked up in this
// order (so two wrong values are reported in it).
TEST(DisplayModeOptions, ResourceNamesInLookupOrder)
{
    std::vector<std::string> names;
    for (const ResourceName& r : resourceNames)
        names.emplace_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"mirrors", "delay", "fps", "visual", "install"}));
}

// What a wrong resource value says, word for word; a setting no resource has is refused.
TEST(DisplayModeOptions, ResourceMessages)
{
    DisplayModeOptions options;
    EXPECT_EQ(applyResource(options, MirrorsSetting, "maybe"), "not true or false: \"maybe\"");
    EXPECT_EQ(applyResource(options, DelaySetting, "soon"),
              "not microseconds from 0 to 60000000: \"soon\"");
    EXPECT_EQ(applyResource(options, VisualSetting, "0xzz"),
              "not best, default, a visual class name or a visual id: \"0xzz\"");
    EXPECT_EQ(applyResource(options, static_cast<ResourceSetting>(0), "1"), "not a setting: \"1\"");
    EXPECT_EQ(
        applyResource(options, static_cast<ResourceSetting>(MirrorsSetting | DelaySetting), "1"),
        "not a setting: \"1\"");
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
    {"LeadingZeros", "0640x0360+010+020", true, {true, 640, 360, true, 10, 20, false, false}},
    {"LargestOffsets", "-32767-32767", true, {false, 0, 0, true, 32767, 32767, true, true}},
    {"OffsetPast16Bits", "+32768+0", false, {}},
    {"SizeFarPastAnyType", "99999999999999999999x1", false, {}},
    {"SignedSize", "+640x360", false, {}},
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
