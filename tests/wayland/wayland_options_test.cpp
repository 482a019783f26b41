// prismora-wayland's command line, as tables: what each line gives, and each wrong line's
// one message, which names the option (or the argument) that is wrong.
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "wayland/wayland_options.h"

namespace {

// Runs argument lists through parseWaylandOptions and compares the outcome, the options and the
// error text. Each list goes through parse, which puts a program name in front, as main would
// receive it. One table holds lines that must give a run with exactly these options, the other
// lines that must be refused with exactly this message. The last tests cover where reading stops
// for help and version, and hold the usage text against the options the parser knows.
ParsedWaylandOptions parse(const std::vector<const char*>& args)
{
    std::vector<const char*> argv = {"prismora-wayland"};
    argv.insert(argv.end(), args.begin(), args.end());
    return parseWaylandOptions(static_cast<int>(argv.size()), argv.data());
}

// Quotes each argument so that blanks and empty values show in a failing case's name: --seed with
// a leading space before 5 prints as '--seed' ' 5'. No arguments give an empty string.
std::string joined(const std::vector<const char*>& args)
{
    std::string line;
    for (const char* arg : args)
        line += std::string(line.empty() ? "" : " ") + "'" + arg + "'";
    return line;
}

// Every field is compared in every row, pinned or not, so a row without --seed or --time also
// fixes the unpinned seed and still time at 0.
struct RunCase {
    std::vector<const char*> args;
    RunMode mode;
    const char* output;
    bool mirrors;
    bool seedPinned;
    std::uint32_t seed;
    bool stillPinned;
    std::int64_t stillMilliseconds;
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << joined(c.args); }

constexpr RunMode saver = RunMode::Saver;
constexpr RunMode window = RunMode::Window;
constexpr RunMode background = RunMode::Background;

// A repeated option takes its last value: --output A then B gives B, and mirrors off then on gives
// on. Leading zeros do not count towards the seed's range, so thirteen digits ending in 42 are
// accepted as 42. Seconds become whole milliseconds: 2.5 gives 2500, and 0.0004, which is 0.4 ms,
// gives 0.
const RunCase kRuns[] = {
    {{}, saver, "", true, false, 0, false, 0},
    {{"--window"}, window, "", true, false, 0, false, 0},
    {{"--window", "--window"}, window, "", true, false, 0, false, 0},
    {{"--background"}, background, "", true, false, 0, false, 0},
    {{"--background", "--output", "HEADLESS-2"},
     background,
     "HEADLESS-2",
     true,
     false,
     0,
     false,
     0},
    {{"--output=DP-1"}, saver, "DP-1", true, false, 0, false, 0},
    {{"--output", "A", "--output", "B"}, saver, "B", true, false, 0, false, 0},
    {{"--mirrors", "off"}, saver, "", false, false, 0, false, 0},
    {{"--mirrors=off", "--mirrors=on"}, saver, "", true, false, 0, false, 0},
    {{"--seed", "1766000123"}, saver, "", true, true, 1766000123u, false, 0},
    {{"--seed=0"}, saver, "", true, true, 0u, false, 0},
    {{"--seed", "4294967295"}, saver, "", true, true, 4294967295u, false, 0},
    {{"--seed", "0000000000042"}, saver, "", true, true, 42u, false, 0},
    {{"--time", "21"}, saver, "", true, false, 0, true, 21000},
    {{"--time=2.5"}, saver, "", true, false, 0, true, 2500},
    {{"--time", "0.0004"}, saver, "", true, false, 0, true, 0},
    {{"--time", "0"}, saver, "", true, false, 0, true, 0},
    {{"--time", "86400"}, saver, "", true, false, 0, true, 86400000},
    {{"--window", "--seed", "7", "--time", "3", "--mirrors", "off"},
     window,
     "",
     false,
     true,
     7u,
     true,
     3000},
};

class RunTable : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunTable, LineGivesTheseOptions)
{
    const RunCase& c = GetParam();
    const ParsedWaylandOptions parsed = parse(c.args);
    // Stops the case here on any other outcome, with the parser's message shown, as the options
    // are worth comparing only for a run.
    ASSERT_EQ(parsed.outcome, ParseOutcome::Run) << parsed.error;
    const WaylandOptions& o = parsed.options;
    EXPECT_EQ(o.mode, c.mode);
    EXPECT_EQ(o.output, c.output);
    EXPECT_EQ(o.mirrors, c.mirrors);
    EXPECT_EQ(o.seedPinned, c.seedPinned);
    EXPECT_EQ(o.seed, c.seed);
    EXPECT_EQ(o.stillPinned, c.stillPinned);
    EXPECT_EQ(o.stillMilliseconds, c.stillMilliseconds);
}

INSTANTIATE_TEST_SUITE_P(Lines, RunTable, ::testing::ValuesIn(kRuns));

struct ErrorCase {
    std::vector<const char*> args;
    const char* message;  // the whole line after "prismora-wayland: "
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << joined(c.args); }

