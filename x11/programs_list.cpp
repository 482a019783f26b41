// The daemon's programs list, read and added to line by line.
#include "x11/programs_list.h"

#include <cstddef>
#include <vector>

const char* const daemonModeFolder = "/usr/libexec/xscreensaver";

namespace {

constexpr const char* whitespace = " \t";
constexpr const char* header =
    "# The XScreenSaver daemon's settings, made by prismora-add-to-xscreensaver: the\n"
    "# daemon's default display modes, and prismora after them.\n\n";

// A text's lines, each with its newline (the last one may have none).
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line;
    return text;
}

std::string withoutNewline(const std::string& line)
{
    return !line.empty() && line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
}

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(whitespace);
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(whitespace) - first + 1);
}

// A backslash at its end goes on to the next line.
bool continues(const std::string& line)
{
    const std::string content = withoutNewline(line);
    return !content.empty() && content.back() == '\\';
}

// Where the value of a programs resource begins on this line (just past the colon), or npos.
// The key may be written as the settings file writes it or as the app-defaults file does
// (a comment, after "#" or "!", names no resource).
std::size_t programsValueStart(const std::string& line)
{
    std::size_t at = line.find_first_not_of(whitespace);
    if (at == std::string::npos)
        return std::string::npos;
    if (line.compare(at, 12, "XScreenSaver") == 0)
        at += 12;
    if (at < line.size() && (line[at] == '*' || line[at] == '.'))
        ++at;
    if (line.compare(at, 8, "programs") != 0)
        return std::string::npos;
    at = line.find_first_not_of(whitespace, at + 8);
    return at != std::string::npos && line[at] == ':' ? at + 1 : std::string::npos;
}

// The last programs resource of a text: its first and last lines, and where its value begins.
struct ListLines {
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t valueStart = 0;
};

std::optional<ListLines> findList(const std::vector<std::string>& lines)
{
    std::optional<ListLines> found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t start = programsValueStart(lines[i]);
        std::size_t last = i;
        while (last + 1 < lines.size() && continues(lines[last]))
            ++last;
        if (start != std::string::npos)
            found = ListLines{i, last, start};
        i = last;
    }
    return found;
}

// The value of the lines first to last of a list, continuations joined.
std::string valueOf(const std::vector<std::string>& lines, const ListLines& list, std::size_t last)
{
    std::string value;
    for (std::size_t i = list.first; i <= last; ++i) {
        std::string content = withoutNewline(lines[i]);
        if (i == list.first)
            content = content.substr(list.valueStart);
        if (continues(lines[i]))
            content.pop_back();
        value += content;
    }
    return value;
}

// The list's entries, one command each, as the daemon splits them at "\n".
std::vector<std::string> entriesOf(const std::string& value)
{
    std::vector<std::string> entries;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = value.find("\\n", start);
        const std::string entry = trimmed(value.substr(start, end - start));
        if (!entry.empty())
            entries.push_back(entry);
        if (end == std::string::npos)
            return entries;
        start = end + 2;
    }
}

std::string nextWord(const std::string& entry, std::size_t& at)
{
    const std::size_t first = entry.find_first_not_of(whitespace, at);
    if (first == std::string::npos) {
        at = entry.size();
        return "";
    }
    const std::size_t end = entry.find_first_of(whitespace, first);
    at = end == std::string::npos ? entry.size() : end;
    return entry.substr(first, at - first);
}

// An entry is "[-] ["name"] [visual:] command arguments": whether its command is prismora.
bool namesPrismora(const std::string& entry)
{
    std::size_t at = 0;
    if (entry[0] == '-')
        at = 1;
    at = entry.find_first_not_of(whitespace, at);
    if (at != std::string::npos && entry[at] == '"') {
        const std::size_t close = entry.find('"', at + 1);
        at = close == std::string::npos ? entry.size() : close + 1;
    }
    std::string word = nextWord(entry, at);
    if (!word.empty() && word.back() == ':')
        word = nextWord(entry, at);
    const std::size_t slash = word.rfind('/');
    return word.substr(slash == std::string::npos ? 0 : slash + 1) == "prismora";
}

// An entry as the messages quote it: its words one space apart.
std::string spoken(const std::string& entry)
{
    std::string words;
    std::size_t at = 0;
    for (std::string word = nextWord(entry, at); !word.empty(); word = nextWord(entry, at))
        words += (words.empty() ? "" : " ") + word;
    return words;
}

// Whether a value that goes on after this text needs a "\n" first to begin a new entry.
bool needsSeparator(const std::string& value)
{
    const std::string before = trimmed(value);
    return !before.empty() &&
           (before.size() < 2 || before.compare(before.size() - 2, 2, "\\n") != 0);
}

// prismora's line as the settings program writes its lines; continued when another line of
// the list follows it.
std::string prismoraLine(const std::string& program, bool separate, bool continued)
{
    return std::string(separate ? "\\n" : "") + "  GL: \t\t\t\t" + program +
           " --root\t\t\t    \\n" + (continued ? "\\" : "") + "\n";
}

