// The programs list of the XScreenSaver daemon's settings file, ~/.xscreensaver: the display
// modes the daemon runs and its settings program lists, one command a line. The daemon
// takes the modes of its defaults (the app-defaults file) that the file does not name after
// the file's own, and with no file at all the defaults alone. Portable: the command that
// adds prismora reads and writes the files, these functions decide what to write.
#pragma once

#include <optional>
#include <string>

// The daemon's folder of display modes, where it finds a mode named without a path.
extern const char* const daemonModeFolder;

// How the list names the program installed at this path: by its name alone in the
// daemon's folder, else by the whole path.
std::string programInList(const std::string& installedPath);

enum class ListChange {
    Created,        // there was no file: made with the defaults' modes and prismora's line
    AddedList,      // the file had no programs list: one added, as Created's
    Added,          // prismora's line added at the end of the file's list
    AlreadyListed,  // nothing changed
};

struct ProgramsEdit {
    ListChange change = ListChange::AlreadyListed;
    std::string text;   // the file's text after the change
    std::string entry;  // prismora's line, as it reads in the list ("GL: prismora --root")
    int number = 0;     // its place in the daemon's list, from 1 (xscreensaver-command -select)
    bool switchedOff = false;          // already listed, with the "-" that keeps the daemon off it
    int defaultModes = 0;              // Created, AddedList: the defaults' modes copied
    bool lineBeforeContinued = false;  // Added: the list's last line gained a backslash
};

// What to write so that the daemon's list has prismora's line, given the file's text (none
// when there is no file), the daemon's app-defaults text (none when it cannot be read) and
// the program as programInList names it. Every other line stays as it was, byte for byte,
// but the list's last line when it ends the list itself and needs a backslash to go on.
ProgramsEdit addToPrograms(const std::optional<std::string>& file,
                           const std::optional<std::string>& defaults, const std::string& program);

// What the command prints: what changed in the file at path (or that nothing did), and how
// to reach the mode.
std::string describeEdit(const ProgramsEdit& edit, const std::string& path);
