// The display mode's options from one table: a row gives how an option is written, what it
// sets, its lines in the usage text and the X resource that may set the same; the command
// line, the resources and the usage text are all read from the rows.
#include "x11/display_mode_options.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// What an option does: reads its value, or a flag's "true" ("false" for its -no- form), into
// the options; false when the text is not one it takes (the options are then as they were).
// An X resource of the same name gives its text to the same reader.
using ReadOption = bool (*)(const char* text, DisplayModeOptions& options);

template <DrawTarget target> bool drawOn(const char*, DisplayModeOptions& options)
{
    options.target = target;
    return true;
}

// Parses the text into the options' field.
template <auto field, auto parse> bool into(const char* text, DisplayModeOptions& options)
{
    return parse(text, options.*field);
}

bool readWindowId(const char* text, DisplayModeOptions& options)
{
    if (!parseWindowId(text, options.windowId))
        return false;
    options.target = DrawTarget::WindowId;
    return true;
}

bool readDisplay(const char* text, DisplayModeOptions& options)
{
    options.display = text;
    return true;
}

// An option the daemon's GL display modes take that means nothing here: its value, if it
// has one, is taken whatever it is.
bool noEffect(const char*, DisplayModeOptions&) { return true; }

// One option: how it is written, what it sets, what the usage says of it.
struct OptionRow {
    // After the dash or two.
    const char* name = nullptr;
    // Null for -help.
    ReadOption read = nullptr;
    // Its text in the usage; null: the usage does not list it.
    const char* help = nullptr;
    // The name of its value in the usage ("USEC"); null: it takes none, it is a flag.
    const char* value = nullptr;
    // What a wrong value is said not to be.
    const char* wanted = nullptr;
    // The value as the usage's first lines write it, where that is not its name.
    const char* form = nullptr;
    // The name of its negative form ("no-fps"), which sets it false; null: it has none.
    // "no-" and its name reads the same.
    const char* noForm = nullptr;
    // The usage's text for its negative form.
    const char* noFormHelp = nullptr;
    // The bit of the X resource of the same name that sets the same thing; 0: none does.
    ResourceSetting setting{};
    // In the usage's first lines, one choice with the option before (one pair of brackets).
    bool choiceWithBefore = false;

    constexpr OptionRow orBefore() const
    {
        OptionRow row = *this;
        row.choiceWithBefore = true;
        return row;
    }
    constexpr OptionRow shownAs(const char* shown) const
    {
        OptionRow row = *this;
        row.form = shown;
        return row;
    }
    constexpr OptionRow withNoForm(const char* negative, const char* text) const
    {
        OptionRow row = *this;
        row.noForm = negative;
        row.noFormHelp = text;
        return row;
    }
    constexpr OptionRow alsoResource(ResourceSetting resource) const
    {
        OptionRow row = *this;
        row.setting = resource;
        return row;
    }
};

constexpr OptionRow flag(const char* name, ReadOption read, const char* help)
{
    OptionRow row;
    row.name = name;
    row.read = read;
    row.help = help;
    return row;
}

constexpr OptionRow valued(const char* name, const char* value, ReadOption read, const char* wanted,
                           const char* help)
{
    OptionRow row = flag(name, read, help);
    row.value = value;
    row.wanted = wanted;
    return row;
}

using Options = DisplayModeOptions;

