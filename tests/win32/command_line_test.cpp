// The command line grammar: every line Windows (or a user) may hand the saver.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "win32/command_line.h"

namespace {

// The foreground window the lookup reports, and how often it was asked.
WindowHandle const foreground = windowFromNumber(0x4242);
// Kept at namespace scope because lookUpForeground, handed to the parser as a callback, has
// nowhere else to count. The parameterised rows share it within one process, so each run of the
// test body must reset it before parsing.
int foregroundLookups = 0;
// The fixed answer makes the result independent of the desktop the tests run on. Its number,
// 0x4242 (16962), appears in no row of the table, so a handle read from the text cannot pass for
// the foreground window or the other way round.
WindowHandle lookUpForeground()
{
    ++foregroundLookups;
    return foreground;
}

// Says where a row expects the parent handle to come from: None is a null handle, Number is the
// row's own number put through windowFromNumber, and Foreground is the callback's answer.
// Foreground also implies exactly one lookup, the other two none.
enum class Parent { None, Number, Foreground };

struct CommandLineCase {
    const char* name;
    // An owning string, since the long rows are joined together at run time. The test passes its
    // c_str(), so the parser sees a null-terminated line.
    std::u16string text;
    RunMode mode;
    Parent parent;
    // Signed 32 bits, so a handle above INT32_MAX is listed by its negative twin: the text
    // 4294967295 is 0xFFFFFFFF and stands here as -1. Rows with another parent write 0, which the
    // test never reads.
    std::int32_t number;  // the handle's number when parent is Number
};

// GoogleTest finds this overload through the argument's type and prints the row's name in its
// messages instead of a dump of the object's bytes.
void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }

// The parentheses matter: with braces the two arguments would be taken as a list of characters,
// not as a count and a fill character.
std::u16string repeated(char16_t c, std::size_t count) { return std::u16string(count, c); }

