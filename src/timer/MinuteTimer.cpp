// The main window's one-minute timer.
#include "timer/MinuteTimer.h"

bool StartMinuteTimer(HWND window) {
    return SetTimer(window, 0, 60000, nullptr) != 0;
}

void StopMinuteTimer(HWND window) {
    KillTimer(window, 0);
}
