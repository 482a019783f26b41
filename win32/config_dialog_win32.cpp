// The configuration dialog (template 104): shows the "Use Mirrors" option and stores it
// when the dialog is left with OK. A store that fails is said so in a message box owned by
// the dialog; the dialog then closes as usual.
#include "win32/resource_ids.h"
#include "win32/shell_win32.h"

namespace {

// A static line wider than its control would wrap, and its last word would go out of sight
// below: where the font the dialog gets is wider than the template's, such as a stand-in
// for "MS Sans Serif", the line is widened to its text (within the dialog). Where the text
// fits, as in the template's own font, the layout is the template's.
void fitStaticLines(HWND dialog)
{
    RECT client;
    GetClientRect(dialog, &client);
    HDC dc = GetDC(dialog);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
    for (HWND control = GetWindow(dialog, GW_CHILD); control;
         control = GetWindow(control, GW_HWNDNEXT)) {
        char className[16] = "";
        char text[128] = "";
        GetClassNameA(control, className, sizeof(className));
        int length = GetWindowTextA(control, text, sizeof(text));
        if (lstrcmpiA(className, "Static") != 0 || length <= 0)
            continue;
        SIZE extent{};
        GetTextExtentPoint32A(dc, text, length, &extent);
        RECT rect;
        GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        LONG width = extent.cx < client.right - rect.left ? extent.cx : client.right - rect.left;
        if (width > rect.right - rect.left)
            SetWindowPos(control, nullptr, 0, 0, width, rect.bottom - rect.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SelectObject(dc, previous);
    ReleaseDC(dialog, dc);
}

}  // namespace

void runConfigDialog(HWND parentWindow)
{
    // A number that names no window would make the dialog fail to open at all, and the user
    // would see nothing happen: it is shown without an owner instead.
    HWND owner = IsWindow(parentWindow) ? parentWindow : nullptr;
    DialogBoxParamA(moduleInstance, MAKEINTRESOURCEA(PRISMORA_CONFIG_DIALOG), owner,
                    configDialogProc, 0);
}

INT_PTR CALLBACK configDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        // The stored number goes to the box unchanged: 0 clears it, 1 checks it.
        CheckDlgButton(dialog, PRISMORA_USE_MIRRORS_CHECKBOX, currentSettings->useMirrors);
        fitStaticLines(dialog);
        return TRUE;  // the focus goes to the first tab stop, OK
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            currentSettings->useMirrors =
                IsDlgButtonChecked(dialog, PRISMORA_USE_MIRRORS_CHECKBOX) == BST_CHECKED ? 1 : 0;
            if (!saveOwnSettings(*currentSettings))
                MessageBoxA(dialog, "The setting \"Use Mirrors\" could not be saved.", "Error",
                            MB_OK);
            EndDialog(dialog, IDOK);
            return FALSE;
        case IDCANCEL:  // Cancel, Escape and the caption's close button
            EndDialog(dialog, IDCANCEL);
            return FALSE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}
