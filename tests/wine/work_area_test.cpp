// The windows on a screen whose work area is smaller than the screen: every run's screen has a
// task bar along its top (tests/harness/wine-run.sh), and one run (wine.work_area_small) has a
// work area smaller than the Statistics window's smallest size.
#include <windows.h>

#include <gtest/gtest.h>

#include "Harness.h"
#include "app/AppState.h"
#include "res/resource.h"
#include "shell/Dpi.h" // WindowDpi

namespace {

MONITORINFO Monitor(HWND window) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor;
}

class WorkAreaTest : public qt::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        work = Monitor(window).rcWork;
        screen = Monitor(window).rcMonitor;
        ASSERT_TRUE(work.top > screen.top || work.bottom < screen.bottom || work.left > screen.left ||
                    work.right < screen.right)
            << "the run's screen has no task bar: its work area is the whole screen";
    }
    HWND OpenStatistics() {
        qt::Command(window, ID_STATISTICS);
        return g_app.statistics.window;
    }
    RECT work = {};
    RECT screen = {};
};

// A move to a monitor of another scale: the place that Windows suggests may lie partly outside
// the work area (under the task bar, past an edge of the screen); the window ends inside it.
TEST_F(WorkAreaTest, TheStatisticsWindowKeepsInsideTheWorkAreaWhateverPlaceADpiChangeSuggests) {
    HWND stats = OpenStatistics();
    ASSERT_NE(stats, nullptr);
    const int dpi = WindowDpi(stats);
    RECT frame = {};
    GetWindowRect(stats, &frame);
    const LONG width = frame.right - frame.left;
    const LONG height = frame.bottom - frame.top;
    const struct {
        const char* where;
        RECT suggested;
    } cases[] = {
        {"at the screen's top corner, under the task bar", {screen.left, screen.top, screen.left + width, screen.top + height}},
        {"past the right and bottom edges", {work.right - width / 2, work.bottom - height / 3, work.right + width / 2,
                                            work.bottom + height * 2 / 3}},
        {"above the screen", {work.left + 10, screen.top - height, work.left + 10 + width, screen.top}},
    };
    for (int scale : {dpi, dpi * 3 / 2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.where);
            SCOPED_TRACE(scale);
            RECT suggested = c.suggested;
            SendMessageA(stats, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(scale, scale), reinterpret_cast<LPARAM>(&suggested));
            qt::ExpectInsideWorkArea(stats);
        }
    }
}

// A dialog centred over a main window under the task bar is pushed down into the work area.
TEST_F(WorkAreaTest, ADialogCentredOverAMainWindowUnderTheTaskBarStaysInsideTheWorkArea) {
    SetWindowPos(window, nullptr, screen.left, screen.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT seen = {};
    qt::BoxScript boxes;
    boxes.OnDialog([&](HWND dialog) {
        GetWindowRect(dialog, &seen);
        qt::PostClick(dialog, IDCANCEL);
    });
    qt::Command(window, ID_BULK_SMOKE);
    EXPECT_GE(seen.top, work.top);
    EXPECT_GE(seen.left, work.left);
}

// Run with a work area smaller than the Statistics window's smallest size: the window, and the
// smallest size that it lets the user drag it to, fit the work area all the same.
using SmallWorkArea = WorkAreaTest;

TEST_F(SmallWorkArea, TheStatisticsWindowFitsAWorkAreaSmallerThanItsSmallestSize) {
    HWND stats = OpenStatistics();
    ASSERT_NE(stats, nullptr);
    RECT smallest = {0, 0, 240, 180}; // the client area that it asks for at least, in dialog units
    MapDialogRect(stats, &smallest);
    AdjustWindowRectEx(&smallest, static_cast<DWORD>(GetWindowLongA(stats, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(stats, GWL_EXSTYLE)));
    ASSERT_GT(smallest.bottom - smallest.top, work.bottom - work.top) << "the run's work area is not small";
    qt::ExpectInsideWorkArea(stats);
    MINMAXINFO limits = {};
    SendMessageA(stats, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_LE(limits.ptMinTrackSize.x, work.right - work.left);
    EXPECT_LE(limits.ptMinTrackSize.y, work.bottom - work.top);
    // Dragged down to nothing, it stops at the work area's size at most.
    SetWindowPos(stats, nullptr, work.left, work.top, 10, 10, SWP_NOZORDER | SWP_NOACTIVATE);
    qt::ExpectInsideWorkArea(stats);
}

} // namespace
