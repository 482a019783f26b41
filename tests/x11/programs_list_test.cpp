// prismora's line added to the daemon's programs list, every other line kept.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "x11/programs_list.h"

namespace {

// The daemon's defaults as its app-defaults file writes them: three modes, the last line of
// the list ending it without a backslash.
const char* const defaults = "! XScreenSaver defaults\n"
                             "*mode:\t\t\trandom\n"
                             "*programs:\t\t\t\t\\\n"
                             "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
                             "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
                             "\t\t\t\tqix --root\t\t\t\t    \\n\n"
                             "*hacks.qix.name:\tQix\n";

// Begins the expected text of the Created rows alone. A file that exists, even an empty one, gets
// its list without this header. It ends with an empty line, so the list starts directly after it.
const char* const header =
    "# The XScreenSaver daemon's settings, made by prismora-add-to-xscreensaver: the\n"
    "# daemon's default display modes, and prismora after them.\n\n";

// The \\n here is a backslash and the letter n, the mark that ends an entry inside the list, and
// not a line end. The real line end is left out because it depends on the row: a plain newline
// where the list ends with this line, or a backslash, a newline and an empty line where the list
// was already continued.
const std::string ours = "  GL: \t\t\t\tprismora --root\t\t\t    \\n";

// The list a file without one is given, from the defaults above.
const std::string listFromDefaults = "programs:\t\t\t\t\\\n"
                                     "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
                                     "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
                                     "\t\t\t\tqix --root\t\t\t\t    \\n\\\n" +
                                     ours + "\n";

// A list as the settings program writes it: each line continued, an empty line after.
const char* const settingsFile = "# XScreenSaver Preferences File\n"
                                 "mode:\t\tone\n"
                                 "selected:\t1\n"
                                 "\n"
                                 "programs:\t\t\t\t\t\t\t\t      \\\n"
                                 "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
                                 "-\t\t\t\tpyro --root\t\t\t\t    \\n\\\n"
                                 "\n"
                                 "\n"
                                 "pointerHysteresis:  10\n";

// One run of addToPrograms: the two texts it is given, then each field of the result it must
// return.
struct EditCase {
    const char* name;
    // nullopt means there is no file, while an empty string is a file with nothing in it. The
    // first expects Created and the header, the second AddedList and no header.
    std::optional<std::string> file;
    // Supplies the modes that go before the new line, and only where the file has no list of its
    // own. TheSettingsProgramsList passes defaults too, yet none of their entries may appear in
    // its text.
    std::optional<std::string> defaults;
    ListChange change;
    std::string text;  // after the change
    // Position in the list counted from 1, with switched-off entries included: maze, the
    // switched-off pyro, then prismora gives 3. Entries of an earlier list do not count, so
    // TheLastListCounts expects 2 although three programs stand in the file.
    int number;
    // The entry as one tidy line: runs of tabs and spaces become one space, and the ending \\n is
    // gone. A leading "-" stays, as in "- GL: prismora -root".
    std::string entry;
    bool switchedOff;
    // True when the last line of the file's own list had no backslash and had to gain one, as
    // "programs: qix --root" does. It is false when the list came from the defaults, although the
    // qix line copied from them gains a backslash as well, since no line of the user's file was
    // altered.
    bool lineBeforeContinued;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as the
// struct. Without it a failing row would be shown as raw bytes.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

// Must stay below ours and listFromDefaults: the rows copy those strings while the table is built,
// and the objects of one source file are initialised from top to bottom. Some rows hold text that
// only looks like a match. A "programs:" line after a backslash belongs to the value before it, a
// line starting with ! or # is a comment, and neither "xmessage prismora" nor "prismoras" runs the
// program. A full path ending in /prismora does count as listed.
const EditCase kEdits[] = {
    {"NoFileTheDefaultsFirst", std::nullopt, defaults, ListChange::Created,
     header + listFromDefaults, 4, "GL: prismora --root", false, false},
    {"NoFileNoDefaults", std::nullopt, std::nullopt, ListChange::Created,
     std::string(header) + "programs:\\\n" + ours + "\n", 1, "GL: prismora --root", false, false},
    {"DefaultsWithoutAList", std::nullopt, std::string("*mode: random\n"), ListChange::Created,
     std::string(header) + "programs:\\\n" + ours + "\n", 1, "GL: prismora --root", false, false},
    {"AFileWithoutAList", std::string("mode:\t\tone\nselected:\t2\n"), defaults,
     ListChange::AddedList, "mode:\t\tone\nselected:\t2\n\n" + listFromDefaults, 4,
     "GL: prismora --root", false, false},
    {"AFileWithoutAListOrALastNewline", std::string("mode:\t\tone"), defaults,
     ListChange::AddedList, "mode:\t\tone\n\n" + listFromDefaults, 4, "GL: prismora --root", false,
     false},
    {"AnEmptyFile", std::string(""), defaults, ListChange::AddedList, listFromDefaults, 4,
     "GL: prismora --root", false, false},
    {"OnlyACommentedOutList",
     std::string("! programs:\tqix --root \\n\n# programs:\tmaze --root \\n\n"), defaults,
     ListChange::AddedList,
     "! programs:\tqix --root \\n\n# programs:\tmaze --root \\n\n\n" + listFromDefaults, 4,
     "GL: prismora --root", false, false},
    {"AListWordInsideAnotherValue", std::string("textLiteral:\tsay \\\nprograms: qix\n"), defaults,
     ListChange::AddedList, "textLiteral:\tsay \\\nprograms: qix\n\n" + listFromDefaults, 4,
     "GL: prismora --root", false, false},
    {"TheSettingsProgramsList", std::string(settingsFile), defaults, ListChange::Added,
     "# XScreenSaver Preferences File\nmode:\t\tone\nselected:\t1\n\n"
     "programs:\t\t\t\t\t\t\t\t      \\\n"
     "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
     "-\t\t\t\tpyro --root\t\t\t\t    \\n\\\n" +
         ours + "\\\n\n\npointerHysteresis:  10\n",
     3, "GL: prismora --root", false, false},
    {"AListEndedWithoutABackslash",
     std::string("programs:\t\\\n\tmaze --root\t\\n\\\n\tqix --root\t\\n\nfade: False\n"),
     std::nullopt, ListChange::Added,
     "programs:\t\\\n\tmaze --root\t\\n\\\n\tqix --root\t\\n\\\n" + ours + "\nfade: False\n", 3,
     "GL: prismora --root", false, true},
    {"OneLineWithoutASeparator", std::string("programs: qix --root"), std::nullopt,
     ListChange::Added, "programs: qix --root\\n\\\n" + ours + "\n", 2, "GL: prismora --root",
     false, true},
    {"AnEmptyList", std::string("programs:\nfade: False\n"), std::nullopt, ListChange::Added,
     "programs:\\\n" + ours + "\nfade: False\n", 1, "GL: prismora --root", false, true},
    {"TheLastListCounts", std::string("programs: qix \\n\nprograms: maze \\n\n"), std::nullopt,
     ListChange::Added, "programs: qix \\n\nprograms: maze \\n\\\n" + ours + "\n", 2,
     "GL: prismora --root", false, true},
    {"WordsThatAreNotItsCommand",
     std::string("programs:\txmessage prismora \\n\\\n\tprismoras --root \\n\\\n\n"), std::nullopt,
     ListChange::Added,
     "programs:\txmessage prismora \\n\\\n\tprismoras --root \\n\\\n" + ours + "\\\n\n", 3,
     "GL: prismora --root", false, false},
    {"ListedAlready", std::string("programs:\tqix \\n\\\n  GL: \t prismora --root \\n\\\n\n"),
     defaults, ListChange::AlreadyListed,
     "programs:\tqix \\n\\\n  GL: \t prismora --root \\n\\\n\n", 2, "GL: prismora --root", false,
     false},
    {"ListedSwitchedOff", std::string("programs:\t- GL: prismora -root \\n\\\n\tqix \\n\\\n\n"),
     defaults, ListChange::AlreadyListed, "programs:\t- GL: prismora -root \\n\\\n\tqix \\n\\\n\n",
     1, "- GL: prismora -root", true, false},
    {"ListedByItsPathWithAName",
     std::string("*programs: \"Prismora\" /usr/local/libexec/xscreensaver/prismora \\n\n"),
     defaults, ListChange::AlreadyListed,
     "*programs: \"Prismora\" /usr/local/libexec/xscreensaver/prismora \\n\n", 1,
     "\"Prismora\" /usr/local/libexec/xscreensaver/prismora", false, false},
};

class ProgramsListTest : public testing::TestWithParam<EditCase> {};

TEST_P(ProgramsListTest, AddsItsLineAndKeepsTheRest)
{
    const EditCase& c = GetParam();
    const ProgramsEdit edit = addToPrograms(c.file, c.defaults, "prismora");
    EXPECT_EQ(edit.change, c.change);
    // The whole text is compared, so a tab, newline or comment lost from somebody else's line
    // fails the row as surely as a wrong new line does.
    EXPECT_EQ(edit.text, c.text);
    EXPECT_EQ(edit.number, c.number);
    EXPECT_EQ(edit.entry, c.entry);
    EXPECT_EQ(edit.switchedOff, c.switchedOff);
    EXPECT_EQ(edit.lineBeforeContinued, c.lineBeforeContinued);
    // Run again on what it wrote, it finds its line where it put it and changes nothing.
    const ProgramsEdit again = addToPrograms(edit.text, c.defaults, "prismora");
    EXPECT_EQ(again.change, ListChange::AlreadyListed);
    EXPECT_EQ(again.text, edit.text);
    // The second run has to find the entry at the position the first one reported, which shows
    // that the number is right for the text really produced.
    EXPECT_EQ(again.number, c.number);
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Files, ProgramsListTest, testing::ValuesIn(kEdits),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(ProgramsList, ThePathIsLeftOutInTheDaemonsFolderOnly)
{
    EXPECT_EQ(programInList("/usr/libexec/xscreensaver/prismora"), "prismora");
    // The same folder names under /usr/local are not enough: the whole folder has to match, or the
    // path stays in the entry.
    EXPECT_EQ(programInList("/usr/local/libexec/xscreensaver/prismora"),
              "/usr/local/libexec/xscreensaver/prismora");
    const ProgramsEdit edit =
        addToPrograms(std::nullopt, std::nullopt, "/opt/p/libexec/xscreensaver/prismora");
    EXPECT_EQ(edit.entry, "GL: /opt/p/libexec/xscreensaver/prismora --root");
    // The entry above has single spaces, but the text keeps the column layout, with four tabs
    // between "GL:" and the command.
    EXPECT_NE(edit.text.find("  GL: \t\t\t\t/opt/p/libexec/xscreensaver/prismora --root"),
              std::string::npos);
}

struct MessageCase {
    const char* name;
    std::optional<std::string> file;
    std::optional<std::string> defaults;
    // Each part is searched for on its own, so neither their order nor the words between them are
    // checked. A part that ends in a newline also fixes where its line stops.
    std::vector<std::string> said;  // each somewhere in the message
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

// The expected numbers follow from the lists: three default modes, the switched-off one included,
// put prismora at 4, and the same number goes after -select. In ListedAlready both entries share
// one line, so the 2 comes from counting \\n marks and not lines. The two Added rows differ in
// whether the list's last line already ended in a backslash.
const MessageCase kMessages[] = {
    {"Created",
     std::nullopt,
     defaults,
     {"made /h/.xscreensaver", "3 default display modes", "number 4", "\"GL: prismora --root\"",
      "-select 4 runs it now"}},
    {"CreatedWithoutDefaults",
     std::nullopt,
     std::nullopt,
     {"made /h/.xscreensaver", "number 1", "the daemon takes its default display modes after it"}},
    {"AddedList",
     std::string("mode: one\n"),
     defaults,
     {"added a programs list at the end of /h/.xscreensaver", "number 4", "No other line changed"}},
    {"AddedWithTheLineBeforeContinued",
     std::string("programs: qix \\n\n"),
     defaults,
     {"added prismora at the end of the programs list of /h/.xscreensaver, as number 2",
      "gained a backslash", "-select 2 runs it now"}},
    {"AddedWithNoOtherLineChanged",
     std::string(settingsFile),
     defaults,
     {"as number 3", "No other line changed"}},
    {"ListedAlready",
     std::string("programs: qix \\n GL: prismora --root \\n\n"),
     defaults,
     {"lists prismora already, as number 2", "Nothing changed", "-select 2 runs it.\n"}},
    {"ListedSwitchedOff",
     std::string("programs: - GL: prismora --root \\n\n"),
     defaults,
     {"Nothing changed", "switched off", "tick it in xscreensaver-settings"}},
};

class ProgramsMessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(ProgramsMessageTest, SaysWhatChanged)
{
    const MessageCase& c = GetParam();
    // The path is only wording for the message. addToPrograms works on the texts of the row, so no
    // file is needed at that place.
    const std::string message =
        describeEdit(addToPrograms(c.file, c.defaults, "prismora"), "/h/.xscreensaver");
    for (const std::string& part : c.said)
        EXPECT_NE(message.find(part), std::string::npos) << part << " in:\n" << message;
}

INSTANTIATE_TEST_SUITE_P(Edits, ProgramsMessageTest, testing::ValuesIn(kMessages),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
