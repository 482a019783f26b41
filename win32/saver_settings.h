// The run modes and the one record of settings and input state the shell keeps for a run.
// Portable: window handles travel as opaque pointers so no Win32 header is needed here.
#pragma once

#include <cstdint>

// A window handle (HWND on Windows), carried without its type.
using WindowHandle = void*;

enum class RunMode : int {
    NoMode = 0,          // an unrecognised switch: nothing is done
    Configure = 1,       // the configuration dialog
    ChangePassword = 2,  // the Windows 9x password change
    Preview = 3,         // drawing inside a window that the system supplies
    Saver = 4,           // full screen
};

// A cursor position in screen pixels.
struct CursorPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Settings from the registry and the saver window's input state.
struct SaverSettings {
    WindowHandle window = nullptr;            // the saver window, set on creation
    std::uint32_t passwordDelaySeconds = 15;  // closing within this delay needs no password
    std::int32_t mouseThreshold = 50;         // cursor movement, per axis, that closes the saver
    CursorPoint anchorCursor;                 // where cursor movement is measured from
    std::uint32_t startTick = 0;              // system tick count at window creation
    bool checkingPassword = false;            // the password prompt is up
    bool closeRequested = false;              // input asked the saver to close; never cleared
    std::uint32_t useMirrors = 1;             // any non-zero value means on
};
