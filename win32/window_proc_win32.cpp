// The saver window's procedure: translates messages into the close policy's handlers and
// carries out what they ask; and the password check of Windows 9x.
#include "win32/close_policy.h"
#include "win32/shell_win32.h"

namespace {

HWND toWindow(WindowHandle window) { return static_cast<HWND>(window); }

class Win32SaverHost final : public SaverHost {
  public:
    void postClose(WindowHandle window) override { PostMessageA(toWindow(window), WM_CLOSE, 0, 0); }
    void refreshCursor(WindowHandle window) override
    {
        SendMessageA(toWindow(window), WM_SETCURSOR, 0, 0);
    }
    CursorPoint cursorPosition() override
    {
        POINT point{};
        GetCursorPos(&point);
        CursorPoint position;
        position.x = point.x;
        position.y = point.y;
        return position;
    }
    std::uint32_t tickCount() override { return GetTickCount(); }
    bool verifyPassword(WindowHandle window) override { return ::verifyPassword(toWindow(window)); }
    void destroyWindow(WindowHandle window) override
    {
        OwnWindowChange own;
        DestroyWindow(toWindow(window));
    }
};

Win32SaverHost saverHost;

// The saver's own changes are noted; any other is put back, and a hide asks for a close.
void afterWindowPosChanged(HWND window, SaverSettings& settings)
{
    if (OwnWindowChange::underway()) {
        noteOwnPlacement(window);
        return;
    }
    ScreenRect own;
    if (ownPlacement(window, own) &&
        onForeignWindowPosChanged(runMode, settings, saverHost, placementOf(window), own,
                                  IsIconic(window) != FALSE))
        putBack(window, own);
}

// VerifyScreenSavePwd: the owner window; non-zero when the saver may close.
using VerifyScreenSavePwdFunction = BOOL(WINAPI*)(HWND);

}  // namespace

bool handleNonClientButton(UINT message, SaverSettings& settings)
{
    if (runMode != RunMode::Saver)
        return false;
    switch (message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDBLCLK:
        onKeyOrButton(runMode, settings, saverHost);
        return true;
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONUP:
    case WM_CONTEXTMENU:  // the default processing shows the window menu for it
        return true;
    default:
        return false;
    }
}

bool handleSaverInput(UINT message, SaverSettings& settings)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        onKeyOrButton(runMode, settings, saverHost);
        return true;
    case WM_MOUSEMOVE:
        onMouseMove(runMode, settings, saverHost);
        return true;
    case WM_SETCURSOR:
        SetCursor(isActiveSaver(runMode, settings) ? nullptr : LoadCursorA(nullptr, IDC_ARROW));
        return true;
    default:
        return false;
    }
}

bool verifyPassword(HWND window)
{
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExA(&version);
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT)
        return true;

    HMODULE library = platform::loadSystemLibrary("PASSWORD.CPL");
    if (!library)
        return true;
    auto verify = libraryFunction<VerifyScreenSavePwdFunction>(library, "VerifyScreenSavePwd");
    if (!verify) {
        FreeLibrary(library);
        return true;
    }
    BOOL accepted = verify(window);
    FreeLibrary(library);
    return accepted != FALSE;
}

LRESULT CALLBACK saverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!currentSettings)
        return DefWindowProcA(window, message, wParam, lParam);
    SaverSettings& settings = *currentSettings;
    if (handleSaverInput(message, settings))
        return DefWindowProcA(window, message, wParam, lParam);
    if (handleNonClientButton(message, settings))
        return 0;

    switch (message) {
    case WM_CREATE:
        onSaverCreated(settings, saverHost, window);
        noteOwnPlacement(window);
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        onActivation(runMode, settings, saverHost, LOWORD(wParam));
        break;
    case WM_SIZE:
        // Every way of minimising ends here: SC_MINIMIZE and each minimising ShowWindow
        // command, from this program or another, reach the window as WM_WINDOWPOSCHANGED,
        // whose default processing sends WM_SIZE with SIZE_MINIMIZED.
        onSize(runMode, settings, saverHost, wParam);
        break;
    case WM_WINDOWPOSCHANGING:
        // Another program may move, shrink or hide the full-screen saver (SetWindowPos):
        // it keeps the screen covered, and a hide closes it as minimising does.
        if (!OwnWindowChange::underway()) {
            auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
            position->flags = onForeignWindowPosChange(runMode, settings, saverHost,
                                                       position->flags, IsIconic(window) != FALSE);
        }
        break;
    case WM_WINDOWPOSCHANGED: {
        // What another program did without asking (SWP_NOSENDCHANGING) is undone after the
        // default processing (WM_SIZE, WM_MOVE) of what happened.
        LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        afterWindowPosChanged(window, settings);
        return result;
    }
    case WM_SHOWWINDOW:
        // Another program hides the saver: it closes, as on a hide by SetWindowPos.
        if (!wParam && !OwnWindowChange::underway()) {
            ScreenRect own;
            if (ownPlacement(window, own))
                onForeignWindowPosChanged(runMode, settings, saverHost, {own, false}, own,
                                          IsIconic(window) != FALSE);
        }
        break;
    case WM_DISPLAYCHANGE:
        if (runMode == RunMode::Saver && displayChangeHandler)
            displayChangeHandler();
        break;
    case WM_SYSCOMMAND:
        if (refusesSystemCommand(runMode, wParam))
            return 0;
        break;
    case WM_CLOSE:
        if (runMode == RunMode::Saver) {
            onCloseInSaverMode(settings, saverHost);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
