// The program's one message loop.
#include "app/MessageLoop.h"

#include <windows.h>

#include "app/AppState.h"
#include "res/resource.h"
#include "shell/Tray.h"
#include "stats/StatisticsWindow.h"

namespace {

// True when the focus is in an edit box, whose own keys (Ctrl+Z undoes the typing) come first.
// An edit box is the control that takes a selection when the dialog manager tabs to it.
bool FocusInEditBox() {
    HWND focus = GetFocus();
    return focus && (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0;
}

// The main window takes the keys of a dialog: its shortcut keys first, then Tab and Shift+Tab,
// the access keys, Space, Enter and Escape through the dialog manager, which dispatches what it
// takes itself. The window has no default button, so Enter presses only a button that has the
// focus.
bool IsMainWindowMessage(MSG* msg, HACCEL keys) {
    HWND main = g_app.mainWindow;
    if (main == nullptr || msg->hwnd == nullptr || (msg->hwnd != main && !IsChild(main, msg->hwnd))) {
        return false;
    }
    if (keys && !FocusInEditBox() && TranslateAcceleratorA(main, keys, msg)) {
        return true;
    }
    return IsDialogMessageA(main, msg) != FALSE;
}

} // namespace

void RunMessageLoop() {
    // Freed with the module: a table loaded from resources needs no destroying.
    const HACCEL keys = LoadAcceleratorsA(g_app.instance, MAKEINTRESOURCEA(IDR_MAIN_KEYS));
    bool quit = false;
    MSG msg;
    while (!quit) {
        WaitMessage();
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            GetMessageA(&msg, nullptr, 0, 0);
            // The Statistics window is modeless too: its keys (Tab, Enter, Escape) go through
            // the dialog manager as well.
            if (!IsMainWindowMessage(&msg, keys) && !IsStatisticsMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            // "TaskbarCreated" for a window reaches the main window's procedure, whichever loop
            // dispatches it (a message box or menu may be open), and a broadcast reaches each
            // top-level window of the thread: the icon is re-added there, once. Only a copy
            // for the thread itself, which no window procedure sees, is left to this loop.
            if (msg.message == TaskbarCreatedMessage() && msg.hwnd == nullptr) {
                AddTrayIcon(false);
            }
            if (msg.message == WM_QUIT) {
                SendMessageA(g_app.mainWindow, WM_QUIT, 0, 0);
                quit = true;
            }
        }
    }
}
