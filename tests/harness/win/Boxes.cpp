// Reading message boxes and dialogs from their windows.
#include "Boxes.h"

#include "res/resource.h"

namespace qt {

std::string ClassName(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

bool Shown(HWND window) {
    return window && (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool IsMessageBox(HWND window) {
    if (ClassName(window) != "#32770") {
        return false;
    }
    HWND text = GetDlgItem(window, 0xFFFF);
    if (!text || ClassName(text) != "Static") {
        return false;
    }
    // The program's own templates also hold statics of id 0xFFFF; each is known by a control
    // that no message box has.
    for (int own : {IDC_INTERVAL, IDC_BULK_COUNT, IDC_PROCESS, IDC_URL, IDC_GAP_CHART}) {
        if (GetDlgItem(window, own)) {
            return false;
        }
    }
    return true;
}

UINT BoxButtons(HWND box) {
    auto has = [box](int id) { return Shown(GetDlgItem(box, id)); };
    if (has(IDYES) && has(IDNO)) {
        return has(IDCANCEL) ? MB_YESNOCANCEL : MB_YESNO;
    }
    if (has(IDRETRY)) {
        return has(IDABORT) ? MB_ABORTRETRYIGNORE : MB_RETRYCANCEL;
    }
    return has(IDCANCEL) ? MB_OKCANCEL : MB_OK;
}

HWND BoxIconControl(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassName(child) == "Static" && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
            Shown(child)) {
            return child;
        }
    }
    return nullptr;
}

} // namespace qt
