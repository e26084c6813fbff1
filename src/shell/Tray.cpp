// The notification icon, its tip, image and balloon, its re-add after the shell restarts, and
// the two pop-up menus.
#include "shell/Tray.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>
#include <cstring>
#include <initializer_list>

#include "common/Product.h"
#include "res/resource.h"
#include "shell/Dpi.h"
#include "shell/NotifyShell.h"
#include "shell/Settings.h"
#include "shell/ShellDpi.h"
#include "shell/ShellState.h"

static_assert(sizeof(TrayIconRecord) == NOTIFYICONDATAA_V2_SIZE,
              "the notification icon record must keep its second form, which adds the balloon (488 bytes in a 32-bit program)");

namespace {

constexpr UINT kBalloonTimeoutMs = 10000; // the shortest that the shell honours

// Of Windows Vista, after the oldest Windows that Quellar runs on (whose headers it builds with).
constexpr UINT kShowTip = 0x00000080;  // NIF_SHOWTIP
constexpr UINT kVersionVista = 4;      // NOTIFYICON_VERSION_4

BOOL NotifyIcon(DWORD action) {
    return NotifyShell(action, &g_shell.trayIcon);
}

// kShowTip keeps the shell's own tip, which the newest way of telling of the icon (version
// 4) would otherwise leave to the program; older shells ignore the flag.
constexpr UINT kAddFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | kShowTip;

// Tells the shell of the parts named by `flags` only. A re-add fills the record afresh, so a
// balloon once shown never comes back with it.
BOOL ModifyIcon(UINT flags) {
    g_shell.trayIcon.uFlags = flags | kShowTip;
    return NotifyIcon(NIM_MODIFY);
}

// Asks the shell to tell of the keyboard as well as of the mouse: Enter or Space on the icon
// (NIN_KEYSELECT), Shift+F10 or the menu key (WM_CONTEXTMENU), each like a click. The newest
// way that the shell agrees to holds for this icon until it is deleted.
void AskForKeyboardEvents() {
    TrayIconRecord& icon = g_shell.trayIcon;
    g_shell.trayVersion = 0;
    for (const UINT version : {kVersionVista, static_cast<UINT>(NOTIFYICON_VERSION)}) {
        icon.uTimeout = version; // the record's version shares its place with the balloon's time-out
        if (NotifyIcon(NIM_SETVERSION)) {
            g_shell.trayVersion = version;
            break;
        }
    }
    icon.uTimeout = 0;
}

bool IconAdded() {
    return g_shell.trayIcon.hWnd != nullptr;
}

// The shell holds the icon: it was added, and the shell took the last add.
bool IconInShell() {
    return IconAdded() && !g_shell.trayAddOwed;
}

HICON LoadTrayImage(WORD id, int size) {
    return static_cast<HICON>(LoadImageA(g_shell.instance, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0));
}

void FreeTrayImages() {
    if (g_shell.trayAppImage) {
        DestroyIcon(g_shell.trayAppImage);
    }
    if (g_shell.trayDueImage) {
        DestroyIcon(g_shell.trayDueImage);
    }
    g_shell.trayAppImage = nullptr;
    g_shell.trayDueImage = nullptr;
    g_shell.trayImageSize = 0;
}

// Both images at the size that the shell shows at its DPI, picked from the icons' own frames:
// a shell handed a larger image would shrink it, and lose its sharp lines.
void LoadTrayImages() {
    const int size = SmallIconSize(ShellDpi());
    g_shell.trayAppImage = LoadTrayImage(IDI_APP, size);
    g_shell.trayDueImage = LoadTrayImage(IDI_DUE, size);
    g_shell.trayImageSize = size;
}

// The image for the state last shown.
HICON TrayImage() {
    if (g_shell.trayImageSize == 0) {
        LoadTrayImages();
    }
    return g_shell.trayShowsDue ? g_shell.trayDueImage : g_shell.trayAppImage;
}

const char* TrayTip() {
    return g_shell.trayTip[0] != '\0' ? g_shell.trayTip : kProductTitle;
}

// Hands the shell the owed balloon. It stays owed while the shell refuses it: a shell that is
// away (restarting, or too busy to answer) gets it with the next update or the re-add.
void DeliverOwedBalloon() {
    if (!g_shell.balloonOwed || !IconInShell()) {
        return;
    }
    TrayIconRecord& icon = g_shell.trayIcon;
    lstrcpynA(icon.szInfo, g_shell.balloonText, sizeof icon.szInfo);
    lstrcpynA(icon.szInfoTitle, kProductTitle, sizeof icon.szInfoTitle);
    icon.uTimeout = kBalloonTimeoutMs;
    icon.dwInfoFlags = NIIF_INFO;
    if (ModifyIcon(NIF_INFO)) {
        g_shell.balloonOwed = false;
        g_shell.balloonHanded = true;
    }
}

// An empty balloon text takes back the icon's balloon, shown or still waiting in the shell's
// queue.
void WithdrawBalloon() {
    TrayIconRecord& icon = g_shell.trayIcon;
    icon.szInfo[0] = '\0';
    icon.szInfoTitle[0] = '\0';
    icon.dwInfoFlags = NIIF_NONE;
    ModifyIcon(NIF_INFO);
    g_shell.balloonHanded = false;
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
    TrayIconRecord& icon = g_shell.trayIcon;
    std::memset(&icon, 0, sizeof icon);
    icon.cbSize = sizeof icon;
    icon.hWnd = g_shell.mainWindow;
    icon.uID = TRAY_ICON_ID;
    icon.uFlags = kAddFlags;
    icon.uCallbackMessage = WM_TRAYNOTIFY;
    icon.hIcon = TrayImage();
    lstrcpynA(icon.szTip, TrayTip(), sizeof icon.szTip);
    g_shell.balloonHanded = false; // a new icon has no balloon
    g_shell.trayPartsOwed = 0;     // the add hands over every part
    g_shell.trayAddOwed = true;    // until the shell takes it: the next update adds it again
    if (NotifyIcon(NIM_ADD)) {
        g_shell.trayAddOwed = false;
        AskForKeyboardEvents();
        DeliverOwedBalloon();
    }
}

void RemoveTrayIcon() {
    NotifyIcon(NIM_DELETE);
    FreeTrayImages();
}

void FollowTrayDpi() {
    if (g_shell.trayImageSize == 0 || SmallIconSize(ShellDpi()) == g_shell.trayImageSize) {
        return;
    }
    // The shell keeps its own copy of the image, so the old ones may go once it has the new.
    const HICON oldApp = g_shell.trayAppImage;
    const HICON oldDue = g_shell.trayDueImage;
    LoadTrayImages();
    if (IconInShell()) {
        g_shell.trayIcon.hIcon = TrayImage();
        if (!ModifyIcon(NIF_ICON)) {
            g_shell.trayPartsOwed |= NIF_ICON;
        }
    }
    DestroyIcon(oldApp);
    DestroyIcon(oldDue);
}

void ShowTrayState(bool smokeAllowed, const char* tip) {
    g_shell.trayShowsDue = smokeAllowed;
    lstrcpynA(g_shell.trayTip, tip, sizeof g_shell.trayTip);
    if (!IconAdded()) {
        return; // the first add shows it
    }
    if (g_shell.trayAddOwed) {
        AddTrayIcon(false); // the add that the shell refused, with the state of now
        return;
    }
    TrayIconRecord& icon = g_shell.trayIcon;
    HICON image = TrayImage();
    // Most minutes change only the tip, and some changes nothing: the shell hears only of what
    // changed, since handing it an image costs it a copy of the bitmaps, and of what it refused
    // before, which stays owed until a call that hands it over succeeds.
    UINT changed = g_shell.trayPartsOwed;
    if (icon.hIcon != image) {
        icon.hIcon = image;
        changed |= NIF_ICON;
    }
    if (std::strcmp(icon.szTip, TrayTip()) != 0) {
        lstrcpynA(icon.szTip, TrayTip(), sizeof icon.szTip);
        changed |= NIF_TIP;
    }
    if (changed != 0) {
        g_shell.trayPartsOwed = ModifyIcon(changed) ? 0 : changed;
    }
    DeliverOwedBalloon();
}

void ShowTrayBalloon(const char* text) {
    if (!g_shell.balloonsOn) {
        return;
    }
    lstrcpynA(g_shell.balloonText, text, sizeof g_shell.balloonText);
    g_shell.balloonOwed = true;
    DeliverOwedBalloon();
}

void ForgetTrayBalloon() {
    g_shell.balloonOwed = false;
}

void ToggleBalloons() {
    g_shell.balloonsOn = !g_shell.balloonsOn;
    if (!g_shell.balloonsOn) {
        // The user said no: nothing owed goes out later, and the shell drops what it holds.
        const bool withdraw = g_shell.balloonOwed || g_shell.balloonHanded;
        g_shell.balloonOwed = false;
        if (withdraw && IconInShell()) {
            WithdrawBalloon();
        }
    }
    WriteBalloonSetting(g_shell.balloonsOn);
}

void ShowPopupMenuAt(HWND window, UINT menuId, POINT at) {
    HMENU menu = LoadMenuA(g_shell.instance, MAKEINTRESOURCEA(menuId));
    HMENU popup = GetSubMenu(menu, 0);
    if (menuId == IDR_TRAY_MENU) {
        CheckMenuItem(popup, ID_BALLOONS, MF_BYCOMMAND | (g_shell.balloonsOn ? MF_CHECKED : MF_UNCHECKED));
        // In bold: what a click on the icon does.
        SetMenuDefaultItem(popup, ID_OPEN_MAIN_WINDOW, FALSE);
    }
    // A pop-up owned by a window that is not in the foreground would not close when the user
    // clicks elsewhere; bringing the owner forward before and after makes it behave.
    SetForegroundWindow(window);
    TrackPopupMenu(popup, 0, at.x, at.y, 0, window, nullptr);
    SetForegroundWindow(window);
    DestroyMenu(menu); // and its pop-up with it
}

namespace {

struct ModalSearch {
    HWND main;
    HWND found;
};

// A window of this thread, shown and enabled, that the main window owns, itself or through
// another window that it owns.
BOOL CALLBACK KeepIfOpenOverMain(HWND candidate, LPARAM param) {
    auto* search = reinterpret_cast<ModalSearch*>(param);
    if (candidate == search->main || !IsWindowVisible(candidate) || !IsWindowEnabled(candidate)) {
        return TRUE;
    }
    for (HWND owner = GetWindow(candidate, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER)) {
        if (owner == search->main) {
            search->found = candidate;
            return FALSE;
        }
    }
    return TRUE;
}

} // namespace

void ShowMainWindow(HWND window) {
    ShowWindow(window, SW_SHOWNORMAL);
    // While a dialog or a question is open over the main window (which it disables), that is
    // what the user must answer: it comes forward in the main window's place.
    // The system remembers the last one that was active; one never active yet (opened while the
    // window was hidden) is found among the windows that it owns, the topmost first.
    HWND front = window;
    if (!IsWindowEnabled(window)) {
        front = GetLastActivePopup(window);
        if (front == window || !IsWindowEnabled(front)) {
            ModalSearch search = {window, window};
            EnumThreadWindows(GetCurrentThreadId(), KeepIfOpenOverMain, reinterpret_cast<LPARAM>(&search));
            front = search.found;
        }
    }
    SetForegroundWindow(front);
    UpdateWindow(window);
}

namespace {

// One callback from the icon, as the version that the shell agreed to tells of it. From
// version 4 on the event has the low word of lParam, the icon's identifier (its low 16 bits
// only) the high word, and wParam the point to open a menu at: the icon's, when the keyboard
// asked. Before it, wParam is the whole identifier and lParam the event, and a menu opens at
// the cursor.
struct TrayEvent {
    UINT message;
    POINT anchor;
};

bool ReadTrayEvent(WPARAM wParam, LPARAM lParam, TrayEvent* event) {
    if (g_shell.trayVersion >= kVersionVista) {
        if (HIWORD(lParam) != LOWORD(TRAY_ICON_ID)) {
            return false;
        }
        *event = {LOWORD(lParam), {GET_X_LPARAM(wParam), GET_Y_LPARAM(wParam)}};
        return true;
    }
    if (wParam != TRAY_ICON_ID) {
        return false;
    }
    *event = {static_cast<UINT>(lParam), {}};
    GetCursorPos(&event->anchor);
    return true;
}

} // namespace

void HandleTrayNotify(HWND window, WPARAM wParam, LPARAM lParam) {
    TrayEvent event;
    if (!ReadTrayEvent(wParam, lParam, &event)) {
        return;
    }
    // A shell that tells of the keyboard follows each click with its select or context-menu
    // event: the buttons' own messages are left alone there, or each click would act twice.
    const bool keyboard = g_shell.trayVersion != 0;
    switch (event.message) {
    case NIN_BALLOONHIDE:
    case NIN_BALLOONTIMEOUT:
        g_shell.balloonHanded = false;
        break;
    case NIN_BALLOONUSERCLICK:
        g_shell.balloonHanded = false;
        ShowMainWindow(window);
        break;
    case NIN_SELECT:
    case NIN_KEYSELECT:
        if (keyboard) {
            ShowMainWindow(window);
        }
        break;
    case WM_CONTEXTMENU:
        if (keyboard) {
            ShowPopupMenuAt(window, IDR_TRAY_MENU, event.anchor);
        }
        break;
    case WM_LBUTTONUP:
        if (!keyboard) {
            ShowMainWindow(window);
        }
        break;
    case WM_RBUTTONUP:
        if (!keyboard) {
            ShowPopupMenuAt(window, IDR_TRAY_MENU, event.anchor);
        }
        break;
    default:
        break;
    }
}

void HandleListContextMenu(HWND window, HWND from, LPARAM at) {
    HWND list = GetDlgItem(window, IDC_HISTORY);
    if (from != list) {
        return;
    }
    POINT point = {GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (at == -1) {
        // From the keyboard (Shift+F10 or the menu key): below the focused row, or at the
        // list's corner when no row has the focus.
        point = {};
        const int row = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
        RECT cell = {};
        cell.left = LVIR_LABEL;
        if (row >= 0) {
            SendMessageA(list, LVM_ENSUREVISIBLE, row, FALSE);
            if (SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&cell))) {
                point = {cell.left, cell.bottom};
            }
        }
        MapWindowPoints(list, nullptr, &point, 1); // to the screen
    }
    ShowPopupMenuAt(window, IDR_HISTORY_MENU, point);
}

UINT TaskbarCreatedMessage() {
    // Registered once: the main window asks for it on every message it does not handle.
    static UINT message = 0;
    if (message == 0) {
        message = RegisterWindowMessageA("TaskbarCreated");
    }
    return message;
}
