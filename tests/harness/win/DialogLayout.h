// A dialog's expected layout (sizes, styles, control kinds), written out by hand and compared
// with the live dialog that the real resources create. Being typed apart from the resource
// script, a wrong position, style or control kind in a template shows up as a difference.
#pragma once

#include <windows.h>

#include <vector>

namespace qt {

// One control, in template (and tab) order.
struct ControlLayout {
    const char* className; // "Button", "Edit", "Static", "SysListView32"
    int id;                // -1 for none
    RECT box;              // x, y, width, height in dialog units
    DWORD mask;            // the style bits that matter (kind, tab stop, group, disabled)...
    DWORD bits;            // ...and the values they must have
    const char* text;      // nullptr where the text is not fixed or not shown
    bool border = false;   // a border, or the client edge that the dialog manager makes of it
};

struct DialogLayout {
    int width, height; // client size in dialog units
    DWORD mask, bits;  // the window style bits that matter, and their values
    std::vector<ControlLayout> controls;
};

// Checks the dialog against its layout: client size, style, client edge and the font
// "MS Sans Serif" of 10 points; then every control, in order, for its class, identifier,
// visibility, style bits, text, border, position and size (an icon control takes the size of
// its icon, so only its position counts, and a drop-down list is as high as its font makes it,
// so only its width does). Every control is expected visible.
void ExpectDialogLayout(HWND dialog, const DialogLayout& layout);

// A dialog procedure that does nothing, for a dialog exactly as its template makes it.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT, WPARAM, LPARAM);

} // namespace qt
