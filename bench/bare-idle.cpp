// The idle floor: a program that only waits in WaitMessage, with one 60-second timer.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    SetTimer(nullptr, 0, 60000, nullptr);
    MSG msg;
    for (;;) {
        WaitMessage();
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                return 0;
            }
            DispatchMessageA(&msg);
        }
    }
}
