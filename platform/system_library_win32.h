// Loading libraries of the operating system on Windows from the system directory only.
#pragma once

#include <windows.h>

namespace platform {

// Loads a library of the operating system by its full path in the system directory, never
// from the program's folder or the current directory. Null when it cannot be loaded.
HMODULE loadSystemLibrary(const char* fileName);

}  // namespace platform
