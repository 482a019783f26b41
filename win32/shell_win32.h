// The saver shell on Windows: the process-wide state of a run and the Win32 operations of
// the run modes, the saver window and the settings store.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/system_gl_win32.h"
#include "platform/system_library_win32.h"
#include "win32/close_policy.h"
#include "win32/monitor_cover.h"
#include "win32/saver_settings.h"

class Kaleidoscope;

// Process-wide state, one of each, set during start-up.
extern HINSTANCE moduleInstance;
extern RunMode runMode;
extern SaverSettings* currentSettings;                     // the entry's record, for the whole run
extern std::unique_ptr<Kaleidoscope> currentKaleidoscope;  // the running saver's renderer
// Tests: every piece of this state (and the saver's own-change count below) as at load.
void resetShellState();

// The GL and GLU functions the saver calls, listed from its objects at build time.
extern const platform::GlFunction requiredGlFunctions[];
extern const std::size_t requiredGlFunctionCount;

// Run modes.
void changePassword(HWND parentWindow);
void runSaver(HWND parentWindow, int nCmdShow);
void runConfigDialog(HWND parentWindow);

// The saver window's procedure: input, cursor and close policy.
LRESULT CALLBACK saverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Changes the saver makes to its own windows (showing, resizing to a new display size,
// destroying) are told apart from those another program asks for, which the full-screen
// saver and its covers refuse: one of these lives while the saver makes such a change.
class OwnWindowChange {
  public:
    OwnWindowChange();
    ~OwnWindowChange();
    OwnWindowChange(const OwnWindowChange&) = delete;
    OwnWindowChange& operator=(const OwnWindowChange&) = delete;
    static bool underway();
};

// The rectangle the saver last gave its full-screen window or a cover, noted when the window
// is made and after each change of its own (OwnWindowChange): what a change that another
// program made is undone to. Kept in the window's extra bytes, ownPlacementBytes of them in
// its class.
constexpr int ownPlacementBytes = 5 * sizeof(LONG);
void noteOwnPlacement(HWND window);
// False when nothing has been noted yet.
bool ownPlacement(HWND window, ScreenRect& rect);
WindowPlacement placementOf(HWND window);
// At that rectangle and shown, as the saver's own change; the z-order and activation stay.
void putBack(HWND window, const ScreenRect& rect);

// What WM_DISPLAYCHANGE does in Saver mode, set by the saver run while it lasts (nothing
// when null).
extern void (*displayChangeHandler)();
// True when the saver may close: no prompt on Windows NT, else the system's password prompt.
bool verifyPassword(HWND window);
// Keys, mouse buttons, mouse movement and the cursor, handled alike over the saver window and
// over the covers of the other monitors (the close policy acts on the saver window); true when
// the message was one of them. The default processing follows in either case.
bool handleSaverInput(UINT message, SaverSettings& settings);
// Mouse buttons over the non-client area (and what the default processing would make of
// them: the window menu, a move by the caption) in Saver mode: a button press asks for a
// close as over the client area, and none of them reaches the default processing, whose
// menu and move loops would stop the frames and take the input. True when the message was
// one of them; it is then answered with 0.
bool handleNonClientButton(UINT message, SaverSettings& settings);

// The black covers of the other monitors (Saver mode). Their input counts as input over the
// saver window, through the same close policy.
std::vector<ScreenRect> monitorRects();
// One window per rectangle, shown and never activated, before the saver window is made; a
// cover that cannot be made is left out.
std::vector<HWND> createCoverWindows(const std::vector<ScreenRect>& covers);
// Makes the covers these rectangles after a display change: a cover already on one of them
// stays, the others go, and the missing ones are made (coverUpdate).
void updateCoverWindows(std::vector<HWND>& windows, const std::vector<ScreenRect>& covers);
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
