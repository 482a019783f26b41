// The command line of prismora-wayland: options with two dashes, a value either after '='
// or as the next argument ("--seed=5", "--seed 5"), numbers read strictly. One table in
// wayland_options.cpp describes every option; the parsing and the usage text are read from it.
// Portable, so it is unit-tested and fuzzed natively.
#pragma once

#include <cstdint>
#include <string>

enum class RunMode {
    Saver,       // the default: the show over everything, ended by input
    Window,      // --window: a normal window titled "Prismora"
    Background,  // --background: the wallpaper, under the windows, taking no input
};

// The longest still --time takes, in seconds: a day, as render_show takes its times.
constexpr double longestStillSeconds = 86400.0;

struct WaylandOptions {
    RunMode mode = RunMode::Saver;
    std::string output;  // --output NAME: the wl_output's name; empty for the default
    bool mirrors = true;
    bool seedPinned = false;  // --seed S: the calendar seconds the show starts from
    std::uint32_t seed = 0;
    bool stillPinned = false;  // --time T: the show held still at T seconds of scene time
    std::int64_t stillMilliseconds = 0;
};

enum class ParseOutcome {
    Run,      // options holds what to do
    Help,     // --help: the usage text on standard output, status 0
    Version,  // --version: "prismora-wayland VERSION" on standard output, status 0
    Error,    // error holds the one line to print after "prismora-wayland: ", status 1
};

struct ParsedWaylandOptions {
    ParseOutcome outcome = ParseOutcome::Run;
    WaylandOptions options;
    std::string error;
};

// argv[0] is the program; the rest are read in order, and the first that is wrong ends the
// reading with its error. --help and --version end it too, with what was read before.
ParsedWaylandOptions parseWaylandOptions(int argc, const char* const* argv);

// The usage text, lines ending in a newline.
const std::string& waylandUsage();
