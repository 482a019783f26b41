// Loading libraries of the operating system by their full path in the system directory.
#include "platform/system_library_win32.h"

#include <string>

namespace platform {

HMODULE loadSystemLibrary(const char* fileName)
{
    char directory[MAX_PATH];
    UINT length = GetSystemDirectoryA(directory, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    std::string path(directory, length);
    path += '\\';
    path += fileName;
    // The library's own dependencies are then looked for beside it, in the system directory.
    return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace platform
