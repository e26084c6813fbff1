// A second start of Quellar, while one copy runs: the running copy is asked to show itself.
#include "shell/SingleInstance.h"

UINT ShowRunningCopyMessage() {
    static UINT message = 0;
    if (message == 0) {
        message = RegisterWindowMessageA("Quellar: show the main window");
    }
    return message;
}

void AskRunningCopyToShow() {
    const UINT message = ShowRunningCopyMessage();
    if (message == 0) {
        return;
    }
    // The copy that shows its window is not known by its process: any may come forward. A
    // posted broadcast reaches every top-level window, hidden ones included, and waits for none;
    // only the running copy's main window knows the message.
    AllowSetForegroundWindow(ASFW_ANY);
    PostMessageA(HWND_BROADCAST, message, 0, 0);
}
