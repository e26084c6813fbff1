// The main window: the minute counter, the interval box, Smoke!, Cheat and the history list.
#pragma once

#include <windows.h>

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Writes the status line of the main window from the counter.
void UpdateStatusLine(HWND window);

// Sets the counter to 0 and counts the clock from now; writes the status line.
void RestartCounter(HWND window);

// Brings the notification icon's image and tip up to date with the counter, the interval box
// and whether Smoke! is enabled.
void RefreshTray(HWND window);

// Puts the controls in the due state (Smoke! on, Cheat off, interval box on); nothing else.
void ResetControls(HWND window);
