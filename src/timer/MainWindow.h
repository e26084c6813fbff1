// The main window: the minute counter, the interval box, Smoke!, Cheat and the history list.
#pragma once

#include <windows.h>

#include "timer/MainControls.h"

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
