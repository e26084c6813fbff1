// The dressing that every dialog receives when it opens: caption, icons and, when asked,
// centring over its owner.
#pragma once

#include <windows.h>

// Sets the caption to "<product title> - <name>", gives the dialog the application icon as
// its small and big icon, and, when `centre` is true, centres it over its owner within the
// work area. A dialog of fixed size larger than its monitor's work area is first drawn smaller
// as a whole, so that it fits. Called first thing in each dialog's WM_INITDIALOG.
void DressDialog(HWND window, const char* name, bool centre);