// Number syntax is stricter than the C library's: strtoul would take a leading blank or sign, and
// strtod would take 1e3, .5, 2., nan and -0, but all are refused here. 4294967296 is one past the
// largest 32-bit value. The newline in an unknown option is reported as \x0a, which keeps the
// message on one line. Arguments are read from left to right, so the bad seed in the last row is
// reported although --help follows it.
const ErrorCase kErrors[] = {
    {{"--seed"}, "--seed needs a value (a whole number from 0 to 4294967295)"},
    {{"--seed", "-1"}, "bad value \"-1\" for --seed: not a whole number from 0 to 4294967295"},
    {{"--seed", "+5"}, "bad value \"+5\" for --seed: not a whole number from 0 to 4294967295"},
    {{"--seed", " 5"}, "bad value \" 5\" for --seed: not a whole number from 0 to 4294967295"},
    {{"--seed", "4294967296"},
     "bad value \"4294967296\" for --seed: not a whole number from 0 to 4294967295"},
    {{"--seed", "12ab"}, "bad value \"12ab\" for --seed: not a whole number from 0 to 4294967295"},
    {{"--seed="}, "bad value \"\" for --seed: not a whole number from 0 to 4294967295"},
    {{"--time", "86400.5"},
     "bad value \"86400.5\" for --time: not seconds from 0 to 86400, such as 21 or 2.5"},
    {{"--time", "1e3"},
     "bad value \"1e3\" for --time: not seconds from 0 to 86400, such as 21 or 2.5"},
    {{"--time", ".5"},
     "bad value \".5\" for --time: not seconds from 0 to 86400, such as 21 or 2.5"},
    {{"--time", "2."},
     "bad value \"2.\" for --time: not seconds from 0 to 86400, such as 21 or 2.5"},
    {{"--time", "nan"},
     "bad value \"nan\" for --time: not seconds from 0 to 86400, such as 21 or 2.5"},
    {{"--time", "-0"},
     "bad value \"-0\" for --time: not seconds from 0 to 86400, such as 21 or 2.5"},
    {{"--mirrors", "yes"}, "bad value \"yes\" for --mirrors: not on or off"},
    {{"--mirrors"}, "--mirrors needs a value (on or off)"},
    {{"--output", ""}, "bad value \"\" for --output: not an output's name"},
    {{"--window=1"}, "--window takes no value"},
    {{"--help=me"}, "--help takes no value"},
    {{"--windows"}, "unknown option \"--windows\""},
    {{"--"}, "unexpected argument \"--\" (options are written with two dashes)"},
    {{"-window"}, "unexpected argument \"-window\" (options are written with two dashes)"},
    {{"saver"}, "unexpected argument \"saver\" (options are written with two dashes)"},
    {{"--bad\nline"}, "unknown option \"--bad\\x0aline\""},
    {{"--window", "--background"}, "--window and --background cannot be given together"},
    {{"--background", "--window"}, "--window and --background cannot be given together"},
    {{"--seed", "x", "--help"},
     "bad value \"x\" for --seed: not a whole number from 0 to 4294967295"},
};

class ErrorTable : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTable, LineIsRefusedWithThisMessage)
{
    const ErrorCase& c = GetParam();
    const ParsedWaylandOptions parsed = parse(c.args);
    EXPECT_EQ(parsed.outcome, ParseOutcome::Error);
    EXPECT_EQ(parsed.error, c.message);
}

INSTANTIATE_TEST_SUITE_P(Lines, ErrorTable, ::testing::ValuesIn(kErrors));

// Whichever of the two comes first decides, and what follows is not judged: --bogus after --help
// raises no error, and --version before --help gives the version.
TEST(WaylandOptions, HelpAndVersionEndTheReading)
{
    EXPECT_EQ(parse({"--help"}).outcome, ParseOutcome::Help);
    EXPECT_EQ(parse({"--window", "--help", "--bogus"}).outcome, ParseOutcome::Help);
    EXPECT_EQ(parse({"--version"}).outcome, ParseOutcome::Version);
    EXPECT_EQ(parse({"--version", "--help"}).outcome, ParseOutcome::Version);
}

// Every option the parser takes is in the usage, each at the start of a line of its own.
TEST(WaylandOptions, UsageListsEveryOptionItTakes)
{
    const std::string& usage = waylandUsage();
    // This list is kept by hand, so a new option is checked only once its name is added here.
    for (const char* name : {"--window", "--background", "--output", "--mirrors", "--seed",
                             "--time", "--help", "--version"}) {
        // The newline and two blanks tie the match to the start of a line, so a mention of the
        // option within another's description does not count.
        const std::string start = std::string("\n  ") + name;
        const std::size_t at = usage.find(start);
        // Has to be an ASSERT: with npos, the index computed below would be meaningless.
        ASSERT_NE(at, std::string::npos) << name;
        // Rules out a longer name that merely begins with this one, as --windows would for
        // --window. At the very end of the text this reads the terminating null, which the check
        // below refuses.
        const char after = usage[at + start.size()];
        EXPECT_TRUE(after == ' ' || after == '\n') << name;
        // rfind from position 0 can match only at the start, so this asks whether the error begins
        // with those words. Options given without their value still pass, since --seed alone fails
        // with a different message.
        EXPECT_NE(parse({name}).error.rfind("unknown option", 0), 0u) << name;
    }
    EXPECT_EQ(usage.back(), '\n');
}

}  // namespace
