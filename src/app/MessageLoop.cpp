// The program's one message loop.
#include "app/MessageLoop.h"

#include <windows.h>

#include "app/AppState.h"
#include "shell/Tray.h"
#include "stats/StatisticsWindow.h"

void RunMessageLoop() {
    bool quit = false;
    MSG msg;
    while (!quit) {
        WaitMessage();
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            GetMessageA(&msg, nullptr, 0, 0);
            // The Statistics window is modeless: its keys (Tab, Enter, Escape) go through the
            // dialog manager, which dispatches them itself.
            if (!IsStatisticsMessage(&msg)) {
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
