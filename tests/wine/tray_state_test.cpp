// What the notification icon tells from the real main window: its tip and image, the one
// balloon at the end of each wait, and the counter following a clock through sleep and jumps.
// This exe links two stand-ins: a clock that the test moves, and a shell call that records
// every record the program hands the shell before handing it on to the real one.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Harness.h"
#include "app/AppState.h"
#include "res/resource.h"
#include "shell/NotifyShell.h"
#include "shell/Tray.h"
#include "timer/UptimeClock.h"

namespace {

constexpr uint64_t kMinute = 60000;
uint64_t g_clockMs = 0;

struct ShellCall {
    DWORD action;
    TrayIconRecord record;
};
std::vector<ShellCall> g_calls;

} // namespace

uint64_t UptimeMilliseconds() { return g_clockMs; }

// The shell's DPI, as the test sets it.
int g_shellDpi = 96;
int ShellDpi() { return g_shellDpi; }

BOOL NotifyShell(DWORD action, TrayIconRecord* record) {
    g_calls.push_back({action, *record});
    return Shell_NotifyIconA(action, reinterpret_cast<PNOTIFYICONDATAA>(record));
}

namespace {

constexpr UINT kQuestion = MB_ICONWARNING | MB_YESNO;
const char kBalloon[] = "The interval has passed: Smoke! is allowed.";

class TrayStateTest : public qt::MainWindowFixture {
protected:
    void SetUp() override {
        qt::DeleteRegValue(HKEY_CURRENT_USER, "Software\\Velloran\\Quellar", "Balloons");
        g_clockMs = 1000 * kMinute; // any start: only the clock's steps count
        g_calls.clear();
        MainWindowFixture::SetUp();
        g_shellDpi = 96;
        AddTrayIcon(true); // as start-up does, once the main window exists
        appImage = g_app.trayAppImage;
        dueIcon = g_app.trayDueImage;
    }
    void TearDown() override {
        RemoveTrayIcon();
        MainWindowFixture::TearDown();
    }

    const TrayIconRecord& Last() const { return g_calls.back().record; }
    // What the shell shows now: the tip and image of the last call that handed it each.
    const TrayIconRecord& LastWith(UINT flag) const {
        for (size_t i = g_calls.size(); i > 0; --i) {
            if ((g_calls[i - 1].record.uFlags & flag) != 0) {
                return g_calls[i - 1].record;
            }
        }
        ADD_FAILURE() << "the shell was never handed flag " << flag;
        return g_calls.front().record;
    }
    std::string Tip() const { return LastWith(NIF_TIP).szTip; }
    HICON Image() const { return LastWith(NIF_ICON).hIcon; }
    size_t Balloons() const {
        size_t count = 0;
        for (const ShellCall& call : g_calls) {
            count += (call.record.uFlags & NIF_INFO) != 0 ? 1 : 0;
        }
        return count;
    }
    void SetInterval(const char* text) { qt::SetControlText(window, IDC_INTERVAL, text); }
    void Resume() { SendMessageA(window, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0); }
    void ResetControlsConfirmed() {
        qt::BoxScript boxes({{"Reset?\n\nContinue?", kQuestion, IDYES},
                             {"Reset?\n\nAre you sure?", kQuestion, IDYES},
                             {"Reset?\n\nAre you really sure?", kQuestion, IDYES}});
        qt::Command(window, ID_RESET_CONTROLS);
        boxes.Finish();
    }
    void BulkSmoke(const char* count) {
        qt::BoxScript boxes;
        boxes.OnDialog([&](HWND dialog) {
            qt::SetControlText(dialog, IDC_BULK_COUNT, count);
            qt::PostClick(dialog, IDOK);
        });
        qt::Command(window, ID_BULK_SMOKE);
    }
    std::string Status() const { return qt::ControlText(window, IDC_STATUS); }

