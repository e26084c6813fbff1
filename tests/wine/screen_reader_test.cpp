// What a screen reader reads, through oleacc's AccessibleObjectFromWindow on the real windows.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "app/AppState.h"
#include "res/resource.h"

namespace {

std::string Narrow(BSTR text) {
    std::string out;
    for (const WCHAR* c = text; c && *c; ++c) {
        out += static_cast<char>(*c < 128 ? *c : '?');
    }
    return out;
}

// What oleacc reads of a window: its name, role, value and keyboard shortcut.
struct Read {
    std::string name;
    long role = 0;
    std::string value;
    std::string shortcut;
};

Read ReadAccessible(HWND control) {
    Read read;
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&object)))) {
        ADD_FAILURE() << "no accessible object";
        return read;
    }
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (object->get_accName(self, &text) == S_OK) {
        read.name = Narrow(text);
        SysFreeString(text);
    }
    VARIANT role;
    VariantInit(&role);
    if (object->get_accRole(self, &role) == S_OK && role.vt == VT_I4) {
        read.role = role.lVal;
    }
    if (object->get_accValue(self, &text) == S_OK) {
        read.value = Narrow(text);
        SysFreeString(text);
    }
    if (object->get_accKeyboardShortcut(self, &text) == S_OK) {
        read.shortcut = Narrow(text);
        SysFreeString(text);
    }
    object->Release();
    return read;
}

// The name that Windows gives an edit box: the text of the label right before it in the
// window's order, without the access key's mark. Wine's oleacc gives edit boxes none.
std::string LabelBefore(HWND control) {
    std::string label;
    for (char c : qt::Text(GetWindow(control, GW_HWNDPREV))) {
        if (c != '&') {
            label += c;
        }
    }
    return label;
}

class ScreenReaderTest : public qt::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        CoInitialize(nullptr);
    }
    void TearDown() override {
        CoUninitialize();
        MainWindowFixture::TearDown();
    }
};

TEST_F(ScreenReaderTest, TheMainWindowsControlsHaveNamesAndKeys) {
    // The buttons by their captions, with their access keys; the list by its own name.
    const struct {
        int id;
        const char* name;
        const char* shortcut;
    } named[] = {{IDC_SMOKE, "Smoke!", "Alt+S"}, {IDC_CHEAT, "Cheat", "Alt+h"}, {IDC_HISTORY, "History", ""}};
    for (const auto& control : named) {
        SCOPED_TRACE(control.name);
        const Read read = ReadAccessible(GetDlgItem(window, control.id));
        EXPECT_EQ(read.name, control.name);
        EXPECT_EQ(read.shortcut, control.shortcut);
    }
    // The interval box: its number as its value, and its label as its name.
    HWND box = GetDlgItem(window, IDC_INTERVAL);
    const Read interval = ReadAccessible(box);
    EXPECT_EQ(interval.role, ROLE_SYSTEM_TEXT);
    EXPECT_EQ(interval.value, "9999999");
    EXPECT_EQ(LabelBefore(box), "Interval [minutes]");
    // The list's cells are read with their columns' names, which its hidden header holds.
    std::vector<std::string> columns;
    for (int i = 0; i < 4; ++i) {
        char text[32] = {};
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT;
        column.pszText = text;
        column.cchTextMax = sizeof text;
        SendMessageA(GetDlgItem(window, IDC_HISTORY), LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
        columns.push_back(text);
    }
    EXPECT_EQ(columns, (std::vector<std::string>{"tag", "minutes", "kind", "when"}));
}

// The edit boxes of the other dialogs are named by the labels right before them as well.
TEST(ScreenReaderDialogs, EachEditBoxHasItsLabelRightBeforeIt) {
    const struct {
        int dialog;
        int box;
        const char* label;
    } boxes[] = {{IDD_BULK, IDC_BULK_COUNT, "Bulk Smoke"}, {IDD_ABOUT, IDC_URL, "Internet site address:"}};
    for (const auto& b : boxes) {
        HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(b.dialog), nullptr,
                                         qt::PlainDialogProc, 0);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(LabelBefore(GetDlgItem(dialog, b.box)), b.label);
        DestroyWindow(dialog);
    }
}

} // namespace
