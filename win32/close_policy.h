// Which input closes the saver and when the password is asked for: the decisions as plain
// functions over the settings record, and the message handlers built from them. The window
// procedure gathers the values, calls these, and carries out what they ask through SaverHost.
#pragma once

#include <cstdint>

#include "win32/monitor_cover.h"
#include "win32/saver_settings.h"

// System commands the full-screen saver refuses (the wParam of WM_SYSCOMMAND). These two are
// compared exactly.
constexpr std::uintptr_t screenSaveCommand = 0xF140;  // SC_SCREENSAVE
constexpr std::uintptr_t closeCommand = 0xF060;       // SC_CLOSE
// These would take the window off the screen it covers, moving and sizing through a modal
// loop that stops the frames and takes the input. Compared without the low four bits, which
// the system uses (SC_MOVE by the caption is 0xF012, SC_SIZE by a border 0xF001 to 0xF008).
constexpr std::uintptr_t systemCommandMask = 0xFFF0;
constexpr std::uintptr_t sizeCommand = 0xF000;      // SC_SIZE
constexpr std::uintptr_t moveCommand = 0xF010;      // SC_MOVE
constexpr std::uintptr_t maximizeCommand = 0xF030;  // SC_MAXIMIZE

// The wParam of WM_SIZE when the window has been minimised.
constexpr std::uintptr_t sizeMinimized = 1;  // SIZE_MINIMIZED

// The flags of a window position change (WINDOWPOS.flags) that the full-screen saver and its
// covers look at.
constexpr std::uint32_t keepSizeFlag = 0x0001;    // SWP_NOSIZE
constexpr std::uint32_t keepPlaceFlag = 0x0002;   // SWP_NOMOVE
constexpr std::uint32_t hideWindowFlag = 0x0080;  // SWP_HIDEWINDOW

// The window operations the close policy needs; Win32 messages and calls on Windows.
class SaverHost {
  public:
    virtual ~SaverHost() = default;
    // Queues WM_CLOSE for the window; the decision is taken when it is dispatched.
    virtual void postClose(WindowHandle window) = 0;
    // Sends WM_SETCURSOR to the window now, so the cursor follows the policy at once.
    virtual void refreshCursor(WindowHandle window) = 0;
    virtual CursorPoint cursorPosition() = 0;
    // Milliseconds since the system started, wrapping at 2^32.
    virtual std::uint32_t tickCount() = 0;
    // Shows the password prompt where the platform has one; true when the saver may close.
    virtual bool verifyPassword(WindowHandle window) = 0;
    virtual void destroyWindow(WindowHandle window) = 0;
};

enum class CloseDecision {
    Ignore,       // no input asked for it, or the prompt is already up
    CloseNow,     // within the password delay
    AskPassword,  // past the delay: the password decides
};

// Input counts in Saver mode only, and not while the password prompt is up. This is also
// when the cursor is hidden.
bool isActiveSaver(RunMode mode, const SaverSettings& settings);

// Movement beyond the threshold on either axis alone, strictly greater, signed.
bool movedBeyondThreshold(CursorPoint anchor, CursorPoint now, std::int32_t threshold);

// Closing within the delay needs no password. The elapsed ticks wrap harmlessly; the delay
// in milliseconds is formed in 64 bits so a huge stored delay cannot wrap into a short one.
bool withinPasswordDelay(std::uint32_t startTick, std::uint32_t nowTick,
                         std::uint32_t delaySeconds);

CloseDecision decideClose(const SaverSettings& settings, std::uint32_t nowTick);

bool refusesSystemCommand(RunMode mode, std::uintptr_t command);

// Sets closeRequested and posts (never sends) WM_CLOSE.
void requestClose(SaverSettings& settings, SaverHost& host);
// The prompt is up: the arrow cursor shows.
void beginPasswordCheck(SaverSettings& settings, SaverHost& host);
// The prompt is gone: the cursor hides, and movement counts from where the cursor is now.
void endPasswordCheck(SaverSettings& settings, SaverHost& host);

// WM_CREATE: the window, the cursor and the tick count that the policy measures from.
void onSaverCreated(SaverSettings& settings, SaverHost& host, WindowHandle window);
// WM_ACTIVATE, WM_ACTIVATEAPP, WM_NCACTIVATE: losing activation (low word 0) closes.
void onActivation(RunMode mode, SaverSettings& settings, SaverHost& host, std::uint32_t wParamLow);
// WM_KEYDOWN and the three button-down messages.
void onKeyOrButton(RunMode mode, SaverSettings& settings, SaverHost& host);
// WM_SIZE: a minimised saver (SIZE_MINIMIZED) closes, as on a loss of activation.
void onSize(RunMode mode, SaverSettings& settings, SaverHost& host, std::uintptr_t sizeType);
// WM_WINDOWPOSCHANGING that the saver did not ask for itself: in Saver mode the window keeps
// its place and size (the primary screen) and stays shown; a request to hide it asks for a
// close instead, as minimising does. Returns the flags to carry out. A minimised window is
// left to the minimising, which closes it.
std::uint32_t onForeignWindowPosChange(RunMode mode, SaverSettings& settings, SaverHost& host,
                                       std::uint32_t flags, bool minimized);
// The same for a black cover of another monitor: it keeps its rectangle and stays shown.
std::uint32_t keepCoverInPlace(std::uint32_t flags);

// Where a window is and whether it is shown, as WM_WINDOWPOSCHANGED and WM_SHOWWINDOW find it.
struct WindowPlacement {
    ScreenRect rect;
    bool shown = true;
};
// What another program changed without asking (SWP_NOSENDCHANGING passes by
// WM_WINDOWPOSCHANGING), seen after the fact: true when the full-screen saver's window is to
// be put back at ownRect, the rectangle the saver last gave it, and shown. A hide asks for a
// close, as a refused one does; the window shows again until the close decision is taken
// (and while the password prompt is up). A minimised window is left to the minimising.
bool onForeignWindowPosChanged(RunMode mode, SaverSettings& settings, SaverHost& host,
                               const WindowPlacement& now, const ScreenRect& ownRect,
                               bool minimized);
// The same for a cover: true when it is to be put back at ownRect and shown.
bool coverNeedsPuttingBack(const WindowPlacement& now, const ScreenRect& ownRect);
// WM_MOUSEMOVE: the cursor position comes from the host, not from the message.
void onMouseMove(RunMode mode, SaverSettings& settings, SaverHost& host);
// WM_CLOSE in Saver mode: the close decision, carried out.
void onCloseInSaverMode(SaverSettings& settings, SaverHost& host);
