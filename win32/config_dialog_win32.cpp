// The configuration dialog (template 104): shows the "Use Mirrors" option and stores it
// when the dialog is left with OK. A store that fails is said so in a message box owned by
// the dialog; the dialog then closes as usual.
#include "win32/resource_ids.h"
#include "win32/shell_win32.h"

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
