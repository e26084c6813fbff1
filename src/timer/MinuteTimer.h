// The main window's one-minute timer.
#pragma once

#include <windows.h>

// Starts (or restarts) the minute timer, identifier 0 on the window, to fire every `periodMs`
// (a minute, or less once to fall on the clock's next whole minute); false when the system
// refuses it. Kept in a file of its own so that a test can link a stand-in (one that refuses,
// one that records the calls).
bool StartMinuteTimer(HWND window, UINT periodMs = 60000);
void StopMinuteTimer(HWND window);
