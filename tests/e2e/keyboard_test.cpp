// Quellar.exe from the keyboard alone: real key presses (xdotool into the window that has the
// focus), the focus read from this, a second, process. And a second start of Quellar.exe.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Driver.h"
#include "res/resource.h"

namespace {

constexpr UINT kQuestion = MB_ICONWARNING | MB_YESNO;
const char kExitQuestion[] = "Exit?\n\nWARINING: The current timer(s) will be lost.\n\nContinue?";

class KeyboardTest : public testing::Test {
protected:
    void SetUp() override {
        qt::UseFreshDocuments();
        ASSERT_TRUE(quellar.Start());
        main = quellar.MainWindow();
        ASSERT_NE(main, nullptr);
    }
    HWND Control(int id) const { return GetDlgItem(main, id); }
    HWND Focus() const { return qt::FocusOf(main); }
    // Opens the main window from the icon's menu command and waits until it is at the front,
    // with the focus on one of its controls. Also after a dialog closes: on a display without a
    // window manager, Wine may hand the front to its desktop when the dialog's own window loses
    // the display's focus. The display's focus goes to the shown window first, since a change of
    // it may hand the front to Wine's desktop too, and then the command brings the window forward.
    void Open() {
        PostMessageA(main, WM_COMMAND, ID_OPEN_MAIN_WINDOW, 0);
        ASSERT_TRUE(qt::WaitUntil([&] { return IsWindowVisible(main) != FALSE; }));
        qt::GiveDisplayFocus(main);
        PostMessageA(main, WM_COMMAND, ID_OPEN_MAIN_WINDOW, 0);
        ASSERT_TRUE(qt::WaitUntil([&] { return GetForegroundWindow() == main && IsChild(main, Focus()); }));
    }
    // Smoke! enabled at once, by Reset Controls and its three questions (a tick adds a minute
    // only once the clock has counted one).
    void MakeDue() {
        PostMessageA(main, WM_COMMAND, ID_RESET_CONTROLS, 0);
        for (const char* question : {"Reset?\n\nContinue?", "Reset?\n\nAre you sure?", "Reset?\n\nAre you really sure?"}) {
            ASSERT_TRUE(quellar.AnswerBox(question, kQuestion, IDYES));
        }
        ASSERT_TRUE(qt::WaitUntil([&] { return IsWindowEnabled(Control(IDC_SMOKE)) != FALSE; }));
    }
    // Types the keys and waits until the focus is on `control`.
    void Expect(const std::string& keys, int control) {
        qt::TypeKeys(main, keys);
        EXPECT_TRUE(qt::WaitUntil([&] { return Focus() == Control(control); }))
            << keys << " left the focus on control " << GetDlgCtrlID(Focus()) << ", not " << control;
    }
    size_t Rows() const { return quellar.ListRows(Control(IDC_HISTORY)).size(); }
    HWND Menu() const {
        const std::vector<HWND> menus = qt::WindowsOfClass(quellar, "#32768");
        return menus.empty() ? nullptr : menus[0];
    }

