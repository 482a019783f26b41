// prismora-add-to-xscreensaver: adds prismora to the programs list of ~/.xscreensaver, the
// XScreenSaver daemon's settings file, so that the daemon can run it and its settings
// program lists it, and says what it changed. The daemon's settings program can only list
// the modes named there; the package cannot edit a user's file, so each user runs this once.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "x11/programs_list.h"

namespace {

const char* const commandName = "prismora-add-to-xscreensaver";
// Where Debian's daemon reads its defaults, the programs list of a user with no file among
// them.
const char* const appDefaults = "/etc/X11/app-defaults/XScreenSaver";

const char* const usage =
    "usage: prismora-add-to-xscreensaver\n"
    "Adds prismora to the programs list of ~/.xscreensaver, the XScreenSaver daemon's\n"
    "settings file (made from the daemon's defaults when there is none), so that the daemon\n"
    "can run it and xscreensaver-settings lists it. Every other line of the file stays as it\n"
    "was; when prismora is listed already, nothing changes.\n";

int fail(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", commandName, message.c_str());
    return 1;
}

// The file's text; none when there is no such file. error is set when it cannot be read.
std::optional<std::string> readText(const std::string& path, int& error)
{
    error = 0;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            error = errno;
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    if (error)
        return std::nullopt;
    return text;
}

bool writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return fsync(fd) == 0;
}

// Replaces the file the path names (through a symbolic link too) whole: the text goes to a
// new file beside it first, with the old one's permissions, so that the daemon, which reads
// the file again whenever it changes, never reads half of it. 0 or the error.
int replaceText(const std::string& path, const std::string& text, bool existed)
{
    std::string target = path;
    char resolved[PATH_MAX];
    if (existed && realpath(path.c_str(), resolved))
        target = resolved;
    mode_t mode = 0;
    struct stat old {};
    if (existed && stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    std::vector<char> temporary(target.begin(), target.end());
    const std::string pattern = ".XXXXXX";
    temporary.insert(temporary.end(), pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    const bool written = fchmod(fd, mode) == 0 && writeAll(fd, text);
    const int error = errno;
    if (close(fd) != 0 || !written || rename(temporary.data(), target.c_str()) != 0) {
        const int failure = written ? errno : error;
        unlink(temporary.data());
        return failure;
    }
    return 0;
}

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// The display mode installed with this command: PREFIX/libexec/xscreensaver/prismora beside
// PREFIX/bin/prismora-add-to-xscreensaver; empty when it is not there.
std::string installedProgram(std::string& looked)
{
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return "";
    const std::string path(self, static_cast<std::size_t>(length));
    looked = path.substr(0, path.rfind('/')) + "/../libexec/xscreensaver/prismora";
    char resolved[PATH_MAX];
    if (!realpath(looked.c_str(), resolved) || access(resolved, X_OK) != 0)
        return "";
    return resolved;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
        std::fputs(usage, help ? stdout : stderr);
        return help ? 0 : 1;
    }
    const std::string home = homeFolder();
    if (home.empty())
        return fail("no home folder: $HOME is not set, and the user has none");
    const std::string path = home + "/.xscreensaver";
    std::string looked;
    const std::string program = installedProgram(looked);
    if (program.empty())
        return fail("the display mode is not installed beside this command, at " + looked);

    int error = 0;
    const std::optional<std::string> file = readText(path, error);
    if (error)
        return fail("cannot read " + path + ": " + std::strerror(error));
    const std::optional<std::string> defaults = readText(appDefaults, error);
    const ProgramsEdit edit = addToPrograms(file, defaults, programInList(program));
    if (edit.change != ListChange::AlreadyListed) {
        error = replaceText(path, edit.text, file.has_value());
        if (error)
            return fail("cannot write " + path + ": " + std::strerror(error));
    }
    std::fputs(describeEdit(edit, path).c_str(), stdout);
    return 0;
}
