// X resources through Xrm: the server's database, the user's files, one lookup per setting.
#include "x11/resources_x11.h"

#include <X11/Xresource.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string homeFile(const char* name)
{
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/" + name;
}

// Merges the file, if it can be read, over the database.
void mergeFile(const std::string& path, XrmDatabase& database)
{
    XrmDatabase file = XrmGetFileDatabase(path.c_str());
    if (file)
        XrmMergeDatabases(file, &database);  // takes the file's database over
}

XrmDatabase readDatabase(Display* display)
{
    XrmInitialize();
    XrmDatabase database = nullptr;
    if (const char* server = XResourceManagerString(display))
        database = XrmGetStringDatabase(server);
    else
        mergeFile(homeFile(".Xdefaults"), database);
    const char* environment = std::getenv("XENVIRONMENT");
    if (environment && *environment) {
        mergeFile(environment, database);
    } else {
        char host[256] = "";
        gethostname(host, sizeof host - 1);
        mergeFile(homeFile(".Xdefaults-") + host, database);
    }
    return database;
}

// A resource's class: its name with a capital first letter.
std::string capitalized(const char* name)
{
    std::string text = name;
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace

void applyXResources(Display* display, DisplayModeOptions& options, unsigned setOnCommandLine)
{
    XrmDatabase database = readDatabase(display);
    if (!database)
        return;
    for (const ResourceName& resource : resourceNames) {
        if (setOnCommandLine & resource.setting)
            continue;
        const std::string name = std::string("prismora.") + resource.name;
        const std::string className = "Prismora." + capitalized(resource.name);
        char* type = nullptr;
        XrmValue value{};
        if (!XrmGetResource(database, name.c_str(), className.c_str(), &type, &value) ||
            !value.addr)
            continue;
        // A resource file keeps what follows the value on its line: spaces at the end count
        // for nothing, as for the X programs that read theirs with Xt.
        std::string text(value.addr, strnlen(value.addr, value.size));
        text.erase(text.find_last_not_of(" \t") + 1);
        const std::string error = applyResource(options, resource.setting, text.c_str());
        if (!error.empty())
            std::fprintf(stderr, "prismora: resource %s: %s; left as it was\n", name.c_str(),
                         error.c_str());
    }
    XrmDestroyDatabase(database);
}
