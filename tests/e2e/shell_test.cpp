// Quellar.exe from the outside: its notification icon, its pop-up menus and its ways to end.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include "Driver.h"
#include "SavedTimes.h"
#include "res/resource.h"

namespace {

constexpr UINT TRAY_ICON_ID = 0x01010101;
constexpr UINT kQuestion = MB_ICONWARNING | MB_YESNO;
const char kExitQuestion[] = "Exit?\n\nWARINING: The current timer(s) will be lost.\n\nContinue?";

class ShellTest : public testing::Test {
protected:
    void SetUp() override {
        documents = qt::UseFreshDocuments();
        ASSERT_TRUE(quellar.Start());
        main = quellar.MainWindow();
        ASSERT_NE(main, nullptr);
    }
    void OpenTrayMenu() { qt::RightClickTrayIcon(main); }
    void ExpectExit(DWORD status) {
        DWORD code = 0;
        ASSERT_TRUE(quellar.WaitExit(10000, &code));
        EXPECT_EQ(code, status);
    }
    // Bulk Smoke through its dialog, to give the history some rows.
    void AddBulkRows(const char* count) { ASSERT_TRUE(quellar.BulkSmoke(count)); }
    int IconsOfMain() {
        NOTIFYICONDATAA probe = {};
        probe.cbSize = NOTIFYICONDATAA_V1_SIZE;
        probe.hWnd = main;
        probe.uID = TRAY_ICON_ID;
        int count = 0;
        while (count < 5 && Shell_NotifyIconA(NIM_DELETE, &probe)) {
            ++count;
        }
        return count;
    }

    std::string documents;
    qt::QuellarProcess quellar;
    HWND main = nullptr;
};

TEST_F(ShellTest, ExitFromTheTrayMenu) {
    // Declined: Quellar carries on.
    OpenTrayMenu();
    ASSERT_TRUE(qt::ChooseFromMenu(quellar, {VK_UP, VK_RETURN}));
    ASSERT_TRUE(quellar.AnswerBox(kExitQuestion, kQuestion, IDNO));
    Sleep(300);
    EXPECT_TRUE(quellar.Running());
    // Confirmed while the main window is hidden: the question is the same, and Quellar ends.
    EXPECT_FALSE(IsWindowVisible(main));
    OpenTrayMenu();
    ASSERT_TRUE(qt::ChooseFromMenu(quellar, {VK_UP, VK_RETURN}));
    ASSERT_TRUE(quellar.AnswerBox(kExitQuestion, kQuestion, IDYES));
    ExpectExit(1);
}

TEST_F(ShellTest, OpenMainWindowFromTheTrayMenuAndTheIconClick) {
    OpenTrayMenu();
    ASSERT_TRUE(qt::ChooseFromMenu(quellar, {VK_UP, VK_UP, VK_RETURN}));
    // The menu posts its command as the Enter closes it, after the keys and possibly after the
    // first settling's marker: the second marker comes after the command.
    qt::Settle(main);
    qt::Settle(main);
    EXPECT_TRUE(IsWindowVisible(main));
    PostMessageA(main, WM_CLOSE, 0, 0);
    qt::Settle(main);
    EXPECT_FALSE(IsWindowVisible(main));
    qt::ClickTrayIcon(main);
    qt::Settle(main);
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_TRUE(quellar.Running());
}

TEST_F(ShellTest, ClearHistoryFromTheHistoryMenu) {
    AddBulkRows("3");
    HWND list = GetDlgItem(main, IDC_HISTORY);
    ASSERT_EQ(quellar.ListRows(list).size(), 3u);
    // A right click in the list: the list view turns it into NM_RCLICK for its owner.
    PostMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    PostMessageA(list, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(qt::ChooseFromMenu(quellar, {VK_UP, VK_RETURN}));
    ASSERT_TRUE(quellar.AnswerBox("Clear History?\n\nContinue?", kQuestion, IDYES));
    ASSERT_TRUE(quellar.AnswerBox("Clear History?\n\nAre you sure?", kQuestion, IDYES));
    ASSERT_TRUE(quellar.AnswerBox("Clear History?\n\nAre you really sure?", kQuestion, IDYES));
    for (int i = 0; i < 100 && !quellar.ListRows(list).empty(); ++i) {
        Sleep(20);
    }
    EXPECT_TRUE(quellar.ListRows(list).empty());
}

TEST_F(ShellTest, TaskbarCreatedReAddsExactlyOneIcon) {
    // The shell restarted and lost the icon, once start-up had added it.
    NOTIFYICONDATAA probe = {};
    probe.cbSize = NOTIFYICONDATAA_V1_SIZE;
    probe.hWnd = main;
    probe.uID = TRAY_ICON_ID;
    for (int i = 0; i < 500 && !Shell_NotifyIconA(NIM_MODIFY, &probe); ++i) {
        Sleep(20);
    }
    ASSERT_EQ(IconsOfMain(), 1);
    const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    for (int i = 0; i < 3; ++i) {
        PostMessageA(main, taskbarCreated, 0, 0);
    }
    // A click posted behind them shows the window once the loop has handled all three.
    qt::ClickTrayIcon(main);
    for (int i = 0; i < 500 && !IsWindowVisible(main); ++i) {
        Sleep(20);
    }
    ASSERT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(IconsOfMain(), 1);
    EXPECT_TRUE(quellar.Running());
}

TEST_F(ShellTest, EndOfSessionSavesOnceAndEnds) {
    AddBulkRows("2");
    DWORD_PTR answer = 0;
    ASSERT_NE(SendMessageTimeoutA(main, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 10000, &answer), 0);
    EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE)) << "Quellar objected to the end of the session";
    ExpectExit(1);
    // Both the end-of-session save and the quit's save ran; each row reached the file once.
    std::string bytes;
    ASSERT_TRUE(qt::ReadFileBytes(documents + "\\[velloran]QuellarData\\Quellar.dta", &bytes));
    EXPECT_EQ(qt::NewTimesRemoved(bytes, 0), "0\r\nB\r\n0\r\nB\r\n");
}

TEST(Startup, WithoutItsMainWindowOneMessageAndStatusZero) {
    qt::QuellarProcess broken;
    ASSERT_TRUE(broken.Start("QuellarNoMainDialog.exe"));
    HWND box = broken.WaitForBox();
    ASSERT_NE(box, nullptr);
    const qt::BoxInfo info = qt::QuellarProcess::ReadBox(box);
    EXPECT_EQ(info.text, "ERROR: could not create dialog.");
    EXPECT_EQ(info.caption, "Quellar v1.27");
    EXPECT_EQ(info.style, static_cast<UINT>(MB_ICONWARNING | MB_OK));
    EXPECT_EQ(info.owner, nullptr);
    qt::QuellarProcess::Answer(box, IDOK);
    DWORD code = 99;
    ASSERT_TRUE(broken.WaitExit(10000, &code));
    EXPECT_EQ(code, 0u);
}

} // namespace
