// prismora-wayland's options from one table: a row gives an option's name, what it sets and
// its line in the usage text; the parsing and the usage are both read from the rows.
#include "wayland/wayland_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>

namespace {

// Reads an option's value (null for a flag) into the options; false when the value is not
// one it takes.
using ReadOption = bool (*)(const char* value, WaylandOptions& options);

bool allDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Decimal digits only, 0 to 4294967295: render_show's --seed without the sign and blanks
// strtoul would let by (from_chars of an unsigned number takes neither).
bool readSeed(const char* value, WaylandOptions& options)
{
    const std::string_view text(value);
    std::uint32_t seed = 0;
    const char* last = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), last, seed);
    if (read.ec != std::errc() || read.ptr != last)
        return false;
    options.seedPinned = true;
    options.seed = seed;
    return true;
}

// Seconds, digits with an optional fraction ("21", "2.5"), up to a day.
bool readTime(const char* value, WaylandOptions& options)
{
    const std::string_view text(value);
    const std::size_t point = text.find('.');
    const bool fractionOk = point == std::string_view::npos || allDigits(text.substr(point + 1));
    if (!allDigits(text.substr(0, point)) || !fractionOk)
        return false;
    double seconds = 0.0;
    const char* last = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), last, seconds);
    if (read.ec != std::errc() || read.ptr != last || !std::isfinite(seconds) ||
        seconds > longestStillSeconds)
        return false;
    options.stillPinned = true;
    options.stillMilliseconds = static_cast<std::int64_t>(std::llround(seconds * 1000.0));
    return true;
}

bool readMirrors(const char* value, WaylandOptions& options)
{
    if (std::strcmp(value, "on") != 0 && std::strcmp(value, "off") != 0)
        return false;
    options.mirrors = std::strcmp(value, "on") == 0;
    return true;
}

bool readOutput(const char* value, WaylandOptions& options)
{
    if (value[0] == '\0')
        return false;
    options.output = value;
    return true;
}

template <RunMode mode> bool runAs(const char*, WaylandOptions& options)
{
    options.mode = mode;
    return true;
}

struct OptionRow {
    const char* name;     // after the two dashes
    const char* value;    // the value's name in the usage; null for a flag
    ReadOption read;      // null for --help and --version
    const char* wanted;   // what a wrong value is said not to be
    const char* help;     // the usage's text
    ParseOutcome ending;  // Run, or what the option ends the reading with
};

constexpr OptionRow optionRows[] = {
    {"window", nullptr, runAs<RunMode::Window>, nullptr,
     "a normal window titled Prismora; q, Escape or closing it end it", ParseOutcome::Run},
    {"background", nullptr, runAs<RunMode::Background>, nullptr,
     "the wallpaper: under the windows, on every output, taking no input", ParseOutcome::Run},
    {"output", "NAME", readOutput, "an output's name",
     "the output of the show (saver) or of the wallpaper, e.g. HEADLESS-1", ParseOutcome::Run},
    {"mirrors", "on|off", readMirrors, "on or off",
     "on: the full kaleidoscope (the default); off: one wedge, outlined in red", ParseOutcome::Run},
    {"seed", "S", readSeed, "a whole number from 0 to 4294967295",
     "start the show from the calendar time S, in whole seconds (default: now)", ParseOutcome::Run},
    {"time", "T", readTime, "seconds from 0 to 86400, such as 21 or 2.5",
     "hold the show still at T seconds of scene time", ParseOutcome::Run},
    {"help", nullptr, nullptr, nullptr, "print this text and end", ParseOutcome::Help},
    {"version", nullptr, nullptr, nullptr, "print the version and end", ParseOutcome::Version},
};

const OptionRow* findOption(std::string_view name)
{
    for (const OptionRow& row : optionRows) {
        if (name == row.name)
            return &row;
    }
    return nullptr;
}

// The text in double quotes, a control character written as \xNN, so a message stays on
// one line.
std::string quoted(std::string_view text)
{
    static const char digits[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            out += digits[byte >> 4];
            out += digits[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

ParsedWaylandOptions failed(ParsedWaylandOptions parsed, std::string error)
{
    parsed.outcome = ParseOutcome::Error;
    parsed.error = std::move(error);
    return parsed;
}

// Reads one option at argv[i] (moving i past its value); false with the error set when it
// is wrong.
bool readOne(int argc, const char* const* argv, int& i, ParsedWaylandOptions& parsed)
{
    const std::string_view arg(argv[i]);
    if (arg.size() < 3 || arg.substr(0, 2) != "--") {
        parsed = failed(parsed, "unexpected argument " + quoted(arg) +
                                    " (options are written with two dashes)");
        return false;
    }
    const std::size_t equals = arg.find('=');
    const std::string_view name =
        arg.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
    const OptionRow* row = findOption(name);
    if (!row) {
        parsed = failed(parsed, "unknown option " + quoted(arg));
        return false;
    }
    const std::string option = std::string("--") + row->name;
    if (!row->value) {
        if (equals != std::string_view::npos) {
            parsed = failed(parsed, option + " takes no value");
            return false;
        }
        parsed.outcome = row->ending;
        return row->ending == ParseOutcome::Run ? row->read(nullptr, parsed.options) : true;
    }
    const char* value = nullptr;
    if (equals != std::string_view::npos) {
        value = argv[i] + equals + 1;
    } else if (i + 1 < argc) {
        value = argv[++i];
    } else {
        parsed = failed(parsed, option + " needs a value (" + row->wanted + ")");
        return false;
    }
    if (!row->read(value, parsed.options)) {
        parsed = failed(parsed,
                        "bad value " + quoted(value) + " for " + option + ": not " + row->wanted);
        return false;
    }
    return true;
}

std::string usageText()
{
    std::string text = "usage: prismora-wayland [OPTION]...\n"
                       "The Prismora kaleidoscope on a Wayland desktop: by default a screen "
                       "saver over every output,\nended by a key, a button, a touch or the "
                       "pointer moved.\n\n";
    for (const OptionRow& row : optionRows) {
        std::string left = std::string("  --") + row.name;
        if (row.value)
            left += std::string(" ") + row.value;
        left.resize(std::max<std::size_t>(left.size() + 2, 22), ' ');
        text += left + row.help + "\n";
    }
    return text;
}

}  // namespace

ParsedWaylandOptions parseWaylandOptions(int argc, const char* const* argv)
{
    ParsedWaylandOptions parsed;
    for (int i = 1; i < argc; ++i) {
        // Only --window and --background change the mode, and the saver has no option.
        const RunMode before = parsed.options.mode;
        if (!readOne(argc, argv, i, parsed) || parsed.outcome != ParseOutcome::Run)
            return parsed;
        if (before != RunMode::Saver && parsed.options.mode != before)
            return failed(parsed, "--window and --background cannot be given together");
    }
    return parsed;
}

const std::string& waylandUsage()
{
    static const std::string text = usageText();
    return text;
}