// Adds prismora's line at the end of the list in lines.
void appendToList(std::vector<std::string>& lines, const ListLines& list,
                  const std::string& program, ProgramsEdit& edit)
{
    const std::string lastLine = withoutNewline(lines[list.last]);
    // The settings program ends its list with an empty line after a continued one: the new
    // line goes before it, and no line changes.
    if (list.last > list.first && trimmed(lastLine).empty()) {
        const std::string value = valueOf(lines, list, list.last - 1);
        edit.number = static_cast<int>(entriesOf(value).size()) + 1;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(list.last),
                     prismoraLine(program, needsSeparator(value), true));
        return;
    }
    const std::string value = valueOf(lines, list, list.last);
    edit.number = static_cast<int>(entriesOf(value).size()) + 1;
    edit.lineBeforeContinued = true;
    lines[list.last] = lastLine + (needsSeparator(value) ? "\\n" : "") + "\\\n";
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(list.last) + 1,
                 prismoraLine(program, false, false));
}

// A programs list of the defaults' modes (none when they cannot be read), and prismora's
// line after them.
std::string listFromDefaults(const std::optional<std::string>& defaults, const std::string& program,
                             ProgramsEdit& edit)
{
    std::vector<std::string> lines{"programs:\n"};
    ListLines list{0, 0, 9};
    if (defaults) {
        const std::vector<std::string> all = splitLines(*defaults);
        if (const std::optional<ListLines> found = findList(all)) {
            lines.assign(all.begin() + static_cast<std::ptrdiff_t>(found->first),
                         all.begin() + static_cast<std::ptrdiff_t>(found->last) + 1);
            lines[0] = "programs:" + lines[0].substr(found->valueStart);
            if (lines.back().back() != '\n')
                lines.back() += '\n';
            list.last = lines.size() - 1;
            edit.defaultModes = static_cast<int>(entriesOf(valueOf(lines, list, list.last)).size());
        }
    }
    appendToList(lines, list, program, edit);
    edit.lineBeforeContinued = false;  // a line of the defaults', not of the file
    return joined(lines);
}

}  // namespace

std::string programInList(const std::string& installedPath)
{
    const std::string inFolder = std::string(daemonModeFolder) + "/prismora";
    return installedPath == inFolder ? "prismora" : installedPath;
}

ProgramsEdit addToPrograms(const std::optional<std::string>& file,
                           const std::optional<std::string>& defaults, const std::string& program)
{
    ProgramsEdit edit;
    edit.entry = "GL: " + program + " --root";
    if (!file) {
        edit.change = ListChange::Created;
        edit.text = header + listFromDefaults(defaults, program, edit);
        return edit;
    }
    std::vector<std::string> lines = splitLines(*file);
    const std::optional<ListLines> list = findList(lines);
    if (!list) {
        edit.change = ListChange::AddedList;
        std::string separation;
        if (!file->empty() && file->back() != '\n')
            separation = "\n";
        if (!lines.empty() && !trimmed(withoutNewline(lines.back())).empty())
            separation += "\n";
        edit.text = *file + separation + listFromDefaults(defaults, program, edit);
        return edit;
    }
    const std::vector<std::string> entries = entriesOf(valueOf(lines, *list, list->last));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (namesPrismora(entries[i])) {
            edit.change = ListChange::AlreadyListed;
            edit.text = *file;
            edit.entry = spoken(entries[i]);
            edit.number = static_cast<int>(i) + 1;
            edit.switchedOff = entries[i][0] == '-';
            return edit;
        }
    }
    edit.change = ListChange::Added;
    if (lines[list->last].back() != '\n')
        lines[list->last] += '\n';
    appendToList(lines, *list, program, edit);
    edit.text = joined(lines);
    return edit;
}

std::string describeEdit(const ProgramsEdit& edit, const std::string& path)
{
    const std::string number = std::to_string(edit.number);
    const std::string line = "the line \"" + edit.entry + "\"";
    const std::string defaults =
        edit.defaultModes > 0 ? "the daemon's " + std::to_string(edit.defaultModes) +
                                    " default display modes, and prismora after them as number " +
                                    number + ", " + line
                              : "prismora as number 1, " + line +
                                    " (the daemon takes its default display modes after it)";
    const std::string reach = "xscreensaver-settings lists it as Prismora, and "
                              "xscreensaver-command -select " +
                              number + " runs it";
    switch (edit.change) {
    case ListChange::Created:
        return "made " + path + ", the daemon's settings file, with a programs list: " + defaults +
               ".\nThe daemon reads the file again by itself: " + reach + " now.\n";
    case ListChange::AddedList:
        return "added a programs list at the end of " + path + ": " + defaults +
               ". No other line changed.\nThe daemon reads the file again by itself: " + reach +
               " now.\n";
    case ListChange::Added:
        return "added prismora at the end of the programs list of " + path + ", as number " +
               number + ", " + line + ". " +
               (edit.lineBeforeContinued
                    ? "The line before it gained a backslash, which continues the list; no "
                      "other line changed."
                    : "No other line changed.") +
               "\nThe daemon reads the file again by itself: " + reach + " now.\n";
    case ListChange::AlreadyListed:
        break;
    }
    const std::string said = path + " lists prismora already, as number " + number + ", " + line +
                             ". Nothing changed.\n";
    if (edit.switchedOff)
        return said + "It is switched off (its line begins with \"-\"): tick it in "
                      "xscreensaver-settings to have the daemon choose it.\n";
    return said + reach + ".\n";
}
