// The display mode's options: where to draw, the window's geometry, "Use Mirrors", the frame
// rate shown and the pause between frames, the visual, and the resources that may set them.
#include "x11/display_mode_options.h"

#include <algorithm>
#include <cstring>
#include <iterator>

// Turns the text of command-line arguments and X resource values into a settings record.
// parseDisplayModeOptions walks the arguments once, left to right, and hands each value to a small
// parser; applyResource sends resource values through the same parsers, so both sources accept the
// same spellings. The parsers return false on bad text and write their output only on success,
// which lets callers pass a live setting directly. The walk also collects a bit for each setting
// that a resource could give too, so that the command line can take precedence later. Nothing here
// talks to the X server.
const char* const displayModeUsage =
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
    "Every option may also be written with two dashes.\n";

// Only settings with a ResourceSetting bit have a row; the target, geometry, display and
// synchronous mode come from the command line alone.
const ResourceName resourceNames[5] = {
    {"mirrors", "Mirrors", MirrorsSetting}, {"delay", "Delay", DelaySetting},
    {"fps", "Fps", FrameRateSetting},       {"visual", "Visual", VisualSetting},
    {"install", "Install", InstallSetting},
};

namespace {

constexpr int largestSize = 32767;  // X sizes and offsets are 16-bit

// Reads decimal digits into value, at most `limit`; false when there are none or the
// number is past the limit. p is left after the digits.
bool readNumber(const char*& p, int limit, int& value)
{
    if (*p < '0' || *p > '9')
        return false;
    long number = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // The limit is tested after every digit, so number never exceeds ten times the limit plus
        // nine and cannot overflow, however long the digit run is.
        number = number * 10 + (*p - '0');
        if (number > limit)
            return false;
    }
    value = static_cast<int>(number);
    return true;
}

// The sign goes into fromFarEdge and the value stays non-negative, which keeps "-0" (flush with
// the far edge) distinct from "+0". A second sign, as in "+-5", fails because readNumber wants a
// digit next.
bool readOffset(const char*& p, int& value, bool& fromFarEdge)
{
    if (*p != '+' && *p != '-')
        return false;
    fromFarEdge = *p == '-';
    ++p;
    return readNumber(p, largestSize, value);
}

// Equal but for the case of ASCII letters.
bool sameWord(const char* text, const char* word)
{
    for (; *text != '\0' && *word != '\0'; ++text, ++word) {
        // Only text is folded, so word must be given in lower case; a capital in word could never
        // match.
        const char lower =
            *text >= 'A' && *text <= 'Z' ? static_cast<char>(*text - 'A' + 'a') : *text;
        if (lower != *word)
            return false;
    }
    // At least one string has ended here. Equality means both have, so a mere prefix such as "tru"
    // does not match "true".
    return *text == *word;
}

// These phrases complete both "not ..." and "takes ...", so they must read well after either. The
// upper bound is spelled out and has to be kept equal to largestDelayMicroseconds.
const char* const delayWanted = "microseconds from 0 to 60000000";
const char* const visualWanted = "best, default, a visual class name or a visual id";

// The option's name without its leading dash or two; null when the text is no option.
const char* optionName(const char* arg)
{
    if (arg[0] != '-' || arg[1] == '\0')
        return nullptr;
    const char* name = arg + 1;
    // A lone "--" keeps its second dash as the name "-", which then fails as an unknown option
    // rather than as an empty name.
    if (name[0] == '-' && name[1] != '\0')
        ++name;
    return name;
}

}  // namespace

