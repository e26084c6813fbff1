// The main window's controls as the interval rules and the commands see them: the interval
// box, the three controls' states, the status line, and the notification icon that follows them.
#pragma once

#include <windows.h>
#include <cstdint>

#include "common/Product.h"

// A control of the main window, as GetDlgItem finds it; the four that every minute uses are
// looked up once per window. Enabling or disabling it, and whether it is enabled.
HWND MainControl(HWND window, int control);
void EnableControl(HWND window, int control, bool enabled);
// Moves the focus on to the next enabled control after `from` in the tab order (the first one
// when `from` is null), as the dialog manager's Tab moves it.
void FocusNextControl(HWND window, HWND from);
bool ControlEnabled(HWND window, int control);

// The interval has no variable: it is whatever the box holds, read afresh each time, into
// `text` as well as its value.
int32_t ReadInterval(HWND window, char (&text)[kNumberBufferSize]);
void WriteInterval(HWND window, int32_t interval);
void WriteIntervalText(HWND window, const char* text);
// True while the program itself writes the interval box: the box's change notification then
// tells of a state still being made, and only the user's own typing refreshes the icon.
bool WritingInterval();

// Writes the status line of the main window from the counter.
void UpdateStatusLine(HWND window);

// Sets the counter to `counter`, `intoMinuteMs` into its present minute, with the clock reading
// `nowMs`: the clock counts on from there. Writes the status line.
void SetCounter(HWND window, uint64_t nowMs, uint32_t counter, uint32_t intoMinuteMs);

// Sets the counter to 0 and counts the clock from now, so a balloon still owed for the wait
// before is dropped; writes the status line.
void RestartCounter(HWND window);

// Brings the notification icon's image and tip up to date with the counter, the interval box
// and whether Smoke! is enabled.
void RefreshTray(HWND window);

// Puts the controls in the due state (Smoke! on, Cheat off, interval box on); nothing else.
void ResetControls(HWND window);

// The due test and the box following the counter, as every tick applies them. True when this
// ends the wait: Smoke! was disabled and is enabled now.
bool ApplyDueTest(HWND window);
