// The entry of prismora.scr: reads the run mode from the command line, loads the settings
// and serves the one mode that Windows asked for. Every run ends with exit code 0.
#include <string>

#include "platform/resources.h"
#include "win32/command_line.h"
#include "win32/shell_win32.h"

namespace {

WindowHandle foregroundWindow() { return GetForegroundWindow(); }

// The wide command line as the portable parser takes it. Read wide, never through the ANSI
// call, whose best-fit mapping would turn fullwidth switches and digits into ASCII ones.
std::u16string wideCommandLine()
{
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16");
    std::u16string text;
    for (const wchar_t* p = GetCommandLineW(); *p != L'\0'; ++p)
        text.push_back(static_cast<char16_t>(*p));
    return text;
}

// PwdChangePasswordA: provider name, owner window, two reserved values.
using PwdChangePasswordFunction = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, DWORD);
using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

// Libraries loaded by name are then looked for in the system directory only. Looked up at
// run time: Windows 7 has it only with update KB2533623, and the saver still starts without.
void limitLibrarySearch()
{
    auto limit = libraryFunction<SetDefaultDllDirectoriesFunction>(GetModuleHandleA("KERNEL32.DLL"),
                                                                   "SetDefaultDllDirectories");
    if (limit)
        limit(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace

void changePassword(HWND parentWindow)
{
    HMODULE library = platform::loadSystemLibrary("MPR.DLL");
    if (!library)
        return;
    auto change = libraryFunction<PwdChangePasswordFunction>(library, "PwdChangePasswordA");
    if (change)
        change("SCRSAVE", parentWindow, 0, 0);
    FreeLibrary(library);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow)
{
    // Libraries come from the system directory only, never from the program's folder (where
    // the saver may lie among downloads) or the current directory: here for every library
    // loaded by name from now on; the GL libraries are not imported at all, but bound from
    // their full paths when a saver run needs them.
    limitLibrarySearch();
    moduleInstance = hInstance;
    platform::setResourceModule(hInstance);

    ParsedCommandLine parsed = parseCommandLine(wideCommandLine().c_str(), foregroundWindow);
    runMode = parsed.mode;
    HWND parentWindow = static_cast<HWND>(parsed.parentWindow);

    SaverSettings settings;
    currentSettings = &settings;
    loadSystemSettings(settings);
    loadOwnSettings(settings);

    switch (runMode) {
    case RunMode::ChangePassword:
        changePassword(parentWindow);
        break;
    case RunMode::Configure:
        runConfigDialog(parentWindow);
        break;
    case RunMode::Saver:
    case RunMode::Preview:
        runSaver(parentWindow, nCmdShow);
        break;
    case RunMode::NoMode:
        break;
    }

    currentSettings = nullptr;
    return 0;
}