bool parseWindowId(const char* text, std::uint32_t& id)
{
    const char* p = text;
    unsigned base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    // Catches both empty text and a bare "0x", which the digit loop would otherwise pass over.
    if (*p == '\0')
        return false;
    std::uint64_t number = 0;
    for (; *p != '\0'; ++p) {
        unsigned digit = 0;
        if (*p >= '0' && *p <= '9')
            digit = static_cast<unsigned>(*p - '0');
        else if (base == 16 && *p >= 'a' && *p <= 'f')
            digit = static_cast<unsigned>(*p - 'a') + 10u;
        else if (base == 16 && *p >= 'A' && *p <= 'F')
            digit = static_cast<unsigned>(*p - 'A') + 10u;
        else
            return false;
        // number is at most 32 bits wide before this step, so the product fits in 64 bits and the
        // check below sees the true value. "0x1A" gives 1, then 1 * 16 + 10 = 26. A leading 0
        // without x stays decimal: "010" is 10.
        number = number * base + digit;
        if (number > 0xffffffffu)
            return false;
    }
    if (number == 0)
        return false;
    id = static_cast<std::uint32_t>(number);
    return true;
}

bool parseGeometry(const char* text, WindowGeometry& geometry)
{
    // Filled from scratch, so a later -geometry replaces an earlier one entirely: "+5+5" after
    // "640x480" drops the size.
    WindowGeometry parsed;
    const char* p = text;
    if (*p == '=')
        ++p;
    if (*p >= '0' && *p <= '9') {
        if (!readNumber(p, largestSize, parsed.width) || (*p != 'x' && *p != 'X'))
            return false;
        ++p;
        if (!readNumber(p, largestSize, parsed.height))
            return false;
        if (parsed.width == 0 || parsed.height == 0)
            return false;
        parsed.hasSize = true;
    }
    // The sign is only peeked at, since readOffset consumes it. Both offsets are required once one
    // begins: "640x480-0+10" gives x 0 from the right and y 10 from the top, while "640x480+5"
    // fails.
    if (*p == '+' || *p == '-') {
        if (!readOffset(p, parsed.x, parsed.xFromRight) ||
            !readOffset(p, parsed.y, parsed.yFromBottom))
            return false;
        parsed.hasPosition = true;
    }
    if (*p != '\0' || (!parsed.hasSize && !parsed.hasPosition))
        return false;
    geometry = parsed;
    return true;
}

bool parseDelay(const char* text, long& microseconds)
{
    // Rejects empty text, which the loop would accept as 0.
    if (*text < '0' || *text > '9')
        return false;
    long number = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        number = number * 10 + (*p - '0');
        if (number > largestDelayMicroseconds)
            return false;
    }
    microseconds = number;
    return true;
}

bool parseVisual(const char* text, VisualRequest& visual)
{
    static const struct {
        const char* name;
        VisualClass visualClass;
    } classes[] = {
        {"staticgray", VisualClass::StaticGrayClass},
        {"grayscale", VisualClass::GrayScaleClass},
        {"staticcolor", VisualClass::StaticColorClass},
        {"pseudocolor", VisualClass::PseudoColorClass},
        {"truecolor", VisualClass::TrueColorClass},
        {"directcolor", VisualClass::DirectColorClass},
    };
    VisualRequest parsed;
    if (sameWord(text, "best")) {
        parsed.kind = VisualKind::Best;
    } else if (sameWord(text, "default")) {
        // Trying the id before the class names is unambiguous: every class name starts with a
        // letter, which parseWindowId refuses.
        parsed.kind = VisualKind::Default;
    } else if (parseWindowId(text, parsed.id)) {
        parsed.kind = VisualKind::Id;
    } else {
        const auto named = std::find_if(std::begin(classes), std::end(classes),
                                        [text](const auto& c) { return sameWord(text, c.name); });
        if (named == std::end(classes))
            return false;
        parsed.kind = VisualKind::Class;
        parsed.visualClass = named->visualClass;
    }
    visual = parsed;
    return true;
}

bool parseBoolean(const char* text, bool& value)
{
    for (const char* word : {"true", "yes", "on", "1"}) {
        if (sameWord(text, word)) {
            value = true;
            return true;
        }
    }
    for (const char* word : {"false", "no", "off", "0"}) {
        if (sameWord(text, word)) {
            value = false;
            return true;
        }
    }
    return false;
}

