// The main window's controls as the interval rules and the commands see them: the interval
// box, the three controls' states, the status line, and the notification icon that follows them.
#pragma once

#include <windows.h>
#include <cstdint>

#include "common/Product.h"

void EnableControl(HWND window, int control, bool enabled);

// The interval has no variable: it is whatever the box holds, read afresh each time, into
// `text` as well as its value.
int32_t ReadInterval(HWND window, char (&text)[kNumberBufferSize]);
void WriteInterval(HWND window, int32_t interval);

// Writes the status line of the main window from the counter.
void UpdateStatusLine(HWND window);

// Sets the counter to 0 and counts the clock from now; writes the status line.
void RestartCounter(HWND window);

// Brings the notification icon's image and tip up to date with the counter, the interval box
// and whether Smoke! is enabled.
void RefreshTray(HWND window);

// Puts the controls in the due state (Smoke! on, Cheat off, interval box on); nothing else.
void ResetControls(HWND window);

// The due test and the box following the counter, as every tick applies them. True when this
// ends the wait: Smoke! was disabled and is enabled now.
bool ApplyDueTest(HWND window);