// Every option, in the order the usage lists them.
constexpr OptionRow optionRows[] = {
    flag("root", drawOn<DrawTarget::Root>,
         "draw on the window named by $XSCREENSAVER_WINDOW, else on the root window (how the "
         "XScreenSaver daemon runs it)"),
    flag("window", drawOn<DrawTarget::OwnWindow>,
         "draw in a window of its own (the default); q, Escape or the close button end it")
        .orBefore(),
    valued("window-id", "ID", readWindowId, "a window id (decimal or 0x hex)",
           "draw in the existing window ID (decimal or 0x hex)")
        .orBefore(),
    valued("geometry", "G", into<&Options::geometry, parseGeometry>, "a geometry (WxH+X+Y)",
           "size and place of its own window, as WxH+X+Y")
        .shownAs("WxH+X+Y"),
    valued("display", "NAME", readDisplay, "a display name",
           "the X display to use (default $DISPLAY)"),
    flag("mirrors", into<&Options::mirrors, parseBoolean>, "the full kaleidoscope (the default)")
        .withNoForm("no-mirrors", "one wedge, unclipped, outlined in red")
        .alsoResource(MirrorsSetting),
    flag("fps", into<&Options::showFrameRate, parseBoolean>,
         "show the frame rate, the load and the polygons of a frame in the lower left corner")
        .withNoForm("no-fps", "show none of that (the default)")
        .alsoResource(FrameRateSetting),
    valued("delay", "USEC", into<&Options::delayMicroseconds, parseDelay>,
           "microseconds from 0 to 60000000",
           "pause after each frame, in microseconds (default 10000)")
        .alsoResource(DelaySetting),
    valued("visual", "VISUAL", into<&Options::visual, parseVisual>,
           "best, default, GL, a visual class name or a visual id",
           "visual of a window it makes: best (the default, as GL), default, a class name "
           "such as TrueColor, or a visual id")
        .alsoResource(VisualSetting),
    flag("install", into<&Options::installColormap, parseBoolean>,
         "install the colormap of a window it makes")
        .withNoForm("noinstall", "leave it to the window manager (the default)")
        .alsoResource(InstallSetting),
    flag("sync", into<&Options::synchronous, parseBoolean>,
         "make every X call synchronous (for debugging)"),
    flag("mono", noEffect, "no effect here; taken, as the daemon's GL display modes take it"),
    flag("pair", noEffect, "no effect here; taken likewise"),
    valued("background", "C", noEffect, "a colour", "no effect here, nor has -bg C; taken likewise")
        .shownAs("COLOR"),
    valued("foreground", "C", noEffect, "a colour", "no effect here, nor has -fg C; taken likewise")
        .shownAs("COLOR"),
    valued("bg", "C", noEffect, "a colour", nullptr),
    valued("fg", "C", noEffect, "a colour", nullptr),
    flag("help", nullptr, "print this text and end"),
    flag("h", nullptr, nullptr),  // -help's short form, which the usage leaves out
};

// The rows' resources, looked up in the order of their bits.
struct Resources {
    std::array<ResourceName, std::size(optionRows)> names{};
    std::size_t count = 0;
};

constexpr Resources collectResources()
{
    Resources resources;
    for (unsigned bit = 1; bit != 0; bit <<= 1) {
        for (const OptionRow& row : optionRows) {
            if (row.setting == bit)
                resources.names[resources.count++] = {row.name, row.setting};
        }
    }
    return resources;
}

constexpr Resources rowResources = collectResources();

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

// The row of the option named, and whether it was named in its negative form; null when no
// row has that name.
const OptionRow* findOption(const char* name, bool& noForm)
{
    for (const OptionRow& row : optionRows) {
        noForm = row.noForm &&
                 (std::strcmp(name, row.noForm) == 0 ||
                  (std::strncmp(name, "no-", 3) == 0 && std::strcmp(name + 3, row.name) == 0));
        if (noForm || std::strcmp(name, row.name) == 0)
            return &row;
    }
    return nullptr;
}

// The text in double quotes, a control character in it written as \n, \t or \xNN, so that
// a message about it stays on one line.
std::string quoted(const char* text)
{
    std::string out = "\"";
    for (const char* c = text; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (*c == '\n') {
            out += "\\n";
        } else if (*c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            static const char digits[] = "0123456789abcdef";
            out += "\\x";
            out += digits[byte >> 4];
            out += digits[byte & 0xf];
        } else {
            out += *c;
        }
    }
    return out + "\"";
}

// Whether the argument reads as a value rather than as an option: anything but an option,
// and a negative number ("-1"), which is the value of the option before it.
bool valueLike(const char* arg)
{
    return !optionName(arg) || (arg[1] >= '0' && arg[1] <= '9') || arg[1] == '.';
}

// Whether the argument after an option that takes a value is, instead of that value, one of
// the options ("-delay -root"): then the value is missing and the option is read as such.
bool optionInsteadOfValue(const char* next)
{
    bool noForm = false;
    return !valueLike(next) && findOption(optionName(next), noForm);
}

constexpr std::size_t usageWidth = 86;  // the widest a line of the usage text gets
constexpr std::size_t helpColumn = 18;  // where the text of an option starts

