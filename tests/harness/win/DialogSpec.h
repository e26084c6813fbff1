// A dialog as its requirement describes it (sizes, styles, control kinds), compared with the
// live dialog that the real resources create.
#pragma once

#include <windows.h>

#include <vector>

namespace qt {

// One control, in template (and tab) order.
struct ControlSpec {
    const char* className; // "Button", "Edit", "Static", "SysListView32"
    int id;                // -1 for none
    RECT box;              // x, y, width, height in dialog units
    DWORD mask;            // the style bits that matter (kind, tab stop, group, disabled)...
    DWORD bits;            // ...and the values they must have
    const char* text;      // nullptr where the text is not fixed or not shown
    bool border = false;   // a border, or the client edge that the dialog manager makes of it
};

struct DialogSpec {
    int width, height; // client size in dialog units
    DWORD mask, bits;  // the window style bits that matter, and their values
    std::vector<ControlSpec> controls;
};

// Checks the dialog against its description: client size, style, client edge and the font
// "MS Sans Serif" of 10 points; then every control, in order, for its class, identifier,
// visibility, style bits, text, border, position and size (an icon control takes the size of
// its icon, so only its position counts). Every control is expected visible.
void ExpectDialogAsSpecified(HWND dialog, const DialogSpec& spec);

// A dialog procedure that does nothing, for a dialog exactly as its template makes it.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT, WPARAM, LPARAM);

} // namespace qt
