// The main window's one-minute timer.
#pragma once

#include <windows.h>

// Starts (or restarts) the minute timer, identifier 0 on the window; false when the system
// refuses it. Kept in a file of its own so that a test can link a stand-in (one that refuses,
// one that records the calls).
bool StartMinuteTimer(HWND window);
void StopMinuteTimer(HWND window);
