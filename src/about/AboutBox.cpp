// The About box: version, rights, licence and disclaimer, and the product web page.
#include "about/AboutBox.h"

#include <windowsx.h>

#include <cstring>

#include "about/WebSite.h"
#include "common/Product.h"
#include "res/resource.h"
#include "shell/Dress.h"

namespace {

constexpr char kRightsLine[] = "Copyright (C) Velloran. All rights reserved.";

// Selected whole, so that the address can be copied at once from its read-only box.
void ShowAddress(HWND dialog) {
    SetDlgItemTextA(dialog, IDC_URL, QUELLAR_PRODUCT_URL);
    Edit_SetSel(GetDlgItem(dialog, IDC_URL), 0, std::strlen(QUELLAR_PRODUCT_URL));
}

// The box's own button goes straight to the address; only the main menu's visit writes the
// referrer page. The box stays open whatever the answer.
void AskAndVisit(HWND dialog) {
    if (ConfirmVisit(dialog)) {
        OpenWithShell(QUELLAR_PRODUCT_URL);
    }
}

} // namespace

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
    case WM_INITDIALOG:
        DressDialog(dialog, "About", true);
        SetDlgItemTextA(dialog, IDC_VERSION, kProductTitle);
        SetDlgItemTextA(dialog, IDC_NOTICE, kRightsLine);
        ShowAddress(dialog);
        // The focus on the default button, so that Enter and Space close the box.
        SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDOK)), TRUE);
        break;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_VISIT:
            AskAndVisit(dialog);
            break;
        // OK, the default button (Enter), and Escape, as in the other dialogs.
        case IDOK:
        case IDCANCEL:
            EndDialog(dialog, 0);
            break;
        default:
            break;
        }
        break;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        break;
    default:
        break;
    }
    return FALSE;
}
