// The rectangle the saver last gave the full-screen window or a cover, kept in the window's
// extra bytes, and the putting back of a window that another program moved, sized or hid.
#include "win32/shell_win32.h"

namespace {

// The extra bytes: left, top, right, bottom, then whether they have been noted.
constexpr int notedOffset = 4 * sizeof(LONG);

ScreenRect rectOf(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

void noteOwnPlacement(HWND window)
{
    ScreenRect rect = rectOf(window);
    SetWindowLongA(window, 0, rect.left);
    SetWindowLongA(window, sizeof(LONG), rect.top);
    SetWindowLongA(window, 2 * sizeof(LONG), rect.right);
    SetWindowLongA(window, 3 * sizeof(LONG), rect.bottom);
    SetWindowLongA(window, notedOffset, 1);
}

bool ownPlacement(HWND window, ScreenRect& rect)
{
    if (GetWindowLongA(window, notedOffset) != 1)
        return false;
    rect.left = GetWindowLongA(window, 0);
    rect.top = GetWindowLongA(window, sizeof(LONG));
    rect.right = GetWindowLongA(window, 2 * sizeof(LONG));
    rect.bottom = GetWindowLongA(window, 3 * sizeof(LONG));
    return true;
}

WindowPlacement placementOf(HWND window)
{
    WindowPlacement placement;
    placement.rect = rectOf(window);
    placement.shown = IsWindowVisible(window) != FALSE;
    return placement;
}

void putBack(HWND window, const ScreenRect& rect)
{
    OwnWindowChange own;
    SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}
