// Access keys, read from the real resources: every menu item, button and label has one, unique
// where it is seen (a menu, or a dialog, whose menu bar shares the keys of its controls).
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "Harness.h"
#include "app/AppState.h"
#include "res/resource.h"

namespace {

// The access key of a text ("C&heat" gives H), or 0; a doubled ampersand is a plain one.
char AccessKey(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] != '&') {
                return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
            }
            ++i;
        }
    }
    return 0;
}

std::string ClassOf(HWND window) {
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Checks that no two of the texts share an access key, naming the two that do.
void ExpectUnique(const std::vector<std::string>& texts, const std::string& where) {
    std::map<char, std::string> byKey;
    for (const std::string& text : texts) {
        const char key = AccessKey(text);
        if (key == 0) {
            continue;
        }
        const auto [at, fresh] = byKey.emplace(key, text);
        EXPECT_TRUE(fresh) << where << ": \"" << text << "\" and \"" << at->second << "\" share " << key;
    }
}

std::string MenuText(HMENU menu, UINT position) {
    char text[128] = {};
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// The items of a pop-up that can be chosen (not separators, not the grey titles).
std::vector<std::string> Commands(HMENU popup) {
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        const UINT id = GetMenuItemID(popup, i);
        if ((GetMenuState(popup, i, MF_BYPOSITION) & MF_SEPARATOR) || id == ID_MENU_TITLE) {
            continue;
        }
        texts.push_back(MenuText(popup, static_cast<UINT>(i)));
    }
    return texts;
}

void ExpectPopupKeys(HMENU popup, const std::string& where) {
    const std::vector<std::string> commands = Commands(popup);
    for (const std::string& text : commands) {
        EXPECT_NE(AccessKey(text), 0) << where << ": \"" << text << "\" has no access key";
    }
    ExpectUnique(commands, where);
}

TEST(AccessKeys, EveryMenuItemHasOneUniqueInItsMenu) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    HMENU bar = LoadMenuA(instance, MAKEINTRESOURCEA(IDR_MAIN_MENU));
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        ExpectPopupKeys(GetSubMenu(bar, i), "the menu " + MenuText(bar, static_cast<UINT>(i)));
    }
    DestroyMenu(bar);
    for (UINT id : {IDR_TRAY_MENU, IDR_HISTORY_MENU}) {
        HMENU menu = LoadMenuA(instance, MAKEINTRESOURCEA(id));
        ExpectPopupKeys(GetSubMenu(menu, 0), "pop-up " + std::to_string(id));
        DestroyMenu(menu);
    }
}

// A label names the control after it, one that the user types into or moves in (not a button,
// which names itself).
bool IsLabel(HWND control) {
    const std::string kind = ClassOf(control);
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    if (kind != "Static" && !(kind == "Button" && (style & BS_TYPEMASK) == BS_GROUPBOX)) {
        return false;
    }
    HWND next = GetWindow(control, GW_HWNDNEXT);
    return next && (GetWindowLongA(next, GWL_STYLE) & WS_TABSTOP) && ClassOf(next) != "Button";
}

bool IsButton(HWND control) {
    const LONG type = GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK;
    return ClassOf(control) == "Button" && type != BS_GROUPBOX;
}

TEST(AccessKeys, EveryButtonAndLabelOfTheDialogsHasOneUniqueInItsDialog) {
    const struct {
        int id;
        const char* name;
    } dialogs[] = {{IDD_MAIN, "main window"}, {IDD_BULK, "Bulk Smoke"}, {IDD_LINKS, "Links"}, {IDD_ABOUT, "About"}};
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        HWND window = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(dialog.id), nullptr,
                                         qt::PlainDialogProc, 0);
        ASSERT_NE(window, nullptr);
        std::vector<std::string> seen;
        for (HWND control = GetWindow(window, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
            const std::string text = qt::Text(control);
            const int id = GetDlgCtrlID(control);
            // OK and Cancel have Enter and Escape, as everywhere in Windows.
            const bool needsKey = (IsButton(control) && id != IDOK && id != IDCANCEL) || IsLabel(control);
            if (needsKey) {
                EXPECT_NE(AccessKey(text), 0) << "\"" << text << "\" has no access key";
            }
            if (IsButton(control) || IsLabel(control)) {
                seen.push_back(text);
            }
        }
        // The menu bar's keys work in the window beside its controls' own.
        if (HMENU bar = GetMenu(window)) {
            for (int i = 0; i < GetMenuItemCount(bar); ++i) {
                seen.push_back(MenuText(bar, static_cast<UINT>(i)));
            }
        }
        ExpectUnique(seen, dialog.name);
        DestroyWindow(window);
    }
}

// The undo item is renamed after each press: it keeps its key, and the menu bar's its shortcut.
class UndoItemKeys : public qt::MainWindowFixture {};

TEST_F(UndoItemKeys, TheRenamedUndoItemKeepsItsKeyAndShortcut) {
    qt::SetControlText(window, IDC_INTERVAL, "0");
    qt::Tick(window);
    qt::Press(window, IDC_SMOKE);
    HMENU bar = GetMenu(window);
    SendMessageA(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(bar, 1)), 1);
    char text[64] = {};
    GetMenuStringA(bar, ID_UNDO, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Undo Smoke!\tCtrl+Z");
    HMENU tray = LoadMenuA(g_app.instance, MAKEINTRESOURCEA(IDR_TRAY_MENU));
    SendMessageA(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(tray, 0)), 0);
    GetMenuStringA(GetSubMenu(tray, 0), ID_UNDO, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Undo Smoke!");
    DestroyMenu(tray);
}

} // namespace
