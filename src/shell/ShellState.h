// The application shell's part of the program-wide record: the module, the main window, the
// icons and the notification icon as last handed to the shell; the private window messages.
#pragma once

#include <windows.h>

// The notification icon record in its second, 488-byte form, which adds the balloon. Every
// call uses this form, so the shell always gets the size it was told. Passed to
// Shell_NotifyIconA through a cast.
struct TrayIconRecord {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    CHAR szTip[128];
    DWORD dwState;
    DWORD dwStateMask;
    CHAR szInfo[256];
    UINT uTimeout;
    CHAR szInfoTitle[64];
    DWORD dwInfoFlags;
};

// Private window messages.
constexpr UINT WM_TRAYNOTIFY = 0x8001;   // the notification icon's callback
constexpr UINT WM_REFRESHLINKS = 0x8002; // the Links dialog brings its boxes up to date
constexpr UINT WM_KEEPFOCUS = 0x8003;    // the main window, just active, gives a control the focus
constexpr UINT TRAY_ICON_ID = 0x01010101;

struct ShellState {
    HINSTANCE instance = nullptr;       // module holding the resources
    HWND mainWindow = nullptr;          // the main window
    HICON appIcon = nullptr;            // IDI_APP, for dialogs and the notification icon
    // The notification icon's two images at the size that the shell shows them (IDI_APP, and
    // IDI_DUE while Smoke! is allowed), loaded when first needed and again when the DPI changes.
    HICON trayAppImage = nullptr;
    HICON trayDueImage = nullptr;
    int trayImageSize = 0;              // their width and height; 0 while none is loaded
    TrayIconRecord trayIcon = {};       // the record last handed to the shell (hWnd null before the first add)
    // The shell's way of telling of the icon that it agreed to at the last add: 4 (Windows
    // Vista on) or 3 (Windows 2000 on), which tell of the keyboard too, or 0, mouse buttons only.
    UINT trayVersion = 0;
    bool trayShowsDue = false;          // the icon and tip that the next add or update shows
    char trayTip[128] = {};
    // What the shell refused and is still owed: the icon's add (the next update adds it again),
    // or parts of it (NIF_ICON, NIF_TIP) that the next update hands over again.
    bool trayAddOwed = false;
    UINT trayPartsOwed = 0;
    bool balloonsOn = true;             // the icon's balloon when the wait is over
    char balloonText[256] = {};         // the balloon owed: not yet shown by a call that succeeded
    bool balloonOwed = false;
    bool balloonHanded = false;         // the shell took a balloon and has not said that it is gone
    // The smaller fonts of dialogs drawn smaller to fit their screen, one for each share of the
    // template's size, in thousandths.
    struct FittedFont {
        int share;
        HFONT font;
    } fittedFonts[4] = {};
    // IDI_APP's own small images for captions, one for each size asked for (a size per DPI of
    // the monitors), kept until the end since any caption may show one.
    struct SmallIcon {
        int size;
        HICON icon;
    } smallIcons[4] = {};
};

// The shell's part of AppState (app/AppState.h), which holds the one instance.
extern ShellState& g_shell;
