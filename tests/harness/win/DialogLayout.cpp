// A dialog's expected layout, written out by hand, compared with the live dialog.
#include "DialogLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace qt {

namespace {

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TextOf(HWND window) {
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }
DWORD ExStyle(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)); }

} // namespace

// Walks the dialog's children in z-order and pairs them with layout.controls by index, so the
// layout must list its controls in that order. Sizes and places in the layout are dialog units,
// converted through the live dialog.
void ExpectDialogLayout(HWND dialog, const DialogLayout& layout) {
    ASSERT_NE(dialog, nullptr);
    // Only the bits in the mask are compared; other style bits may differ freely.
    EXPECT_EQ(Style(dialog) & layout.mask, layout.bits) << "dialog style";
    EXPECT_NE(ExStyle(dialog) & WS_EX_CLIENTEDGE, 0u) << "dialog client edge";
    RECT size = {0, 0, layout.width, layout.height};
    MapDialogRect(dialog, &size);
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, size.right) << "dialog width";
    EXPECT_EQ(client.bottom, size.bottom) << "dialog height";
    LOGFONTA font = {};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
    HDC screen = GetDC(nullptr);
    // A negative lfHeight is a character height without internal leading: 10 points at 96 DPI give
    // -13.
    EXPECT_EQ(font.lfHeight, -MulDiv(10, GetDeviceCaps(screen, LOGPIXELSY), 72));
    ReleaseDC(nullptr, screen);

    size_t n = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT), ++n) {
        // Must come before the indexing below; it ends the whole comparison at the first surplus
        // child.
        ASSERT_LT(n, layout.controls.size()) << "a control that the layout lacks";
        const ControlLayout& want = layout.controls[n];
        SCOPED_TRACE("control " + std::to_string(n + 1) + (want.text ? std::string(" \"") + want.text + "\"" : ""));
        EXPECT_STRCASEEQ(ClassOf(child).c_str(), want.className);
        // A DIALOG template stores -1 as 0xFFFF, a DIALOGEX template as 0xFFFFFFFF.
        EXPECT_EQ(static_cast<WORD>(GetWindowLongA(child, GWL_ID)), static_cast<WORD>(want.id));
        const DWORD style = Style(child);
        EXPECT_NE(style & WS_VISIBLE, 0u) << "not visible";
        EXPECT_EQ(style & want.mask, want.bits) << "style " << std::hex << style;
        if (want.text) {
            EXPECT_EQ(TextOf(child), want.text);
        }
        if (want.border) {
            EXPECT_TRUE((style & WS_BORDER) || (ExStyle(child) & WS_EX_CLIENTEDGE)) << "no border";
        }
        // The dialog manager converts the place and the size each on its own.
        RECT place = want.box;
        // Here right and bottom hold a width and a height, not edges, so rounding matters: with a
        // base width of 6, left 7 becomes 11 and width 51 becomes 77, whereas an edge at 58 would
        // become 87, not 88.
        MapDialogRect(dialog, &place);
        RECT actual;
        GetWindowRect(child, &actual);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
        EXPECT_EQ(actual.left, place.left) << "x";
        EXPECT_EQ(actual.top, place.top) << "y";
        const bool icon = ClassOf(child) == "Static" && (style & SS_TYPEMASK) == SS_ICON;
        // A static with SS_ICON takes its size from its icon, so only its position is checked.
        if (!icon) {
            EXPECT_EQ(actual.right - actual.left, place.right) << "width";
        }
        // A drop-down list's height is that of its opened list; closed, its font sets it.
        if (!icon && ClassOf(child) != "ComboBox") {
            EXPECT_EQ(actual.bottom - actual.top, place.bottom) << "height";
        }
    }
    // Surplus children were stopped inside the loop, so a mismatch here means too few.
    EXPECT_EQ(n, layout.controls.size()) << "controls of the layout that the dialog lacks";
}

// FALSE for every message leaves all handling to the dialog manager, and no button closes the
// dialog.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

} // namespace qt
