// The Statistics window in Quellar.exe: its keys reach it through the program's one message
// loop, and the program ends normally with it open.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "Driver.h"
#include "res/resource.h"

namespace {

constexpr UINT kQuestion = MB_ICONWARNING | MB_YESNO;

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = 5000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        Sleep(20);
    }
    return true;
}

HWND StatisticsWindowOf(const qt::QuellarProcess& quellar) {
    for (HWND window : quellar.Windows()) {
        if (IsWindowVisible(window) && GetDlgItem(window, IDC_GAP_CHART)) {
            return window;
        }
    }
    return nullptr;
}

TEST(StatisticsWindow, EscapeClosesItAndExitWithItOpenEndsTheProgram) {
    qt::UseFreshDocuments();
    qt::QuellarProcess quellar;
    ASSERT_TRUE(quellar.Start());
    HWND main = quellar.MainWindow();
    ASSERT_NE(main, nullptr);
    HWND stats = nullptr;
    auto open = [&] {
        quellar.PostCommand(ID_STATISTICS);
        return WaitFor([&] { return (stats = StatisticsWindowOf(quellar)) != nullptr; });
    };

    // Escape, posted as a key press would be, is turned into the window's Cancel by the loop.
    ASSERT_TRUE(open());
    EXPECT_EQ(GetWindow(stats, GW_OWNER), main);
    PostMessageA(GetDlgItem(stats, IDOK), WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(stats); })) << "Escape did not close the window";

    ASSERT_TRUE(open());
    quellar.PostCommand(ID_EXIT);
    ASSERT_TRUE(quellar.AnswerBox("Exit?\n\nWARINING: The current timer(s) will be lost.\n\nContinue?", kQuestion, IDYES));
    DWORD code = 0;
    ASSERT_TRUE(quellar.WaitExit(10000, &code));
    EXPECT_EQ(code, 1u);
}

} // namespace
