// The display mode's options: what the daemon, its settings program and a user may write.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "x11/display_mode_options.h"

namespace {

// The target, the window id and mirrors, and how many warnings the command line gives: none
// for every option the daemon's GL display modes take, one for each thing left out.
struct OptionsCase {
    // Doubles as the last part of the test's name, so it must be unique in its table and hold just
    // letters, digits and underscores; googletest rejects other names when it registers the suite.
    const char* name;
    std::vector<const char*> args;  // after the program's name
    ParseOutcome outcome;
    DrawTarget target;
    // Compared just in rows whose target is WindowId. The other rows write 0 as a filler, which
    // says nothing of what the parser leaves in the field.
    std::uint32_t windowId;
    bool mirrors;
    // A count and not the texts: the wording has its own table, kMessages. One fault must give one
    // warning, so a value that belongs to an unknown option may not be counted again as a bare
    // argument.
    std::size_t warnings;
};

// googletest finds this by argument-dependent lookup and uses it when it prints the parameter.
// Without it the struct, which has no stream operator here, would show up as raw bytes.
void PrintTo(const OptionsCase& c, std::ostream* out) { *out << c.name; }

// Short names for the columns of kOptions, so that most rows fit on one line.
constexpr auto Run = ParseOutcome::Run;
constexpr auto Help = ParseOutcome::Help;
constexpr auto Own = DrawTarget::OwnWindow;
constexpr auto Root = DrawTarget::Root;
constexpr auto Id = DrawTarget::WindowId;

// A dash does not settle whether a word is an option or a value. In "-speed -3 -root" the -3 goes
// with -speed while -root is read as itself, so there is one warning and the target is Root. The
// same holds for a known option: "-window-id -5" gives one warning for a bad value, while
// "-window-id -root" gives one for a missing value and still sets Root. EveryFaultOnce counts to
// five: root, -speed with 3, -delay with -1, -window-id with its value missing, and -geometry with
// big.
const OptionsCase kOptions[] = {
    {"NoOptionsOwnWindowMirrorsOn", {}, Run, Own, 0, true, 0},
    {"Root", {"-root"}, Run, Root, 0, true, 0},
    {"RootNoMirrorsAsTheDaemonRunsIt", {"-root", "-no-mirrors"}, Run, Root, 0, false, 0},
    {"WindowIdDecimal", {"-window-id", "4194311"}, Run, Id, 4194311, true, 0},
    {"WindowIdHex", {"-window-id", "0x400007"}, Run, Id, 0x400007, true, 0},
    {"WindowIdUpperHex", {"-window-id", "0X40000A"}, Run, Id, 0x40000a, true, 0},
    {"LargestWindowId", {"-window-id", "0xffffffff"}, Run, Id, 0xffffffffu, true, 0},
    {"DoubleDashReadsTheSame", {"--window-id", "17", "--no-mirrors"}, Run, Id, 17, false, 0},
    {"LastTargetWins", {"-window-id", "5", "-root"}, Run, Root, 0, true, 0},
    {"WindowAfterRoot", {"-root", "-window"}, Run, Own, 0, true, 0},
    {"LastMirrorsWins", {"-no-mirrors", "-mirrors"}, Run, Own, 0, true, 0},
    {"DisplayTakesAValue", {"-display", ":5", "-root"}, Run, Root, 0, true, 0},
    {"Help", {"-help"}, Help, Own, 0, true, 0},
    {"ShortHelp", {"-h"}, Help, Own, 0, true, 0},
    {"HelpWithTwoDashes", {"--help"}, Help, Own, 0, true, 0},
    {"WindowIdLeadingZeros", {"-window-id", "0007"}, Run, Id, 7, true, 0},
    {"WindowIdHexLeadingZeros", {"-window-id", "0x0000ff"}, Run, Id, 0xff, true, 0},
    // Every option the daemon's GL display modes take, as a programs line or the settings
    // program may write them: those that mean nothing here are taken without a word.
    {"TheDaemonsGlOptions",
     {"-root", "-mono", "-install",    "-noinstall", "-visual",     "GL",      "-delay",
      "20000", "-fps",  "-no-fps",     "-pair",      "-geometry",   "300x200", "-display",
      ":0",    "-sync", "-background", "black",      "-foreground", "white",   "-bg",
      "#000",  "-fg",   "red",         "-window",    "-window-id",  "9"},
     Run,
     Id,
     9,
     true,
     0},
    {"TheDaemonsGlOptionsWithTwoDashes",
     {"--display",    ":1",          "--visual",     "best",        "--window",     "--root",
      "--window-id",  "9",           "--delay",      "20000",       "--fps",        "--no-fps",
      "--install",    "--noinstall", "--no-install", "--sync",      "--mono",       "--pair",
      "--bg",         "gray",        "--fg",         "white",       "--background", "red",
      "--foreground", "blue",        "--geometry",   "=640x360+0+0"},
     Run,
     Id,
     9,
     true,
     0},
    {"AGlModesLineCopied", {"-root", "-fps", "-delay", "20000"}, Run, Root, 0, true, 0},
    // What it does not know: a warning each, and the rest is read as if it were not there.
    {"UnknownOption", {"-speed"}, Run, Own, 0, true, 1},
    {"UnknownTakesTheValueAfterIt",
     {"-root", "-speed", "3", "-no-mirrors"},
     Run,
     Root,
     0,
     false,
     1},
    {"UnknownTakesANegativeValue", {"-speed", "-3", "-root"}, Run, Root, 0, true, 1},
    {"UnknownLeavesTheNextOptionAlone", {"-speed", "-root"}, Run, Root, 0, true, 1},
    {"TheModesOwnOptionsAreUnknownHere",
     {"-root", "-count", "5", "-cycles", "20", "-size", "-1", "-ncolors", "64", "-wireframe"},
     Run,
     Root,
     0,
     true,
     5},
    {"BareArgument", {"root"}, Run, Own, 0, true, 1},
    {"DashAlone", {"-"}, Run, Own, 0, true, 1},
    {"OptionNamesAreWhole", {"-roo"}, Run, Own, 0, true, 1},
    {"NoFormOfAFlagWithoutOne", {"-no-root"}, Run, Own, 0, true, 1},
    {"NoFormWithoutItsDash", {"-nomirrors"}, Run, Own, 0, true, 1},
    {"TwoDashesAlone", {"--"}, Run, Own, 0, true, 1},
    {"ThreeDashes", {"---root"}, Run, Own, 0, true, 1},
    {"HelpBeforeAWrongOption", {"-help", "-speed"}, Help, Own, 0, true, 1},
    {"HelpAfterAWrongOption", {"-speed", "-help"}, Help, Own, 0, true, 1},
    {"WindowIdMissing", {"-window-id"}, Run, Own, 0, true, 1},
    {"WindowIdZero", {"-window-id", "0"}, Run, Own, 0, true, 1},
    {"WindowIdNegative", {"-window-id", "-5"}, Run, Own, 0, true, 1},
    {"WindowIdTrailingText", {"-window-id", "12abc"}, Run, Own, 0, true, 1},
    {"WindowIdHexWithoutDigits", {"-window-id", "0x"}, Run, Own, 0, true, 1},
    {"WindowIdPast32Bits", {"-window-id", "4294967296"}, Run, Own, 0, true, 1},
    {"WindowIdHexPast32Bits", {"-window-id", "0x100000000"}, Run, Own, 0, true, 1},
    {"WindowIdEmpty", {"-window-id", ""}, Run, Own, 0, true, 1},
    {"WindowIdPlusSign", {"-window-id", "+5"}, Run, Own, 0, true, 1},
    {"WindowIdLeadingSpace", {"-window-id", " 5"}, Run, Own, 0, true, 1},
    {"WindowIdHexSigned", {"-window-id", "0x-5"}, Run, Own, 0, true, 1},
    {"WindowIdTwoPrefixes", {"-window-id", "0x0x5"}, Run, Own, 0, true, 1},
    {"WindowIdFarPastAnyType",
     {"-window-id", "123456789012345678901234567890"},
     Run,
     Own,
     0,
     true,
     1},
    {"ABadWindowIdLeavesTheTargetAsItWas", {"-root", "-window-id", "12abc"}, Run, Root, 0, true, 1},
    {"AnOptionWhereTheValueShouldBe", {"-window-id", "-root"}, Run, Root, 0, true, 1},
    {"GeometryMissing", {"-geometry"}, Run, Own, 0, true, 1},
    {"GeometryNotOne", {"-geometry", "big"}, Run, Own, 0, true, 1},
    {"EveryFaultOnce",
     {"root", "-speed", "3", "-delay", "-1", "-window-id", "-geometry", "big", "-no-mirrors"},
     Run,
     Own,
     0,
     false,
     5},
};

// Empty, since the tests need no set-up. It is a type of its own because googletest binds a
// parameter type and a table to the fixture's name; TEST_P and INSTANTIATE_TEST_SUITE_P below must
// both use that name.
class DisplayModeOptionsTest : public testing::TestWithParam<OptionsCase> {};

// Turns a row's args into the argc and argv of a real command line. The pointers go to string
// literals, which last as long as the program, so the result may outlive the local vector.
ParsedOptions parse(const std::vector<const char*>& args)
{
    // The parser starts after the program's name. Without this first element it would skip the
    // row's first option: {"-root"} would read as no options at all.
    std::vector<const char*> argv{"prismora"};
    argv.insert(argv.end(), args.begin(), args.end());
    // The size counts the program's name, so a row with two args passes 3. No null pointer follows
    // the last argument here, unlike in main, so the parser has to stop by the count.
    return parseDisplayModeOptions(static_cast<int>(argv.size()), argv.data());
}

// Puts the warnings under each other for a failure message, so that a wrong count also shows which
// warnings were given. An empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

// Runs once for each row of kOptions. The checks are EXPECT and not ASSERT, as none depends on an
// earlier one, so a failing row reports all its differences at once.
TEST_P(DisplayModeOptionsTest, Parses)
{
    const OptionsCase& c = GetParam();
    const ParsedOptions parsed = parse(c.args);
    // The Help rows with a wrong option expect both Help and one warning, whichever comes first on
    // the line: asking for help does not stop the reading, and a fault does not cancel the help.
    EXPECT_EQ(parsed.outcome, c.outcome);
    EXPECT_EQ(parsed.warnings.size(), c.warnings) << joined(parsed.warnings);
    EXPECT_EQ(parsed.options.target, c.target);
    // The id has a meaning just for this target. In LastTargetWins, "-window-id 5 -root" ends with
    // Root, and the row makes no demand on whether the 5 is still stored.
    if (c.target == DrawTarget::WindowId) {
        EXPECT_EQ(parsed.options.windowId, c.windowId);
    }
    EXPECT_EQ(parsed.options.mirrors, c.mirrors);
}

// The last argument names each test after its row instead of its index, as in
// Table/DisplayModeOptionsTest.Parses/Root, so a filter for one case stays right when rows are
// added or moved. The prefix Table can be used again below because the fixtures differ.
INSTANTIATE_TEST_SUITE_P(Table, DisplayModeOptionsTest, testing::ValuesIn(kOptions),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(DisplayModeOptions, DisplayNameKept)
{
    // The 3 passed below is the length of this array; the two must change together.
    const char* argv[] = {"prismora", "-display", "host:1.0"};
    EXPECT_EQ(parseDisplayModeOptions(3, argv).options.display, "host:1.0");
}

// The settings beside the target: the frame rate shown, the pause, the visual, the
// colormap, synchronous X, and which of them the command line set (resources then leave
// those alone). A wrong value is warned of and left out: the setting keeps its default, or
// what an earlier option gave it, and counts as not set.
struct SettingsCase {
    const char* name;
    std::vector<const char*> args;
    // A bool is enough because no row here holds more than one fault; the test turns it into an
    // expected count of 1 or 0.
    bool warned;
    bool fps;
    // In microseconds. Rows that do not set it, or set it wrongly from the start, expect the
    // default of 10000.
    long delay;
    VisualKind visualKind;
    // Compared just when visualKind is ByClass; elsewhere the rows write True as a filler.
    VisualClass visualClass;
    // Compared just when visualKind is ById; elsewhere the rows write 0.
    std::uint32_t visualId;
    bool install;
    bool sync;
    // The exact set of ResourceSetting bits, joined with |. It tells a setting given its default
    // value from one not given at all: "-install -noinstall" leaves install false, as by default,
    // but must have InstallSetting set.
    unsigned setOnCommandLine;
};

void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }

constexpr auto Best = VisualKind::Best;
constexpr auto ByClass = VisualKind::Class;
constexpr auto ById = VisualKind::Id;
// Xlib.h defines a macro with this name. Including that header above this line would replace the
// name with a number and the declaration would no longer compile.
constexpr auto True = VisualClass::TrueColorClass;
// Names for the warned column, which would otherwise be one more bare bool beside fps, install and
// sync.
constexpr bool Warned = true;
constexpr bool Taken = false;

// The limits are tested from both sides: a delay of 60000000 is taken and 60000001 is not. In
// AWrongDelayAfterAGoodOne the first -delay stores 40000 and sets DelaySetting, and the wrong
// "soon" then undoes neither. InstallAndSync expects InstallSetting alone, since -sync has no bit.
// In NoEffectOptionsSetNothing the empty text after -background counts as its value; were it taken
// as missing, there would be a warning.
const SettingsCase kSettings[] = {
    {"Defaults", {}, Taken, false, 10000, Best, True, 0, false, false, 0},
    {"Fps", {"-fps"}, Taken, true, 10000, Best, True, 0, false, false, FrameRateSetting},
    {"NoFpsAfterFps",
     {"-fps", "--no-fps"},
     Taken,
     false,
     10000,
     Best,
     True,
     0,
     false,
     false,
     FrameRateSetting},
    {"Delay", {"-delay", "40000"}, Taken, false, 40000, Best, True, 0, false, false, DelaySetting},
    {"DelayZero", {"--delay", "0"}, Taken, false, 0, Best, True, 0, false, false, DelaySetting},
    {"DelayLargest",
     {"-delay", "60000000"},
     Taken,
     false,
     60000000,
     Best,
     True,
     0,
     false,
     false,
     DelaySetting},
    {"DelayPastAMinute",
     {"-delay", "60000001"},
     Warned,
     false,
     10000,
     Best,
     True,
     0,
     false,
     false,
     0},
    {"DelayNegative", {"-delay", "-1"}, Warned, false, 10000, Best, True, 0, false, false, 0},
    {"DelayNotANumber", {"-delay", "10ms"}, Warned, false, 10000, Best, True, 0, false, false, 0},
    {"DelayEmpty", {"-delay", ""}, Warned, false, 10000, Best, True, 0, false, false, 0},
    {"DelayMissing", {"-delay"}, Warned, false, 10000, Best, True, 0, false, false, 0},
    {"DelayLeadingZeros",
     {"-delay", "0000040000"},
     Taken,
     false,
     40000,
     Best,
     True,
     0,
     false,
     false,
     DelaySetting},
    {"DelayPlusSign", {"-delay", "+5"}, Warned, false, 10000, Best, True, 0, false, false, 0},
    {"DelayInHex", {"-delay", "0x10"}, Warned, false, 10000, Best, True, 0, false, false, 0},
    {"DelayFarPastAnyType",
     {"-delay", "99999999999999999999999"},
     Warned,
     false,
     10000,
     Best,
     True,
     0,
     false,
     false,
     0},
    {"AWrongDelayAfterAGoodOne",
     {"-delay", "40000", "-delay", "soon"},
     Warned,
     false,
     40000,
     Best,
     True,
     0,
     false,
     false,
     DelaySetting},
    {"VisualBest",
     {"-visual", "best"},
     Taken,
     false,
     10000,
     Best,
     True,
     0,
     false,
     false,
     VisualSetting},
    {"VisualGlAsTheDaemonNamesIt",
     {"-visual", "GL"},
     Taken,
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
     Taken,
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
     Taken,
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
     Taken,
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
     Taken,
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
     Taken,
     false,
     10000,
     ById,
     True,
     907,
     false,
     false,
     VisualSetting},
    {"VisualUnknown", {"-visual", "color"}, Warned, false, 10000, Best, True, 0, false, false, 0},
    {"VisualMissing", {"-visual"}, Warned, false, 10000, Best, True, 0, false, false, 0},
    {"VisualIdPast32Bits",
     {"-visual", "0x100000000"},
     Warned,
     false,
     10000,
     Best,
     True,
     0,
     false,
     false,
     0},
    {"InstallAndSync",
     {"-install", "-sync"},
     Taken,
     false,
     10000,
     Best,
     True,
     0,
     true,
     true,
     InstallSetting},
    {"NoInstallAfterInstall",
     {"-install", "-noinstall"},
     Taken,
     false,
     10000,
     Best,
     True,
     0,
     false,
     false,
     InstallSetting},
    {"NoInstallWithADash",
     {"-install", "--no-install"},
     Taken,
     false,
     10000,
     Best,
     True,
     0,
     false,
     false,
     InstallSetting},
    {"MirrorsSetOnTheCommandLine",
     {"-no-mirrors", "-fps"},
     Taken,
     true,
     10000,
     Best,
     True,
     0,
     false,
     false,
     MirrorsSetting | FrameRateSetting},
    {"NoEffectOptionsSetNothing",
     {"-mono", "-pair", "-bg", "red", "-fg", "blue", "-background", "", "-foreground", "x"},
     Taken,
     false,
     10000,
     Best,
     True,
     0,
     false,
     false,
     0},
};

class DisplayModeSettingsTest : public testing::TestWithParam<SettingsCase> {};

// Reads each row of kSettings through parse() and compares the values as well as the record of
// which ones were set.
TEST_P(DisplayModeSettingsTest, Parses)
{
    const SettingsCase& c = GetParam();
    const ParsedOptions parsed = parse(c.args);
    EXPECT_EQ(parsed.outcome, ParseOutcome::Run);
    // ASSERT, because the check below reads warnings[0], which does not exist when the list is
    // empty.
    ASSERT_EQ(parsed.warnings.size(), c.warned ? 1u : 0u) << joined(parsed.warnings);
    if (c.warned) {
        // A position of 0 means that the warning begins with the option as the user wrote it. It
        // is compared with args[0], so a warned row must begin with the faulty option's name; in
        // AWrongDelayAfterAGoodOne this works because both options are -delay.
        EXPECT_EQ(parsed.warnings[0].find(c.args[0]), 0u) << parsed.warnings[0];
    }
    const DisplayModeOptions& o = parsed.options;
    EXPECT_EQ(o.showFrameRate, c.fps);
    EXPECT_EQ(o.delayMicroseconds, c.delay);
    EXPECT_EQ(o.visual.kind, c.visualKind);
    // Class and id are looked at just when the kind selects them, so the filler values in the
    // other rows are not taken for promises about unused fields.
    if (c.visualKind == ByClass) {
        EXPECT_EQ(o.visual.visualClass, c.visualClass);
    }
    if (c.visualKind == ById) {
        EXPECT_EQ(o.visual.id, c.visualId);
    }
    EXPECT_EQ(o.installColormap, c.install);
    EXPECT_EQ(o.synchronous, c.sync);
    // Equality and not a bit test: a bit too many fails as well, and that would keep a resource
    // from being applied to a setting the user never gave.
    EXPECT_EQ(parsed.setOnCommandLine, c.setOnCommandLine);
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayModeSettingsTest, testing::ValuesIn(kSettings),
                         [](const auto& tested) { return std::string(tested.param.name); });

// What each kind of fault on the command line says, word for word: one line each, in the
// order of the command line, a control character in a quoted text written out.
struct MessageCase {
    const char* name;
    std::vector<const char*> args;
    // The whole expected list, in order. A row with two faults needs two strings here.
    std::vector<std::string> warnings;
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

// The same shape of input can lead to different texts: "-delay -fps" says that a value is needed,
// while "-delay -1" takes -1 as the value and says that it is out of range. In the last row the
// arguments hold real control characters and the expected text holds their written form, hence the
// doubled backslashes: a tab becomes the two characters \t, and the byte 0x7f becomes the four
// characters \x7f.
const MessageCase kMessages[] = {
    {"BareArgument", {"-root", "root"}, {"unexpected argument \"root\"; left out"}},
    {"UnknownNamedAsWritten",
     {"-root", "-frame-rate"},
     {"unknown option \"-frame-rate\"; left out"}},
    {"UnknownWithItsValue",
     {"--speed", "3"},
     {"unknown option \"--speed\" (with \"3\"); left out"}},
    {"NoFormOfAFlagWithoutOne", {"-no-sync"}, {"unknown option \"-no-sync\"; left out"}},
    {"ValueMissing", {"-root", "--geometry"}, {"--geometry needs a value; left out"}},
    {"AnOptionWhereTheValueShouldBe", {"-delay", "-fps"}, {"-delay needs a value; left out"}},
    {"WindowId",
     {"--window-id", "0x"},
     {"--window-id takes a window id (decimal or 0x hex), not \"0x\"; left out"}},
    {"Geometry",
     {"-geometry", "big"},
     {"-geometry takes a geometry (WxH+X+Y), not \"big\"; left out"}},
    {"Visual",
     {"-visual", "colour"},
     {"-visual takes best, default, GL, a visual class name or a visual id, not \"colour\"; left "
      "out"}},
    {"Delay",
     {"--delay", "fast"},
     {"--delay takes microseconds from 0 to 60000000, not \"fast\"; left out"}},
    {"EachFaultOnALineOfItsOwn",
     {"-delay", "-1", "-speed"},
     {"-delay takes microseconds from 0 to 60000000, not \"-1\"; left out",
      "unknown option \"-speed\"; left out"}},
    {"ControlCharactersWrittenOut",
     {"-x\ny", "a\tb\x01\x7f"},
     {"unknown option \"-x\\ny\" (with \"a\\tb\\x01\\x7f\"); left out"}},
};

class DisplayModeMessageTest : public testing::TestWithParam<MessageCase> {};

// Checks the wording that the other two tables leave open.
TEST_P(DisplayModeMessageTest, Says)
{
    const MessageCase& c = GetParam();
    const ParsedOptions parsed = parse(c.args);
    // No row asks for help, and a fault alone must not change the outcome: the program still runs
    // with what could be read.
    EXPECT_EQ(parsed.outcome, ParseOutcome::Run);
    // Compares the vectors as a whole, so number, order and text must all match.
    EXPECT_EQ(parsed.warnings, c.warnings);
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayModeMessageTest, testing::ValuesIn(kMessages),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The text -help prints and a wrong option comes with, word for word: the options' rows
// make it, wrapped to its width.
TEST(DisplayModeOptions, UsageText)
{
    // The pieces below are one string, joined by the compiler, so each needs its own newline and
    // none may be followed by a comma before the end. Descriptions start after 18 characters, and
    // so do their continuation lines. The default pause named in the text is the same 10000 that
    // the Defaults row of kSettings expects; a change of the default touches both.
    EXPECT_EQ(
        displayModeUsage(),
        "usage: prismora [-root | -window | -window-id ID] [-geometry WxH+X+Y] [-display NAME]\n"
        "                [-mirrors | -no-mirrors] [-fps | -no-fps] [-delay USEC]\n"
        "                [-visual VISUAL] [-install | -noinstall] [-sync] [-mono] [-pair]\n"
        "                [-background COLOR] [-foreground COLOR] [-help]\n"
        "  -root           draw on the window named by $XSCREENSAVER_WINDOW, else on the root\n"
        "                  window (how the XScreenSaver daemon runs it)\n"
        "  -window         draw in a window of its own (the default); q, Escape or the close\n"
        "                  button end it\n"
        "  -window-id ID   draw in the existing window ID (decimal or 0x hex)\n"
        "  -geometry G     size and place of its own window, as WxH+X+Y\n"
        "  -display NAME   the X display to use (default $DISPLAY)\n"
        "  -mirrors        the full kaleidoscope (the default)\n"
        "  -no-mirrors     one wedge, unclipped, outlined in red\n"
        "  -fps            show the frame rate, the load and the polygons of a frame in the\n"
        "                  lower left corner\n"
        "  -no-fps         show none of that (the default)\n"
        "  -delay USEC     pause after each frame, in microseconds (default 10000)\n"
        "  -visual VISUAL  visual of a window it makes: best (the default, as GL), default, a\n"
        "                  class name such as TrueColor, or a visual id\n"
        "  -install        install the colormap of a window it makes\n"
        "  -noinstall      leave it to the window manager (the default)\n"
        "  -sync           make every X call synchronous (for debugging)\n"
        "  -mono           no effect here; taken, as the daemon's GL display modes take it\n"
        "  -pair           no effect here; taken likewise\n"
        "  -background C   no effect here, nor has -bg C; taken likewise\n"
        "  -foreground C   no effect here, nor has -fg C; taken likewise\n"
        "  -help           print this text and end\n"
        "Every option may also be written with two dashes.\n");
}

// Resources as the X resource database gives them: each setting by its own rules; a value
// that is wrong is reported and leaves the setting as it was.
struct ResourceCase {
    const char* name;
    ResourceSetting setting;
    // Quoted in the error as it stands, so a refused row needs a value without control characters,
    // which the message would write in another form.
    const char* value;
    // Also stands for "a setting now differs from its default". A good value that equals the
    // default, such as "true" for the mirrors, would therefore fail the test although it is
    // accepted.
    bool taken;
};

void PrintTo(const ResourceCase& c, std::ostream* out) { *out << c.name; }

// Values are matched whole, so "25000 " with its trailing blank is refused. That case is real: the
// X resource database keeps blanks at the end of a value.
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

// Applies one value to fresh options and checks that the returned text and the change in the
// options agree.
TEST_P(ResourceTest, Applies)
{
    const ResourceCase& c = GetParam();
    DisplayModeOptions options;
    // An empty string means that the value was taken; otherwise the string is the message.
    const std::string error = applyResource(options, c.setting, c.value);
    // A second, untouched object to compare with, so the test need not repeat the default values.
    const DisplayModeOptions defaults;
    EXPECT_EQ(error.empty(), c.taken) << error;
    // The visual is compared by its kind alone, so a good row must move it away from Best, as
    // "TrueColor" does (by class) and "33" does (by id). Any one difference is enough; the test
    // does not check that it is the named setting that changed.
    const bool changed = options.mirrors != defaults.mirrors ||
                         options.delayMicroseconds != defaults.delayMicroseconds ||
                         options.showFrameRate != defaults.showFrameRate ||
                         options.visual.kind != defaults.visual.kind ||
                         options.installColormap != defaults.installColormap;
    EXPECT_EQ(changed, c.taken);
    if (!c.taken) {
        // Looks for the value with its quotes, so for the row with an empty value it searches for
        // two quote marks next to each other, not for an empty text, which would be found
        // anywhere.
        EXPECT_NE(error.find(std::string("\"") + c.value + "\""), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ResourceTest, testing::ValuesIn(kResources),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(DisplayModeOptions, EveryResourceSettingHasOneName)
{
    // Collects the bits of the entries seen so far.
    unsigned seen = 0;
    for (const ResourceName& r : resourceNames) {
        // Fails when an entry shares a bit with an earlier one, which would let two resource names
        // write the same setting.
        EXPECT_EQ(seen & r.setting, 0u) << r.name;
        seen |= r.setting;
    }
    // Catches both a setting without a resource name and an entry with a bit outside these five.
    // Whoever adds a setting with a resource must extend this list and the names in the next test.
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
    // The parentheses around the vector are needed: the preprocessor does not treat braces as
    // grouping and would split the macro's arguments at the commas inside.
    EXPECT_EQ(names, (std::vector<std::string>{"mirrors", "delay", "fps", "visual", "install"}));
}

// What a wrong resource value says, word for word; a setting no resource has is refused.
TEST(DisplayModeOptions, ResourceMessages)
{
    // One object serves all the calls below, since each is refused and so should leave it as it
    // was.
    DisplayModeOptions options;
    EXPECT_EQ(applyResource(options, MirrorsSetting, "maybe"), "not true or false: \"maybe\"");
    EXPECT_EQ(applyResource(options, DelaySetting, "soon"),
              "not microseconds from 0 to 60000000: \"soon\"");
    EXPECT_EQ(applyResource(options, VisualSetting, "0xzz"),
              "not best, default, GL, a visual class name or a visual id: \"0xzz\"");
    // The value holds a real newline; the message must show it as a backslash and an n, so that
    // the report stays on one line.
    EXPECT_EQ(applyResource(options, DelaySetting, "1\n2"),
              "not microseconds from 0 to 60000000: \"1\\n2\"");
    // The value "1" would do for a switch or a delay, so the refusal can come from the setting
    // alone. It must be exactly one known bit: neither none, as here, nor two joined, as in the
    // next call.
    EXPECT_EQ(applyResource(options, static_cast<ResourceSetting>(0), "1"), "not a setting: \"1\"");
    EXPECT_EQ(
        applyResource(options, static_cast<ResourceSetting>(MirrorsSetting | DelaySetting), "1"),
        "not a setting: \"1\"");
}

struct GeometryCase {
    const char* name;
    const char* text;
    bool ok;
    // Ignored when ok is false; those rows leave it empty.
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

// The table above holds forms that are easy to misread. "0x100" is a width of zero by a height of
// 100, not a hex number, and is refused for the zero. "010" is ten, since a leading zero does not
// mean octal. Sizes and offsets end at 32767, so 32768 is refused in either place, and a position
// needs both offsets.
class GeometryTest : public testing::TestWithParam<GeometryCase> {};

TEST_P(GeometryTest, Parses)
{
    const GeometryCase& c = GetParam();
    WindowGeometry geometry;
    // A mark that no accepted text can store, as sizes start at 1. If it is still there after a
    // refusal, the parser did not write the width before it found the fault.
    geometry.width = -1;  // left as it was on failure
    // ASSERT, because the checks below rely on the parser and the row agreeing on success.
    ASSERT_EQ(parseGeometry(c.text, geometry), c.ok);
    if (!c.ok) {
        EXPECT_EQ(geometry.width, -1);
        return;
    }
    const WindowGeometry& e = c.expected;
    EXPECT_EQ(geometry.hasSize, e.hasSize);
    EXPECT_EQ(geometry.hasPosition, e.hasPosition);
    // A text without a size, such as "+0+0", makes no promise about width and height, so they are
    // not looked at.
    if (e.hasSize) {
        EXPECT_EQ(geometry.width, e.width);
        EXPECT_EQ(geometry.height, e.height);
    }
    // Offsets are stored without their sign, and the two flags say which edge they count from.
    // "=320X200-5-0" gives x 5 from the right and y 0 from the bottom; a signed number could not
    // hold the second, since -0 equals 0.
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
    // Copies the geometry out, as the parsed result is a temporary that ends with this statement.
    const WindowGeometry g = parseDisplayModeOptions(3, argv).options.geometry;
    // Checks the path from the option to the field; the syntax itself is covered by the table
    // above. Width and y stand for the size and the position.
    EXPECT_TRUE(g.hasSize && g.hasPosition);
    EXPECT_EQ(g.width, 400);
    EXPECT_EQ(g.y, 20);
}

}  // namespace
