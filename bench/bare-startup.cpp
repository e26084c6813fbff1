// The start-up floor: creates one hidden dialog from a resource, adds one notification icon
// and waits in its message loop.
#include <windows.h>
#include <shellapi.h>

namespace {

INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    HWND dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(1), nullptr, DialogProc, 0);
    if (dialog == nullptr) {
        return 1;
    }
    NOTIFYICONDATAA icon = {};
    icon.cbSize = NOTIFYICONDATAA_V1_SIZE;
    icon.hWnd = dialog;
    icon.uID = 1;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    icon.uCallbackMessage = WM_APP;
    icon.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
    lstrcpynA(icon.szTip, "bare", sizeof icon.szTip);
    Shell_NotifyIconA(NIM_ADD, &icon);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    Shell_NotifyIconA(NIM_DELETE, &icon);
    DestroyWindow(dialog);
    return 0;
}
