// The dressing that every dialog receives when it opens: caption, icons and, when asked,
// centring over its owner.
#pragma once

#include <windows.h>

// Sets the caption to "<product title> - <name>", gives the dialog the application icon as
// its big icon and the icon's own small image for its DPI as its small one, and, when `centre` is true, centres it over its owner within the
// work area. A dialog of fixed size larger than its monitor's work area is first drawn smaller
// as a whole, so that it fits. Called first thing in each dialog's WM_INITDIALOG.
void DressDialog(HWND window, const char* name, bool centre);

// Gives the window's caption the application icon's small image drawn for `dpi`, after a move
// to a monitor of another DPI.
void FollowCaptionIconDpi(HWND window, int dpi);

// Frees the small images of the application icon and the fonts of dialogs drawn smaller, at
// the end of the program.
void FreeDressing();
