// The command line grammar: every line Windows (or a user) may hand the saver.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "win32/command_line.h"

namespace {

// The foreground window the lookup reports, and how often it was asked.
WindowHandle const foreground = windowFromNumber(0x4242);
// Lives outside any test because lookUpForeground takes no arguments and has nowhere else to
// count. The value carries over from one case to the next in the same process, so the
// parameterized test sets it to 0 before parsing.
int foregroundLookups = 0;
WindowHandle lookUpForeground()
{
    ++foregroundLookups;
    return foreground;
}

// Which check the parent window gets: None expects a null handle, Number expects the handle made
// from the case's number, and Foreground expects the handle that lookUpForeground returns.
enum class Parent { None, Number, Foreground };

// One command line and what parsing it must give. The name becomes part of the test's name, so it
// must be unique in the table and made of characters GoogleTest accepts there. The text is a
// std::string so that rows can build very long lines by joining pieces.
struct CommandLineCase {
    const char* name;
    std::string text;
    RunMode mode;
    Parent parent;
    // Signed 32 bits, so a handle written as 4294967295 is expected here as -1, and 2147483648 as
    // INT32_MIN. For the other two kinds of parent it is not looked at, and the rows put 0.
    std::int32_t number;  // the handle's number when parent is Number
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CommandLineCase. Without it a failing case would be described by the raw bytes of the struct
// instead of its name.
void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }

std::string repeated(char c, std::size_t count) { return std::string(count, c); }

// What follows the mode letter decides the parent. "/p 1234", "/p1234" and "-P:1234" all give
// 1234, but in "/preview 1234" the text after the p is "review 1234", which starts with no number,
// so the parent is null. "/c" and "/c:   " have nothing left after the separators and take the
// foreground window, while "/c:x" has text that is no number and gets null without a lookup.
const CommandLineCase kCases[] = {
    // The table of run modes, as Windows and users write them.
    {"NoArgument", "saver.scr", RunMode::Configure, Parent::None, 0},
    {"Saver", "saver.scr /s", RunMode::Saver, Parent::None, 0},
    {"QuotedPathWithSpace", "\"C:\\Program Files\\saver.scr\" /S", RunMode::Saver, Parent::None, 0},
    {"QuotedPathThenSwitch", "\"C:\\saver.scr\"/s", RunMode::Saver, Parent::None, 0},
    {"LetterWithoutSlash", "saver.scr s", RunMode::Saver, Parent::None, 0},
    {"OnlyTheFirstLetterCounts", "saver.scr /start", RunMode::Saver, Parent::None, 0},
    {"PreviewSpaceNumber", "saver.scr /p 1234", RunMode::Preview, Parent::Number, 1234},
    {"PreviewDashColon", "saver.scr -P:1234", RunMode::Preview, Parent::Number, 1234},
    {"PreviewNumberAttached", "saver.scr /p1234", RunMode::Preview, Parent::Number, 1234},
    {"PreviewLetterL", "saver.scr /l 99", RunMode::Preview, Parent::Number, 99},
    {"PreviewWordReadsNoNumber", "saver.scr /preview 1234", RunMode::Preview, Parent::None, 0},
    {"PreviewWithoutNumber", "saver.scr /p", RunMode::Preview, Parent::None, 0},
    {"ConfigureForeground", "saver.scr /c", RunMode::Configure, Parent::Foreground, 0},
    {"ConfigureColonSpaces", "saver.scr /c:   ", RunMode::Configure, Parent::Foreground, 0},
    {"ConfigureOwner", "saver.scr /c:5678", RunMode::Configure, Parent::Number, 5678},
    {"ConfigureNotANumber", "saver.scr /c:x", RunMode::Configure, Parent::None, 0},
    {"ChangePassword", "saver.scr /a 42", RunMode::ChangePassword, Parent::Number, 42},
    {"UnknownLetter", "saver.scr /x", RunMode::NoMode, Parent::None, 0},
    {"SlashAlone", "saver.scr /", RunMode::NoMode, Parent::None, 0},
    {"OnlyOneDashSkipped", "saver.scr --s", RunMode::NoMode, Parent::None, 0},
    {"TabDoesNotEndThePath", "saver.scr\t/s", RunMode::Configure, Parent::None, 0},
    {"UnclosedQuote", "\"C:\\saver.scr", RunMode::Configure, Parent::None, 0},
    // Further shapes of the same grammar.
    {"EmptyCommandLine", "", RunMode::Configure, Parent::None, 0},
    {"TrailingSpaces", "saver.scr    ", RunMode::Configure, Parent::None, 0},
    {"DashAlone", "saver.scr -", RunMode::NoMode, Parent::None, 0},
    {"EmptyQuotedPath", "\"\" /s", RunMode::Saver, Parent::None, 0},
    {"ManySpacesBeforeSwitch", "saver.scr      /S", RunMode::Saver, Parent::None, 0},
    {"RestAfterSaverIgnored", "saver.scr /s /p 5", RunMode::Saver, Parent::None, 0},
    {"ConfigureSpaceNumber", "saver.scr /C 5678", RunMode::Configure, Parent::Number, 5678},
    {"TabIsNoSeparatorBeforeTheEnd", "saver.scr /c:\t", RunMode::Configure, Parent::None, 0},
    {"MixedSpacesAndColons", "saver.scr /c: : 12", RunMode::Configure, Parent::Number, 12},
    {"ChangePasswordWithoutNumber", "saver.scr /A", RunMode::ChangePassword, Parent::None, 0},
    {"ChangePasswordColon", "saver.scr -a:7", RunMode::ChangePassword, Parent::Number, 7},
    // The number is read by the C library's rules.
    {"TabBeforeNumberSkippedByAtoi", "saver.scr /p \t12", RunMode::Preview, Parent::Number, 12},
    {"NumberStopsAtLetter", "saver.scr /p 12abc", RunMode::Preview, Parent::Number, 12},
    {"PlusSign", "saver.scr /p +7", RunMode::Preview, Parent::Number, 7},
    {"NegativeNumber", "saver.scr /p -5", RunMode::Preview, Parent::Number, -5},
    {"SignWithoutDigits", "saver.scr /p -", RunMode::Preview, Parent::None, 0},
    {"LargestSigned", "saver.scr /p 2147483647", RunMode::Preview, Parent::Number, INT32_MAX},
    {"SmallestSigned", "saver.scr /p -2147483648", RunMode::Preview, Parent::Number, INT32_MIN},
    // A handle written as an unsigned number names the same 32 bits.
    {"UnsignedHandle", "saver.scr /p 4294967295", RunMode::Preview, Parent::Number, -1},
    {"UnsignedHighBit", "saver.scr /p 2147483648", RunMode::Preview, Parent::Number, INT32_MIN},
    // Beyond 32 bits the number saturates.
    {"HugeNumber", "saver.scr /p 99999999999999999999999", RunMode::Preview, Parent::Number,
     INT32_MAX},
    {"JustPast32Bits", "saver.scr /p 4294967296", RunMode::Preview, Parent::Number, INT32_MAX},
    {"HugeNegative", "saver.scr /p -99999999999", RunMode::Preview, Parent::Number, INT32_MIN},
    // Very long text.
    {"LongProgramPath", repeated('x', 100000) + " /p 77", RunMode::Preview, Parent::Number, 77},
    {"LongQuotedPath", "\"" + repeated(' ', 100000) + "\"/s", RunMode::Saver, Parent::None, 0},
    {"LongRunOfSpaces", "saver.scr" + repeated(' ', 100000) + "/s", RunMode::Saver, Parent::None,
     0},
    {"LongLeadingZeros", "saver.scr /p " + repeated('0', 100000) + "5", RunMode::Preview,
     Parent::Number, 5},
    {"LongRunOfDigits", "saver.scr /p " + repeated('9', 100000), RunMode::Preview, Parent::Number,
     INT32_MAX},
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, GivesModeAndParentWindow)
{
    const CommandLineCase& c = GetParam();
    // Must come before the parse: the last check wants exactly one lookup or none, and a count
    // left by an earlier "/c" case would make it fail.
    foregroundLookups = 0;
    ParsedCommandLine parsed = parseCommandLine(c.text.c_str(), lookUpForeground);
    EXPECT_EQ(parsed.mode, c.mode);
    switch (c.parent) {
    case Parent::None:
        EXPECT_EQ(parsed.parentWindow, nullptr);
        break;
    case Parent::Number:
        // The expected handle goes through the same conversion as the parsed one, so this proves
        // the number and not how it is widened. HandlesAreSignExtendedLikeWindowsHandles checks
        // the widening by itself.
        EXPECT_EQ(parsed.parentWindow, windowFromNumber(c.number));
        break;
    case Parent::Foreground:
        // No line in the table contains this handle's number, 0x4242 or 16962, so a match can come
        // only from the lookup.
        EXPECT_EQ(parsed.parentWindow, foreground);
        break;
    }
    // Only "c" without a number asks for the foreground window.
    EXPECT_EQ(foregroundLookups, c.parent == Parent::Foreground ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandLineTest, ::testing::ValuesIn(kCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The lookup may itself answer with a null handle. The mode must still be Configure and the parent
// simply null, the same result that "/c:x" gives, rather than a failed parse.
TEST(CommandLine, ConfigureWithoutForegroundWindowHasNoOwner)
{
    ParsedCommandLine parsed = parseCommandLine("saver.scr /c", [] { return WindowHandle{}; });
    EXPECT_EQ(parsed.mode, RunMode::Configure);
    EXPECT_EQ(parsed.parentWindow, nullptr);
}

// On a 64-bit build, -1 must become a pointer with all 64 bits set. Zero extension would give
// 4294967295 instead and fail the first check. The positive 0x12345 comes out the same either way
// and shows that ordinary numbers are left alone.
TEST(CommandLine, HandlesAreSignExtendedLikeWindowsHandles)
{
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(windowFromNumber(-1)), std::intptr_t{-1});
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(windowFromNumber(0x12345)), std::intptr_t{0x12345});
}

}  // namespace
