// The notification icon, its re-add after the shell restarts, and the two pop-up menus.
#include "shell/Tray.h"

#include <commctrl.h>
#include <shellapi.h>
#include <cstring>

#include "res/resource.h"
#include "shell/AppState.h"

static_assert(sizeof(TrayIconRecord) == NOTIFYICONDATAA_V1_SIZE,
              "the notification icon record must keep its first form (88 bytes in a 32-bit program)");

namespace {

BOOL NotifyIcon(DWORD action) {
    return Shell_NotifyIconA(action, reinterpret_cast<PNOTIFYICONDATAA>(&g_app.trayIcon));
}

} // namespace

void AddTrayIcon(bool first) {
    // Until start-up has added the first icon, whose record names the main window as its
    // owner, a restarted shell has nothing of ours to get back; an icon added then, perhaps
    // before the main window exists, could never be deleted.
    if (!first && g_app.trayIcon.hWnd == nullptr) {
        return;
    }
    if (!first) {
        NotifyIcon(NIM_DELETE);
    }
    TrayIconRecord& icon = g_app.trayIcon;
    std::memset(&icon, 0, sizeof icon);
    icon.cbSize = sizeof icon;
    icon.hWnd = g_app.mainWindow;
    icon.uID = TRAY_ICON_ID;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    icon.uCallbackMessage = WM_TRAYNOTIFY;
    icon.hIcon = g_app.appIcon;
    lstrcpynA(icon.szTip, kProductTitle, sizeof icon.szTip);
    NotifyIcon(NIM_ADD);
}

void RemoveTrayIcon() {
    NotifyIcon(NIM_DELETE);
}

void ShowPopupMenu(HWND window, UINT menuId) {
    HMENU menu = LoadMenuA(g_app.instance, MAKEINTRESOURCEA(menuId));
    HMENU popup = GetSubMenu(menu, 0);
    POINT cursor = {};
    GetCursorPos(&cursor);
    // A pop-up owned by a window that is not in the foreground would not close when the user
    // clicks elsewhere; bringing the owner forward before and after makes it behave.
    SetForegroundWindow(window);
    TrackPopupMenu(popup, 0, cursor.x, cursor.y, 0, window, nullptr);
    SetForegroundWindow(window);
    DestroyMenu(popup);
    DestroyMenu(menu);
}

void HandleTrayNotify(HWND window, WPARAM iconId, LPARAM mouseMessage) {
    if (iconId != TRAY_ICON_ID) {
        return;
    }
    switch (mouseMessage) {
    case WM_LBUTTONUP:
        ShowWindow(window, SW_SHOWNORMAL);
        SetForegroundWindow(window);
        UpdateWindow(window);
        break;
    case WM_RBUTTONUP:
        ShowPopupMenu(window, IDR_TRAY_MENU);
        break;
    default:
        break;
    }
}

void HandleListNotify(HWND window, const NMHDR* header) {
    if (header->code == static_cast<UINT>(NM_RCLICK) && header->idFrom == IDC_HISTORY) {
        ShowPopupMenu(window, IDR_HISTORY_MENU);
    }
}

UINT TaskbarCreatedMessage() {
    // Registered once: the main window asks for it on every message it does not handle.
    static UINT message = 0;
    if (message == 0) {
        message = RegisterWindowMessageA("TaskbarCreated");
    }
    return message;
}