// Does not look at which settings the command line gave; the caller has to leave those out.
std::string applyResource(DisplayModeOptions& options, ResourceSetting setting, const char* value)
{
    const auto wrong = [value](const char* what) {
        return std::string("not ") + what + ": \"" + value + "\"";
    };
    switch (setting) {
    case MirrorsSetting:
        return parseBoolean(value, options.mirrors) ? "" : wrong("true or false");
    case DelaySetting:
        return parseDelay(value, options.delayMicroseconds) ? "" : wrong(delayWanted);
    case FrameRateSetting:
        return parseBoolean(value, options.showFrameRate) ? "" : wrong("true or false");
    case VisualSetting:
        return parseVisual(value, options.visual) ? "" : wrong(visualWanted);
    case InstallSetting:
        return parseBoolean(value, options.installColormap) ? "" : wrong("true or false");
    }
    return wrong("a setting");
}

ParsedOptions parseDisplayModeOptions(int argc, const char* const* argv)
{
    ParsedOptions result;
    // An alias into result, so settings read before an error or -help are still in what is
    // returned.
    DisplayModeOptions& options = result.options;
    const auto fail = [&result](std::string error) {
        result.outcome = ParseOutcome::Error;
        result.error = std::move(error);
        return result;
    };
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* name = optionName(arg);
        if (!name)
            return fail(std::string("unexpected argument \"") + arg + "\"");
        const auto is = [name](const char* wanted) { return std::strcmp(name, wanted) == 0; };
        const bool takesValue =
            is("window-id") || is("geometry") || is("display") || is("delay") || is("visual");
        const char* value = nullptr;
        if (takesValue) {
            if (i + 1 >= argc)
                return fail(std::string(arg) + " needs a value");
            // The next argument is taken whatever it looks like: "-delay -fps" reads "-fps" as the
            // delay and fails, and does not turn the frame rate on.
            value = argv[++i];
        }
        // Only for options that take a value; value is null for the others and must not be
        // appended to a string.
        const auto bad = [&](const char* what) {
            return fail(std::string(arg) + " takes " + what + ", not \"" + value + "\"");
        };
        if (is("root")) {
            options.target = DrawTarget::Root;
        } else if (is("window")) {
            options.target = DrawTarget::OwnWindow;
        } else if (is("window-id")) {
            if (!parseWindowId(value, options.windowId))
                return fail(std::string("not a window id: \"") + value + "\"");
            // Set only after the id has parsed. A later -root or -window changes the target and
            // leaves windowId behind, unused.
            options.target = DrawTarget::WindowId;
        } else if (is("geometry")) {
            if (!parseGeometry(value, options.geometry))
                return fail(std::string("not a geometry (WxH+X+Y): \"") + value + "\"");
        } else if (is("display")) {
            options.display = value;
        } else if (is("mirrors") || is("no-mirrors")) {
            options.mirrors = is("mirrors");
            // Marked even when the value equals the default, so an explicit -mirrors still beats a
            // resource that says false.
            result.setOnCommandLine |= MirrorsSetting;
        } else if (is("fps")) {
            options.showFrameRate = true;
            result.setOnCommandLine |= FrameRateSetting;
        } else if (is("delay")) {
            if (!parseDelay(value, options.delayMicroseconds))
                return bad(delayWanted);
            result.setOnCommandLine |= DelaySetting;
        } else if (is("visual")) {
            if (!parseVisual(value, options.visual))
                return bad(visualWanted);
            result.setOnCommandLine |= VisualSetting;
        } else if (is("install")) {
            options.installColormap = true;
            result.setOnCommandLine |= InstallSetting;
        } else if (is("sync")) {
            options.synchronous = true;
        } else if (is("help") || is("h")) {
            // Ends the walk at once: mistakes after -help go unreported, while one before it has
            // already returned an error.
            result.outcome = ParseOutcome::Help;
            return result;
        } else {
            return fail(std::string("unknown option \"") + arg + "\"");
        }
    }
    return result;
}
