// The notification icon, its tip, image and balloon, its re-add after the shell restarts, and
// the two pop-up menus.
#include "shell/Tray.h"

#include <commctrl.h>
#include <shellapi.h>
#include <cstring>

#include "res/resource.h"
#include "shell/AppState.h"
#include "shell/NotifyShell.h"
#include "shell/Settings.h"

static_assert(sizeof(TrayIconRecord) == NOTIFYICONDATAA_V2_SIZE,
              "the notification icon record must keep its second form, which adds the balloon (488 bytes in a 32-bit program)");

namespace {

constexpr UINT kBalloonTimeoutMs = 10000; // the shortest that the shell honours

BOOL NotifyIcon(DWORD action) {
    return NotifyShell(action, &g_app.trayIcon);
}

constexpr UINT kAddFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;

// Tells the shell of the parts named by `flags` only. A re-add fills the record afresh, so a
// balloon once shown never comes back with it.
void ModifyIcon(UINT flags) {
    g_app.trayIcon.uFlags = flags;
    NotifyIcon(NIM_MODIFY);
}

bool IconAdded() {
    return g_app.trayIcon.hWnd != nullptr;
}

// The image for the state last shown; the second icon is loaded when first needed.
HICON TrayImage() {
    if (!g_app.trayShowsDue) {
        return g_app.appIcon;
    }
    if (g_app.dueIcon == nullptr) {
        g_app.dueIcon = LoadIconA(g_app.instance, MAKEINTRESOURCEA(IDI_DUE));
    }
    return g_app.dueIcon;
}

const char* TrayTip() {
    return g_app.trayTip[0] != '\0' ? g_app.trayTip : kProductTitle;
}

} // namespace

void AddTrayIcon(bool first) {
    if (!first) {
        // Until start-up has added the first icon, whose record names the main window as its
        // owner, a restarted shell has nothing of ours to get back; an icon added then, perhaps
        // before the main window exists, could never be deleted.
        if (!IconAdded()) {
            return;
        }
        NotifyIcon(NIM_DELETE);
    }
    TrayIconRecord& icon = g_app.trayIcon;
    std::memset(&icon, 0, sizeof icon);
    icon.cbSize = sizeof icon;
    icon.hWnd = g_app.mainWindow;
    icon.uID = TRAY_ICON_ID;
    icon.uFlags = kAddFlags;
    icon.uCallbackMessage = WM_TRAYNOTIFY;
    icon.hIcon = TrayImage();
    lstrcpynA(icon.szTip, TrayTip(), sizeof icon.szTip);
    NotifyIcon(NIM_ADD);
}

void RemoveTrayIcon() {
    NotifyIcon(NIM_DELETE);
}

void ShowTrayState(bool smokeAllowed, const char* tip) {
    g_app.trayShowsDue = smokeAllowed;
    lstrcpynA(g_app.trayTip, tip, sizeof g_app.trayTip);
    if (!IconAdded()) {
        return; // the first add shows it
    }
    TrayIconRecord& icon = g_app.trayIcon;
    HICON image = TrayImage();
    // Most minutes change only the tip, and some changes nothing: the shell hears only of what
    // changed, since handing it an image costs it a copy of the bitmaps.
    UINT changed = 0;
    if (icon.hIcon != image) {
        icon.hIcon = image;
        changed |= NIF_ICON;
    }
    if (std::strcmp(icon.szTip, TrayTip()) != 0) {
        lstrcpynA(icon.szTip, TrayTip(), sizeof icon.szTip);
        changed |= NIF_TIP;
    }
    if (changed != 0) {
        ModifyIcon(changed);
    }
}

void ShowTrayBalloon(const char* text) {
    if (!g_app.balloonsOn || !IconAdded()) {
        return;
    }
    TrayIconRecord& icon = g_app.trayIcon;
    lstrcpynA(icon.szInfo, text, sizeof icon.szInfo);
    lstrcpynA(icon.szInfoTitle, kProductTitle, sizeof icon.szInfoTitle);
    icon.uTimeout = kBalloonTimeoutMs;
    icon.dwInfoFlags = NIIF_INFO;
    ModifyIcon(NIF_INFO);
}

void ToggleBalloons() {
    g_app.balloonsOn = !g_app.balloonsOn;
    WriteBalloonSetting(g_app.balloonsOn);
}

void ShowPopupMenu(HWND window, UINT menuId) {
    HMENU menu = LoadMenuA(g_app.instance, MAKEINTRESOURCEA(menuId));
    HMENU popup = GetSubMenu(menu, 0);
    if (menuId == IDR_TRAY_MENU) {
        CheckMenuItem(popup, ID_BALLOONS, MF_BYCOMMAND | (g_app.balloonsOn ? MF_CHECKED : MF_UNCHECKED));
    }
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
    case NIN_BALLOONUSERCLICK:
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
