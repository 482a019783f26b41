// The saver shell on Windows: the process-wide state of a run and the Win32 operations of
// the run modes, the saver window and the settings store.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/system_library_win32.h"
#include "win32/monitor_cover.h"
#include "win32/saver_settings.h"

class Kaleidoscope;

// Process-wide state, one of each, set during start-up.
extern HINSTANCE moduleInstance;
extern RunMode runMode;
extern SaverSettings* currentSettings;                     // the entry's record, for the whole run
extern std::unique_ptr<Kaleidoscope> currentKaleidoscope;  // the running saver's renderer

// Run modes.
void changePassword(HWND parentWindow);
void runSaver(HWND parentWindow, int nCmdShow);
void runConfigDialog(HWND parentWindow);

// The saver window's procedure: input, cursor and close policy.
LRESULT CALLBACK saverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// True when the saver may close: no prompt on Windows NT, else the system's password prompt.
bool verifyPassword(HWND window);
// Keys, mouse buttons, mouse movement and the cursor, handled alike over the saver window and
// over the covers of the other monitors (the close policy acts on the saver window); true when
// the message was one of them. The default processing follows in either case.
bool handleSaverInput(UINT message, SaverSettings& settings);

// The black covers of the other monitors (Saver mode). Their input counts as input over the
// saver window, through the same close policy.
std::vector<ScreenRect> monitorRects();
// One window per rectangle, shown and never activated, before the saver window is made; a
// cover that cannot be made is left out.
std::vector<HWND> createCoverWindows(const std::vector<ScreenRect>& covers);
void destroyCoverWindows(std::vector<HWND>& windows);
LRESULT CALLBACK coverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The settings store in the current user's registry.
void loadSystemSettings(SaverSettings& settings);
void loadOwnSettings(SaverSettings& settings);
// Stores useMirrors as a REG_DWORD; false when the key cannot be created or the value written.
bool saveOwnSettings(const SaverSettings& settings);

INT_PTR CALLBACK configDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Looks up a function of a loaded library as the given function-pointer type.
template <typename Function> Function libraryFunction(HMODULE library, const char* name)
{
    FARPROC found = GetProcAddress(library, name);
    // Through the generic function-pointer type, which converts to any other.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}
