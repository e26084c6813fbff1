// What a screen reader reads of a window, through oleacc; shared by the in-process and the
// end-to-end harness.
#pragma once

#include <windows.h>

#include <string>

namespace qt {

// The name of the window's client object as oleacc gives it to a screen reader, in this
// process's code page; "(no accessible object)" or "(no name)" when there is none.
std::string AccessibleName(HWND window);

} // namespace qt
