// Reading message boxes and dialogs from their windows, shared by the in-process and the
// end-to-end harness.
#pragma once

#include <windows.h>

#include <string>

namespace qt {

std::string ClassName(HWND window);
// A box may not be on screen yet when it is activated, so visibility is read from the window's
// own style bit rather than from IsWindowVisible.
bool Shown(HWND window);
// A message box ("#32770" with its text in a static of id 0xFFFF), as opposed to the main
// window or a dialog from the program's own templates.
bool IsMessageBox(HWND window);
// The buttons that a message box shows, as its MB_ style (MB_OK, MB_YESNO, ...).
UINT BoxButtons(HWND box);
// The message box's shown icon control, or null when it shows no icon.
HWND BoxIconControl(HWND box);

} // namespace qt