// Each row is a whole command line, program path included, so finding the end of the path is
// tested along with the switch. Near neighbours mark the limits: "/p1234" gives a number while
// "/preview 1234" gives none, and 4294967295 still fits 32 bits as -1 while 4294967296 is expected
// as INT32_MAX.
const CommandLineCase kCases[] = {
    // The table of run modes, as Windows and users write them.
    {"NoArgument", u"saver.scr", RunMode::Configure, Parent::None, 0},
    {"Saver", u"saver.scr /s", RunMode::Saver, Parent::None, 0},
    {"QuotedPathWithSpace", u"\"C:\\Program Files\\saver.scr\" /S", RunMode::Saver, Parent::None,
     0},
    {"QuotedPathThenSwitch", u"\"C:\\saver.scr\"/s", RunMode::Saver, Parent::None, 0},
    {"LetterWithoutSlash", u"saver.scr s", RunMode::Saver, Parent::None, 0},
    {"OnlyTheFirstLetterCounts", u"saver.scr /start", RunMode::Saver, Parent::None, 0},
    {"PreviewSpaceNumber", u"saver.scr /p 1234", RunMode::Preview, Parent::Number, 1234},
    {"PreviewDashColon", u"saver.scr -P:1234", RunMode::Preview, Parent::Number, 1234},
    {"PreviewNumberAttached", u"saver.scr /p1234", RunMode::Preview, Parent::Number, 1234},
    {"PreviewLetterL", u"saver.scr /l 99", RunMode::Preview, Parent::Number, 99},
    {"PreviewWordReadsNoNumber", u"saver.scr /preview 1234", RunMode::Preview, Parent::None, 0},
    {"PreviewWithoutNumber", u"saver.scr /p", RunMode::Preview, Parent::None, 0},
    {"ConfigureForeground", u"saver.scr /c", RunMode::Configure, Parent::Foreground, 0},
    {"ConfigureColonSpaces", u"saver.scr /c:   ", RunMode::Configure, Parent::Foreground, 0},
    {"ConfigureOwner", u"saver.scr /c:5678", RunMode::Configure, Parent::Number, 5678},
    {"ConfigureNotANumber", u"saver.scr /c:x", RunMode::Configure, Parent::None, 0},
    {"ChangePassword", u"saver.scr /a 42", RunMode::ChangePassword, Parent::Number, 42},
    {"UnknownLetter", u"saver.scr /x", RunMode::NoMode, Parent::None, 0},
    {"SlashAlone", u"saver.scr /", RunMode::NoMode, Parent::None, 0},
    {"OnlyOneDashSkipped", u"saver.scr --s", RunMode::NoMode, Parent::None, 0},
    {"TabDoesNotEndThePath", u"saver.scr\t/s", RunMode::Configure, Parent::None, 0},
    {"UnclosedQuote", u"\"C:\\saver.scr", RunMode::Configure, Parent::None, 0},
    // Further shapes of the same grammar.
    {"EmptyCommandLine", u"", RunMode::Configure, Parent::None, 0},
    {"TrailingSpaces", u"saver.scr    ", RunMode::Configure, Parent::None, 0},
    {"DashAlone", u"saver.scr -", RunMode::NoMode, Parent::None, 0},
    {"EmptyQuotedPath", u"\"\" /s", RunMode::Saver, Parent::None, 0},
    {"ManySpacesBeforeSwitch", u"saver.scr      /S", RunMode::Saver, Parent::None, 0},
    {"RestAfterSaverIgnored", u"saver.scr /s /p 5", RunMode::Saver, Parent::None, 0},
    {"ConfigureSpaceNumber", u"saver.scr /C 5678", RunMode::Configure, Parent::Number, 5678},
    {"TabIsNoSeparatorBeforeTheEnd", u"saver.scr /c:\t", RunMode::Configure, Parent::None, 0},
    {"MixedSpacesAndColons", u"saver.scr /c: : 12", RunMode::Configure, Parent::Number, 12},
    {"ChangePasswordWithoutNumber", u"saver.scr /A", RunMode::ChangePassword, Parent::None, 0},
    {"ChangePasswordColon", u"saver.scr -a:7", RunMode::ChangePassword, Parent::Number, 7},
    // The number is read by the C library's rules.
    {"TabBeforeNumberSkippedByAtoi", u"saver.scr /p \t12", RunMode::Preview, Parent::Number, 12},
    {"NumberStopsAtLetter", u"saver.scr /p 12abc", RunMode::Preview, Parent::Number, 12},
    {"PlusSign", u"saver.scr /p +7", RunMode::Preview, Parent::Number, 7},
    {"NegativeNumber", u"saver.scr /p -5", RunMode::Preview, Parent::Number, -5},
    {"SignWithoutDigits", u"saver.scr /p -", RunMode::Preview, Parent::None, 0},
    {"LargestSigned", u"saver.scr /p 2147483647", RunMode::Preview, Parent::Number, INT32_MAX},
    {"SmallestSigned", u"saver.scr /p -2147483648", RunMode::Preview, Parent::Number, INT32_MIN},
    // A handle written as an unsigned number names the same 32 bits.
    {"UnsignedHandle", u"saver.scr /p 4294967295", RunMode::Preview, Parent::Number, -1},
    {"UnsignedHighBit", u"saver.scr /p 2147483648", RunMode::Preview, Parent::Number, INT32_MIN},
    // Beyond 32 bits the number saturates.
    {"HugeNumber", u"saver.scr /p 99999999999999999999999", RunMode::Preview, Parent::Number,
     INT32_MAX},
    {"JustPast32Bits", u"saver.scr /p 4294967296", RunMode::Preview, Parent::Number, INT32_MAX},
    {"HugeNegative", u"saver.scr /p -99999999999", RunMode::Preview, Parent::Number, INT32_MIN},
    // Only ASCII separators, switch characters, letters and digits count: fullwidth forms
    // (which the ANSI command line best-fit maps to ASCII) and other units are unknown, also
    // those whose low byte is an ASCII one.
    {"FullwidthSolidusAndLetter", u"saver.scr \uFF0F\uFF53", RunMode::NoMode, Parent::None, 0},
    {"FullwidthSolidus", u"saver.scr \uFF0Fs", RunMode::NoMode, Parent::None, 0},
    {"FullwidthLetter", u"saver.scr /\uFF53", RunMode::NoMode, Parent::None, 0},
    {"FullwidthHyphenMinus", u"saver.scr \uFF0Ds", RunMode::NoMode, Parent::None, 0},
    {"LongSIsNoS", u"saver.scr /\u017F", RunMode::NoMode, Parent::None, 0},
    {"LowByteOfAnS", u"saver.scr /\u0173", RunMode::NoMode, Parent::None, 0},
    {"FullwidthDigits", u"saver.scr /p \uFF11\uFF12", RunMode::Preview, Parent::None, 0},
    {"FullwidthDigitEndsNumber", u"saver.scr /p 12\uFF13", RunMode::Preview, Parent::Number, 12},
    {"FullwidthColonIsNoColon", u"saver.scr /c\uFF1A5", RunMode::Configure, Parent::None, 0},
    {"LowByteOfADigit", u"saver.scr /p \u0135", RunMode::Preview, Parent::None, 0},
    {"IdeographicSpaceIsNoSeparator", u"saver.scr\u3000/s", RunMode::Configure, Parent::None, 0},
    {"IdeographicSpaceBeforeNumber", u"saver.scr /p \u300012", RunMode::Preview, Parent::None, 0},
    {"LowByteOfASpaceInPath", u"C:\\sa\u0120ver.scr /s", RunMode::Saver, Parent::None, 0},
    {"LowByteOfAQuoteInPath", u"\"C:\\a\u0122 b.scr\" /s", RunMode::Saver, Parent::None, 0},
    {"NonAsciiPath", u"\"C:\\Pr\u00F6gramme\\\u30B9.scr\" /p 5", RunMode::Preview, Parent::Number,
     5},
    // Very long text.
    {"LongProgramPath", repeated(u'x', 100000) + u" /p 77", RunMode::Preview, Parent::Number, 77},
    {"LongQuotedPath", u"\"" + repeated(u' ', 100000) + u"\"/s", RunMode::Saver, Parent::None, 0},
    {"LongRunOfSpaces", u"saver.scr" + repeated(u' ', 100000) + u"/s", RunMode::Saver, Parent::None,
     0},
    {"LongLeadingZeros", u"saver.scr /p " + repeated(u'0', 100000) + u"5", RunMode::Preview,
     Parent::Number, 5},
    {"LongRunOfDigits", u"saver.scr /p " + repeated(u'9', 100000), RunMode::Preview, Parent::Number,
     INT32_MAX},
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, GivesModeAndParentWindow)
{
    const CommandLineCase& c = GetParam();
    // Without this the count would carry over between rows: ConfigureColonSpaces, run after
    // ConfigureForeground in the same process, would see 2 lookups instead of 1.
    foregroundLookups = 0;
    ParsedCommandLine parsed = parseCommandLine(c.text.c_str(), lookUpForeground);
    EXPECT_EQ(parsed.mode, c.mode);
    // There is no default branch, so a compiler that warns about unhandled enumerators can point
    // here when Parent gains one.
    switch (c.parent) {
    case Parent::None:
        // Also covers lines whose mode is valid but whose number is absent or unreadable: "/a"
        // alone and "/c:x" must both end with a null handle, not the foreground window.
        EXPECT_EQ(parsed.parentWindow, nullptr);
        break;
    case Parent::Number:
        // The expected handle uses the same conversion the last test in this file checks against
        // plain integers, so an error in windowFromNumber shows up there rather than here.
        EXPECT_EQ(parsed.parentWindow, windowFromNumber(c.number));
        break;
    case Parent::Foreground:
        EXPECT_EQ(parsed.parentWindow, foreground);
        break;
    }
    // Only "c" without a number asks for the foreground window.
    EXPECT_EQ(foregroundLookups, c.parent == Parent::Foreground ? 1 : 0);
}

// The row's name becomes the last part of the test's name, so names in kCases must be unique and
// use only ASCII letters and digits; GoogleTest rejects the suite otherwise.
INSTANTIATE_TEST_SUITE_P(Lines, CommandLineTest, ::testing::ValuesIn(kCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The lookup itself may come back empty. The null handle must then pass through as the parent, and
// the mode must stay Configure.
TEST(CommandLine, ConfigureWithoutForegroundWindowHasNoOwner)
{
    ParsedCommandLine parsed = parseCommandLine(u"saver.scr /c", [] { return WindowHandle{}; });
    EXPECT_EQ(parsed.mode, RunMode::Configure);
    EXPECT_EQ(parsed.parentWindow, nullptr);
}

TEST(CommandLine, HandlesAreSignExtendedLikeWindowsHandles)
{
    // Where pointers have 64 bits, filling the upper half with zeros would give 4294967295 here
    // instead of -1.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(windowFromNumber(-1)), std::intptr_t{-1});
    // A positive number must keep its value, which rules out a conversion that sets the upper bits
    // regardless of sign.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(windowFromNumber(0x12345)), std::intptr_t{0x12345});
}

}  // namespace
