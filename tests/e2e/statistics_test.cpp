// The Statistics window in Quellar.exe: its keys reach it through the program's one message
// loop, the program ends normally with it open, and a screen reader in another process reads
// each chart's title and figures.
#include <windows.h>

#include <gtest/gtest.h>

#include <oleacc.h>

#include <functional>
#include <string>

#include "Driver.h"
#include "Prefix.h"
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

namespace {

// What a screen reader reads of a window: the name of its client object, through oleacc.
std::string AccessibleName(HWND window) {
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&accessible)))) {
        return "(no accessible object)";
    }
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::string text = "(no name)";
    if (SUCCEEDED(accessible->get_accName(self, &name)) && name) {
        char narrow[1024] = {};
        WideCharToMultiByte(CP_ACP, 0, name, -1, narrow, sizeof narrow, nullptr, nullptr);
        text = narrow;
        SysFreeString(name);
    }
    accessible->Release();
    return text;
}

HWND FocusOf(HWND window) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

} // namespace

TEST(StatisticsWindow, AScreenReaderReadsEachChartsTitleAndFiguresAsTabReachesIt) {
    // Three undated gaps, one of them over a day: a scale of hours, and no day to count.
    const std::string documents = qt::UseFreshDocuments();
    ASSERT_TRUE(qt::WriteFileBytes(documents + "\\[velloran]QuellarData\\Quellar.dta", "200\r\nS\r\n45\r\nC\r\n3000\r\nS\r\n"));
    CoInitialize(nullptr);
    qt::QuellarProcess quellar;
    ASSERT_TRUE(quellar.Start());
    ASSERT_NE(quellar.MainWindow(), nullptr);
    quellar.PostCommand(ID_STATISTICS);
    HWND stats = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (stats = StatisticsWindowOf(quellar)) != nullptr; }));
    HWND gaps = GetDlgItem(stats, IDC_GAP_CHART);
    HWND days = GetDlgItem(stats, IDC_DAY_CHART);

    EXPECT_EQ(qt::RemoteText(GetDlgItem(stats, IDC_GAP_TITLE)), "Gaps between cigarettes [hours]");
    EXPECT_EQ(AccessibleName(gaps),
              "Gaps between cigarettes [hours], over the whole history: 3 gaps from record 1 on, on a scale up to 24h; "
              "the last 50h, the average of the last 20 18h 2m, the shortest 45m, the longest 50h; 1 over a day, drawn "
              "at the top.");
    EXPECT_EQ(AccessibleName(days), "Cigarettes per day [last 30 days]: No record holds its date yet. The days are "
                                    "counted from the next cigarette on.");

    // Tab, as the keyboard sends it to the focused control, reaches the gap chart and then the
    // day chart, where a screen reader reads those names. Each press is awaited until the focus
    // has moved, so that no two are in flight at once.
    const auto tab = [&] {
        HWND before = FocusOf(stats);
        PostMessageA(before, WM_KEYDOWN, VK_TAB, 1);
        PostMessageA(before, WM_KEYUP, VK_TAB, 0xC0000001);
        return WaitFor([&] { return FocusOf(stats) != before; });
    };
    for (int press = 0; press < 6 && FocusOf(stats) != gaps; ++press) {
        ASSERT_TRUE(tab()) << "Tab moved nothing";
    }
    ASSERT_EQ(FocusOf(stats), gaps) << "Tab never reached the gap chart";
    ASSERT_TRUE(tab());
    EXPECT_EQ(FocusOf(stats), days) << "the day chart comes next";
    CoUninitialize();
}
