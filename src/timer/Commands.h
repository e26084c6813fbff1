// The main window's menu commands, and its close and shut-down handling.
#pragma once

#include <windows.h>

// Carries out a command from the menu bar or the two pop-up menus; unknown ids do nothing.
void HandleMenuCommand(HWND window, WORD id);
