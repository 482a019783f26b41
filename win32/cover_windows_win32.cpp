// The black windows over the monitors the full-screen saver leaves: the monitors as the
// system lists them, one plain popup per cover rectangle, shown just before the saver window
// is made (so that it comes above them) and remade where the monitors changed, and their
// window procedure, which hides the cursor and hands input to the close policy.
#include <cstddef>
#include <vector>

#include "win32/close_policy.h"
#include "win32/monitor_cover.h"
#include "win32/shell_win32.h"

namespace {

constexpr const char* coverClassName = "PrismoraCover";
constexpr const char* coverTitle = "SaverCover";

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoA(monitor, &info)) {
        const RECT& r = info.rcMonitor;
        reinterpret_cast<std::vector<ScreenRect>*>(data)->push_back(
            {r.left, r.top, r.right, r.bottom});
    }
    return TRUE;
}

bool registerCoverClass()
{
    WNDCLASSA existing{};
    if (GetClassInfoA(moduleInstance, coverClassName, &existing))
        return true;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = coverWindowProc;
    windowClass.hInstance = moduleInstance;
    // The default processing of WM_ERASEBKGND paints the whole window with it. No class
    // cursor: WM_SETCURSOR sets it, as over the saver window.
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = coverClassName;
    windowClass.cbWndExtra = ownPlacementBytes;
    return RegisterClassA(&windowClass) != 0;
}

}  // namespace

std::vector<ScreenRect> monitorRects()
{
    std::vector<ScreenRect> monitors;
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

std::vector<HWND> createCoverWindows(const std::vector<ScreenRect>& covers)
{
    std::vector<HWND> windows;
    if (covers.empty() || !registerCoverClass())
        return windows;
    for (const ScreenRect& c : covers) {
        int width = c.right - c.left;
        int height = c.bottom - c.top;
        // Never active: creating, showing or clicking a cover leaves the activation with the
        // saver window, whose loss would end the saver. Not topmost, as the saver is not; a
        // tool window, so no taskbar shows it.
        HWND cover = CreateWindowExA(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, coverClassName,
                                     coverTitle, WS_POPUP, c.left, c.top, width, height, nullptr,
                                     nullptr, moduleInstance, nullptr);
        if (!cover)
            continue;  // that part of the desktop stays in sight; the saver runs on
        // Above the desktop's windows, shown without activation. The saver window, made next,
        // comes above it.
        OwnWindowChange own;
        ShowWindow(cover, SW_SHOWNOACTIVATE);
        windows.push_back(cover);
    }
    return windows;
}

void updateCoverWindows(std::vector<HWND>& windows, const std::vector<ScreenRect>& covers)
{
    // Where each cover is now, which may not be where it was made; one gone has no place.
    std::vector<ScreenRect> present;
    for (HWND cover : windows) {
        RECT r{};
        if (!GetWindowRect(cover, &r))
            r = RECT{};
        present.push_back({r.left, r.top, r.right, r.bottom});
    }
    CoverUpdate update = coverUpdate(present, covers);
    std::vector<HWND> kept;
    {
        OwnWindowChange own;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            if (update.keep[i])
                kept.push_back(windows[i]);
            else
                DestroyWindow(windows[i]);
        }
    }
    std::vector<HWND> made = createCoverWindows(update.make);
    kept.insert(kept.end(), made.begin(), made.end());
    windows = kept;
}

void destroyCoverWindows(std::vector<HWND>& windows)
{
    OwnWindowChange own;
    for (HWND cover : windows)
        DestroyWindow(cover);
    windows.clear();
}

LRESULT CALLBACK coverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!currentSettings)
        return DefWindowProcA(window, message, wParam, lParam);
    // Input over a cover is input over the saver: the same close policy and cursor.
    if (handleSaverInput(message, *currentSettings))
        return DefWindowProcA(window, message, wParam, lParam);
    if (handleNonClientButton(message, *currentSettings))
        return 0;

    switch (message) {
    case WM_WINDOWPOSCHANGING:
        // Another program may move, shrink or hide a cover: it keeps its monitor black.
        if (!OwnWindowChange::underway()) {
            auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
            position->flags = keepCoverInPlace(position->flags);
        }
        break;
    case WM_CREATE:
        noteOwnPlacement(window);
        break;
    case WM_WINDOWPOSCHANGED: {
        // What another program did without asking (SWP_NOSENDCHANGING) is undone.
        LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        ScreenRect own;
        if (OwnWindowChange::underway())
            noteOwnPlacement(window);
        else if (ownPlacement(window, own) && coverNeedsPuttingBack(placementOf(window), own))
            putBack(window, own);
        return result;
    }
    case WM_MOUSEACTIVATE:
        // A click keeps the activation where it is; the click itself still arrives.
        return MA_NOACTIVATE;
    case WM_CLOSE:
        // The covers go with the saver run, never on their own.
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