    qt::QuellarProcess quellar;
    HWND main = nullptr;
};

TEST_F(KeyboardTest, TabVisitsTheControlsAndSpaceOrEnterPressOnlyTheFocusedButton) {
    MakeDue();
    Open();
    // The window opens with the focus on its first control.
    EXPECT_TRUE(qt::WaitUntil([&] { return Focus() == Control(IDC_INTERVAL); })) << GetDlgCtrlID(Focus());
    // Due: the box, Smoke! and the list (Cheat is disabled), round and back.
    Expect("Tab", IDC_SMOKE);
    Expect("Tab", IDC_HISTORY);
    Expect("Tab", IDC_INTERVAL);
    Expect("shift+Tab", IDC_HISTORY);
    Expect("shift+Tab", IDC_SMOKE);

    // Enter in the box and in the list presses nothing: there is no default button. Each
    // Enter is followed by a Tab, whose effect shows that the Enter was taken.
    Expect("shift+Tab", IDC_INTERVAL);
    Expect("Return Tab", IDC_SMOKE);
    Expect("Tab Return Tab", IDC_INTERVAL);
    EXPECT_EQ(Rows(), 0u);
    EXPECT_TRUE(IsWindowEnabled(Control(IDC_SMOKE)));

    // Space on Smoke! records one cigarette; the focus moves on to the list (not to Cheat,
    // which the press enables), so that Tab goes on working.
    Expect("Tab", IDC_SMOKE);
    qt::TypeKeys(main, "space");
    EXPECT_TRUE(qt::WaitUntil([&] { return Rows() == 1; }));
    EXPECT_TRUE(qt::WaitUntil([&] { return Focus() == Control(IDC_HISTORY); })) << GetDlgCtrlID(Focus());
    EXPECT_FALSE(IsWindowEnabled(Control(IDC_SMOKE)));
    // After the press: the list and Cheat. Enter on the focused Cheat presses it.
    Expect("Tab", IDC_CHEAT);
    Expect("Tab", IDC_HISTORY);
    Expect("Tab", IDC_CHEAT);
    qt::TypeKeys(main, "Return");
    EXPECT_TRUE(qt::WaitUntil([&] { return Rows() == 2; }));
    EXPECT_TRUE(qt::WaitUntil([&] { return Focus() == Control(IDC_HISTORY); })) << GetDlgCtrlID(Focus());
    EXPECT_EQ(quellar.ListRows(Control(IDC_HISTORY)),
              (std::vector<std::vector<std::string>>{{"#1", "0m", "Smoke"}, {"#2", "0m", "Cheat"}}));

    // Ctrl+Z takes back the last press, as the menu's Undo does.
    qt::TypeKeys(main, "ctrl+z");
    EXPECT_TRUE(qt::WaitUntil([&] { return Rows() == 1; }));
    EXPECT_TRUE(IsWindowEnabled(Control(IDC_CHEAT)));

    // Escape hides the window, as its close box does; Quellar goes on.
    qt::TypeKeys(main, "Escape");
    EXPECT_TRUE(qt::WaitUntil([&] { return !IsWindowVisible(main); }));
    EXPECT_TRUE(quellar.Running());
}

// Ctrl+Z belongs to the interval box while it has the focus (it undoes the typing there), and
// to the last press everywhere else.
TEST_F(KeyboardTest, CtrlZInTheIntervalBoxLeavesThePress) {
    ASSERT_TRUE(quellar.BulkSmoke("3"));
    Open();
    EXPECT_TRUE(qt::WaitUntil([&] { return Focus() == Control(IDC_INTERVAL); })) << GetDlgCtrlID(Focus());
    Expect("ctrl+z Tab", IDC_HISTORY); // the Tab shows that the Ctrl+Z was taken
    EXPECT_EQ(Rows(), 3u);
    qt::TypeKeys(main, "ctrl+z");
    EXPECT_TRUE(qt::WaitUntil([&] { return Rows() == 0; }));
}

TEST_F(KeyboardTest, ShiftF10AndTheMenuKeyOpenTheListsMenu) {
    ASSERT_TRUE(quellar.BulkSmoke("3"));
    Open();
    Expect("Tab", IDC_HISTORY);
    for (const char* key : {"shift+F10", "Menu"}) {
        SCOPED_TRACE(key);
        qt::TypeKeys(main, key);
        ASSERT_TRUE(qt::WaitUntil([&] { return Menu() != nullptr; }));
        // Below the focused row (the last, which the batch selected), not at the mouse pointer.
        RECT list = {};
        RECT menu = {};
        GetWindowRect(Control(IDC_HISTORY), &list);
        GetWindowRect(Menu(), &menu);
        EXPECT_GT(menu.left, list.left);
        EXPECT_LT(menu.left, list.left + 20);
        EXPECT_GT(menu.top, list.top);
        EXPECT_LT(menu.top, list.bottom);
        qt::TypeKeys(nullptr, "Escape");
        ASSERT_TRUE(qt::WaitUntil([&] { return Menu() == nullptr; }));
    }
    // The menu's one command from its access key: Clear History asks first.
    qt::TypeKeys(main, "shift+F10");
    ASSERT_TRUE(qt::WaitUntil([&] { return Menu() != nullptr; }));
    qt::TypeKeys(nullptr, "c");
    ASSERT_TRUE(quellar.AnswerBox("Clear History?\n\nContinue?", kQuestion, IDNO));
    EXPECT_EQ(Rows(), 3u);
}

TEST_F(KeyboardTest, AltAndEachAccessKeyReachItsMenuOrControl) {
    MakeDue();
    Open();
    // The menu bar: each menu by its key, and a command in it by the command's key.
    qt::TypeKeys(main, "alt+c a");
    HWND about = qt::WaitForDialogWith(quellar, IDC_VISIT);
    ASSERT_NE(about, nullptr) << "Alt+C, A opened no About box";
    qt::TypeKeys(about, "Return"); // its OK is the default button
    qt::WaitGone(about);
    EXPECT_FALSE(IsWindow(about) && IsWindowVisible(about));

    Open();
    qt::TypeKeys(main, "alt+q s");
    HWND statistics = qt::WaitForDialogWith(quellar, IDC_GAP_CHART);
    ASSERT_NE(statistics, nullptr) << "Alt+Q, S opened no Statistics window";
    qt::TypeKeys(statistics, "Escape");
    qt::WaitGone(statistics);

    Open();
    qt::TypeKeys(main, "alt+f x");
    ASSERT_TRUE(quellar.AnswerBox(kExitQuestion, kQuestion, IDNO)) << "Alt+F, X asked no question";

    // The window's own: Alt+I reaches the box below its label, Alt+S presses Smoke!, and
    // Alt+H Cheat.
    Open();
    Expect("Tab", IDC_SMOKE);
    Expect("alt+i", IDC_INTERVAL);
    qt::TypeKeys(main, "alt+s");
    EXPECT_TRUE(qt::WaitUntil([&] { return Rows() == 1; }));
    qt::TypeKeys(main, "alt+h");
    EXPECT_TRUE(qt::WaitUntil([&] { return Rows() == 2; }));
    EXPECT_EQ(quellar.ListRows(Control(IDC_HISTORY))[1][2], "Cheat");
}

// Started again while it runs, Quellar ends at once with status 1 and shows nothing of its
// own; the running copy shows its main window at the front, even from behind its About box.
TEST_F(KeyboardTest, ASecondStartShowsTheRunningCopy) {
    ASSERT_FALSE(IsWindowVisible(main));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "window hidden" : "About box open");
        HWND about = nullptr;
        if (round == 1) {
            PostMessageA(main, WM_CLOSE, 0, 0);
            ASSERT_TRUE(qt::WaitUntil([&] { return !IsWindowVisible(main); }));
            PostMessageA(main, WM_COMMAND, ID_ABOUT, 0);
            about = qt::WaitForDialogWith(quellar, IDC_VISIT);
            ASSERT_NE(about, nullptr);
        }
        qt::QuellarProcess second;
        ASSERT_TRUE(second.Start());
        DWORD code = 0;
        ASSERT_TRUE(second.WaitExit(10000, &code));
        EXPECT_EQ(code, 1u);
        EXPECT_TRUE(qt::WaitUntil([&] { return IsWindowVisible(main) != FALSE; }));
        const HWND front = round == 0 ? main : about;
        EXPECT_TRUE(qt::WaitUntil([&] { return GetForegroundWindow() == front; }))
            << "front " << GetForegroundWindow() << " main " << main << " about " << about << " enabled " << IsWindowEnabled(main);
        EXPECT_TRUE(quellar.Running());
        if (about) {
            qt::QuellarProcess::Answer(about, IDOK);
        }
    }
}

} // namespace