// Appends the word to the last line of out after a space or, where it would pass
// usageWidth, on a line of its own starting at indent.
void appendWord(std::string& out, const std::string& word, std::size_t indent)
{
    const std::size_t lineLength = out.size() - (out.rfind('\n') + 1);
    if (lineLength + 1 + word.size() > usageWidth)
        out += "\n" + std::string(indent, ' ');
    else
        out += ' ';
    out += word;
}

// The usage's first lines: every option listed, in brackets, with the other choices of the
// same setting in the same brackets.
std::string synopsis()
{
    std::vector<std::string> choices;
    for (const OptionRow& row : optionRows) {
        if (!row.help)
            continue;
        std::string choice = std::string("-") + row.name;
        if (row.value)
            choice += std::string(" ") + (row.form ? row.form : row.value);
        if (row.noForm)
            choice += std::string(" | -") + row.noForm;
        if (row.choiceWithBefore && !choices.empty())
            choices.back() += " | " + choice;
        else
            choices.push_back(choice);
    }
    const std::string command = "usage: prismora";
    std::string out = command;
    for (const std::string& choice : choices)
        appendWord(out, "[" + choice + "]", command.size() + 1);  // under the first bracket
    return out + "\n";
}

// The option and its value's name, then its text in words from helpColumn on.
void appendHelp(std::string& out, const std::string& option, const std::string& help)
{
    std::string line = "  " + option;
    line.resize(std::max(helpColumn - 1, line.size()), ' ');
    out += line;
    for (std::size_t start = 0; start < help.size();) {
        const std::size_t end = std::min(help.find(' ', start), help.size());
        appendWord(out, help.substr(start, end - start), helpColumn);
        start = end + 1;
    }
    out += '\n';
}

std::string usageText()
{
    std::string out = synopsis();
    for (const OptionRow& row : optionRows) {
        if (!row.help)
            continue;
        const std::string option = std::string("-") + row.name;
        appendHelp(out, row.value ? option + " " + row.value : option, row.help);
        if (row.noForm)
            appendHelp(out, std::string("-") + row.noForm, row.noFormHelp);
    }
    return out + "Every option may also be written with two dashes.\n";
}

}  // namespace

const ResourceList resourceNames{rowResources.names.data(), rowResources.count};

const std::string& displayModeUsage()
{
    static const std::string usage = usageText();
    return usage;
}

std::string applyResource(DisplayModeOptions& options, ResourceSetting setting, const char* value)
{
    const auto row =
        std::find_if(std::begin(optionRows), std::end(optionRows), [setting](const OptionRow& r) {
            return setting != ResourceSetting{} && r.setting == setting;
        });
    const char* wanted = "a setting";
    if (row != std::end(optionRows)) {
        if (row->read(value, options))
            return "";
        wanted = row->value ? row->wanted : "true or false";  // a flag's resource is a boolean
    }
    return std::string("not ") + wanted + ": " + quoted(value);
}

ParsedOptions parseDisplayModeOptions(int argc, const char* const* argv)
{
    ParsedOptions result;
    const auto leaveOut = [&result](std::string what) {
        result.warnings.push_back(std::move(what) + "; left out");
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* name = optionName(argv[i]);
        if (!name) {
            leaveOut("unexpected argument " + quoted(argv[i]));
            continue;
        }
        bool noForm = false;
        const OptionRow* row = findOption(name, noForm);
        if (!row) {
            // Another program's option, perhaps with a value: the value goes with it.
            std::string what = "unknown option " + quoted(argv[i]);
            if (i + 1 < argc && valueLike(argv[i + 1])) {
                ++i;
                what += " (with " + quoted(argv[i]) + ")";
            }
            leaveOut(what);
            continue;
        }
        if (!row->read) {
            result.outcome = ParseOutcome::Help;
            continue;
        }
        const char* value = noForm ? "false" : "true";
        if (row->value) {
            if (i + 1 >= argc || optionInsteadOfValue(argv[i + 1])) {
                leaveOut(arg + " needs a value");
                continue;
            }
            value = argv[++i];
        }
        if (!row->read(value, result.options)) {
            leaveOut(arg + " takes " + row->wanted + ", not " + quoted(value));
            continue;
        }
        result.setOnCommandLine |= row->setting;
    }
    return result;
}
