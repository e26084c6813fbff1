// The main window's one-minute timer.
#include "timer/MinuteTimer.h"

bool StartMinuteTimer(HWND window, UINT periodMs) {
    return SetTimer(window, 0, periodMs, nullptr) != 0;
}

void StopMinuteTimer(HWND window) {
    KillTimer(window, 0);
}
