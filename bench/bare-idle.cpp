// The idle floor: a program that only waits in WaitMessage, with one 60-second timer and one
// notification icon whose tip it changes at each tick, as a program whose icon tells the
// minutes must.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    HWND owner = CreateWindowA("STATIC", "bare-idle", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    NOTIFYICONDATAA icon = {};
    icon.cbSize = NOTIFYICONDATAA_V1_SIZE;
    icon.hWnd = owner;
    icon.uID = 1;
    icon.uFlags = NIF_ICON | NIF_TIP;
    icon.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    lstrcpynA(icon.szTip, "0 minutes", sizeof icon.szTip);
    Shell_NotifyIconA(NIM_ADD, &icon);

    SetTimer(owner, 1, 60000, nullptr);
    unsigned minutes = 0;
    MSG msg;
    for (;;) {
        WaitMessage();
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                Shell_NotifyIconA(NIM_DELETE, &icon);
                return 0;
            }
            if (msg.message == WM_TIMER) {
                std::snprintf(icon.szTip, sizeof icon.szTip, "%u minutes", ++minutes);
                icon.uFlags = NIF_TIP;
                Shell_NotifyIconA(NIM_MODIFY, &icon);
            }
            DispatchMessageA(&msg);
        }
    }
}