    HICON appImage = nullptr;
    HICON dueIcon = nullptr;
};

TEST_F(TrayStateTest, TheImageIsTheSizeThatTheShellShowsAndFollowsItsDpi) {
    EXPECT_EQ(qt::IconWidth(Image()), 16);
    RECT frame = {};
    GetWindowRect(window, &frame);
    const struct {
        int dpi;
        bool due;
        int size;
    } steps[] = {{144, false, 24}, {192, false, 32}, {144, true, 24}, {192, true, 32}, {96, false, 16}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.dpi);
        if (step.due && !qt::IsEnabled(window, IDC_SMOKE)) {
            SetInterval("0");
            qt::Tick(window);
        } else if (!step.due && qt::IsEnabled(window, IDC_SMOKE)) {
            qt::Press(window, IDC_SMOKE);
        }
        ASSERT_EQ(qt::IsEnabled(window, IDC_SMOKE), step.due);
        g_shellDpi = step.dpi;
        const size_t before = g_calls.size();
        SendMessageA(window, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(step.dpi, step.dpi), reinterpret_cast<LPARAM>(&frame));
        ASSERT_EQ(g_calls.size(), before + 1) << "one call hands the shell the new image";
        EXPECT_EQ(g_calls.back().action, static_cast<DWORD>(NIM_MODIFY));
        EXPECT_EQ(g_calls.back().record.uFlags, static_cast<UINT>(NIF_ICON));
        EXPECT_EQ(qt::IconWidth(Image()), step.size);
        EXPECT_EQ(Image(), step.due ? g_app.trayDueImage : g_app.trayAppImage);
    }
    // The same DPI again, or a change of the displays that leaves it: the shell hears nothing.
    const size_t before = g_calls.size();
    SendMessageA(window, 0x02E0, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&frame));
    SendMessageA(window, WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
    EXPECT_EQ(g_calls.size(), before);
    // A shell that restarts gets the image at its current size.
    g_shellDpi = 144;
    SendMessageA(window, WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
    AddTrayIcon(false);
    EXPECT_EQ(g_calls.back().action, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(qt::IconWidth(g_calls.back().record.hIcon), 24);
}

TEST_F(TrayStateTest, TipAndIconFollowTheCounterTheIntervalAndTheButtons) {
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].action, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(Last().cbSize, 488u);
    EXPECT_EQ(Last().hWnd, window);
    EXPECT_EQ(Last().uFlags, 7u);
    EXPECT_EQ(Tip(), "Quellar v1.27\n0 of 9999999 minutes");
    EXPECT_EQ(Last().hIcon, appImage);
    ASSERT_NE(dueIcon, nullptr);
    ASSERT_NE(dueIcon, appImage);

    // Each step, and the tip and image that the shell was last handed after it.
    struct Step { const char* what; std::function<void()> act; const char* tip; bool due; };
    const Step steps[] = {
        {"typing the interval", [&] { SetInterval("3"); }, "Quellar v1.27\n0 of 3 minutes", false},
        {"a tick", [&] { qt::Tick(window); }, "Quellar v1.27\n1 of 3 minutes", false},
        {"two more", [&] { qt::Tick(window, 2); }, "Quellar v1.27\n3 of 3 minutes", false},
        {"the due tick", [&] { qt::Tick(window); }, "Quellar v1.27\nSmoke! is allowed (4 minutes)", true},
        {"a tick while due", [&] { qt::Tick(window); }, "Quellar v1.27\nSmoke! is allowed (5 minutes)", true},
        {"Smoke!", [&] { qt::Press(window, IDC_SMOKE); }, "Quellar v1.27\n0 of 6 minutes", false},
        {"a tick after Smoke!", [&] { qt::Tick(window); }, "Quellar v1.27\n1 of 6 minutes", false},
        {"Cheat", [&] { qt::Press(window, IDC_CHEAT); }, "Quellar v1.27\n0 of 13 minutes", false},
        {"two ticks", [&] { qt::Tick(window, 2); }, "Quellar v1.27\n2 of 13 minutes", false},
        {"Bulk Smoke", [&] { BulkSmoke("1"); }, "Quellar v1.27\n0 of 13 minutes", false},
        {"Reset Controls", [&] { ResetControlsConfirmed(); }, "Quellar v1.27\nSmoke! is allowed (0 minutes)", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(g_calls.back().action, static_cast<DWORD>(NIM_MODIFY));
        EXPECT_EQ(Tip(), step.tip);
        EXPECT_EQ(Image(), step.due ? dueIcon : appImage);
        EXPECT_EQ(qt::IsEnabled(window, IDC_SMOKE), step.due);
    }
    // Only the due tick brought a balloon: Reset Controls is the user's own doing.
    EXPECT_EQ(Balloons(), 1u);

    // The shell hears nothing when nothing it shows has changed.
    const size_t calls = g_calls.size();
    SetInterval("13");
    Resume();
    EXPECT_EQ(g_calls.size(), calls);

    // A restarted shell gets the icon back as it was last shown, without the balloon.
    AddTrayIcon(false);
    EXPECT_EQ(g_calls[g_calls.size() - 2].action, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(g_calls.back().action, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(Last().szTip, std::string("Quellar v1.27\nSmoke! is allowed (0 minutes)"));
    EXPECT_EQ(Last().hIcon, dueIcon);
    EXPECT_EQ(Last().uFlags, 7u);
}

TEST_F(TrayStateTest, NothingReachesTheShellBeforeTheFirstAdd) {
    RemoveTrayIcon();
    DestroyWindow(window);
    qt::ResetAppState();
    g_calls.clear();
    window = qt::CreateMainWindow();
    SetInterval("1");
    qt::Tick(window, 2); // due, with the first balloon of the run
    AddTrayIcon(false);  // a "TaskbarCreated" before start-up's add
    EXPECT_TRUE(g_calls.empty());
    AddTrayIcon(true);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(Tip(), "Quellar v1.27\nSmoke! is allowed (2 minutes)");
    EXPECT_EQ(Last().hIcon, g_app.trayDueImage); // loaded anew, since the remove freed the last
    EXPECT_EQ(Last().hWnd, window);
}

TEST_F(TrayStateTest, OneBalloonPerIntervalAndNoneWhileTurnedOff) {
    SetInterval("1");
    qt::Tick(window, 2);
    ASSERT_EQ(Balloons(), 1u);
    const TrayIconRecord& balloon = Last();
    EXPECT_EQ(balloon.uFlags, static_cast<UINT>(NIF_INFO));
    EXPECT_STREQ(balloon.szInfo, kBalloon);
    EXPECT_STREQ(balloon.szInfoTitle, "Quellar v1.27");
    EXPECT_EQ(balloon.dwInfoFlags, static_cast<DWORD>(NIIF_INFO));
    // The due tick handed the shell the new image and tip first, then the balloon alone.
    const TrayIconRecord& state = g_calls[g_calls.size() - 2].record;
    EXPECT_EQ(state.uFlags, static_cast<UINT>(NIF_ICON | NIF_TIP));
    EXPECT_EQ(state.hIcon, dueIcon);

    // Later minutes change only the tip.
    qt::Tick(window, 5);
    EXPECT_EQ(Balloons(), 1u);
    EXPECT_EQ(Last().uFlags, static_cast<UINT>(NIF_TIP));

    // The next interval (8 after Smoke! at 7) brings the second.
    qt::Press(window, IDC_SMOKE);
    qt::Tick(window, 8);
    EXPECT_EQ(Balloons(), 1u);
    qt::Tick(window);
    EXPECT_EQ(Balloons(), 2u);

    // Turned off: the wait still ends, silently.
    qt::Command(window, ID_BALLOONS);
    qt::Press(window, IDC_SMOKE);
    qt::Tick(window, 11);
    EXPECT_TRUE(qt::IsEnabled(window, IDC_SMOKE));
    EXPECT_EQ(Image(), dueIcon);
    EXPECT_EQ(Balloons(), 2u);
    // And on again.
    qt::Command(window, ID_BALLOONS);
    qt::Press(window, IDC_SMOKE);
    qt::Tick(window, 13);
    EXPECT_EQ(Balloons(), 3u);

    // A click on the balloon opens the main window.
    ASSERT_FALSE(IsWindowVisible(window));
    SendMessageA(window, WM_TRAYNOTIFY, TRAY_ICON_ID, NIN_BALLOONUSERCLICK);
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(TrayStateTest, CounterCatchesUpWithTheClockAndNeverGoesBack) {
    SetInterval("100");
    // Each step moves the clock, then a resume or a tick arrives.
    struct Step { const char* what; int64_t moveMs; bool tick; uint32_t counter; const char* tip; };
    const Step steps[] = {
        {"a resume after an hour's sleep", 61 * 60000 + 30000, false, 61, "Quellar v1.27\n61 of 100 minutes"},
        {"the tick right after it", 20000, true, 62, "Quellar v1.27\n62 of 100 minutes"},
        {"a resume with no minute passed", 5000, false, 62, "Quellar v1.27\n62 of 100 minutes"},
        {"a tick 50 minutes late", 50 * 60000, true, 111, "Quellar v1.27\nSmoke! is allowed (111 minutes)"},
        {"a clock set back two hours, then a tick", -120 * 60000, true, 112,
         "Quellar v1.27\nSmoke! is allowed (112 minutes)"},
        {"a resume at the set-back clock", 0, false, 112, "Quellar v1.27\nSmoke! is allowed (112 minutes)"},
        {"three minutes on from there", 3 * 60000, true, 114, "Quellar v1.27\nSmoke! is allowed (114 minutes)"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        g_clockMs = static_cast<uint64_t>(static_cast<int64_t>(g_clockMs) + step.moveMs);
        if (step.tick) {
            qt::Tick(window);
        } else {
            Resume();
        }
        EXPECT_EQ(g_app.minutesElapsed, step.counter);
        EXPECT_EQ(Status(), "Minutes since last smoke... " + std::to_string(step.counter));
        EXPECT_EQ(Tip(), step.tip);
    }
    // The catch-up ran the due rules as a tick does: the box follows the counter, one balloon.
    EXPECT_EQ(qt::ControlText(window, IDC_INTERVAL), "114");
    EXPECT_EQ(Balloons(), 1u);

    // Smoke! counts the clock afresh from the press.
    qt::Press(window, IDC_SMOKE);
    g_clockMs += 5 * kMinute;
    Resume();
    EXPECT_EQ(g_app.minutesElapsed, 5u);

    // Thirty years asleep stop at the ceiling.
    g_clockMs += 30ull * 365 * 24 * 60 * kMinute;
    Resume();
    EXPECT_EQ(g_app.minutesElapsed, 9999999u);
    EXPECT_EQ(Status(), "WARNING: OVERFLOW! (PLEASE EXIT)");
}

} // namespace
