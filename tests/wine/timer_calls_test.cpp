// Which commands start and stop the minute timer, and with what period. This exe links a
// recording stand-in in place of the real timer, so every call shows, and ticks come only from
// the test, at the clock's times that the test sets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FixedClock.h"
#include "Harness.h"
#include "app/AppState.h"
#include "res/resource.h"
#include "timer/MainWindow.h"
#include "timer/MinuteTimer.h"

namespace {

struct Call {
    std::string name;
    HWND window;
};
std::vector<Call> g_calls;

} // namespace

// "start" for the plain minute, "start 45000" for another period.
bool StartMinuteTimer(HWND window, UINT periodMs) {
    g_calls.push_back({periodMs == 60000 ? std::string("start") : "start " + std::to_string(periodMs), window});
    return true;
}

void StopMinuteTimer(HWND window) { g_calls.push_back({"stop", window}); }

namespace {

using Calls = std::vector<std::string>;

// The calls since the last look, by name; one on another window than `window` says so.
Calls TakeCalls(HWND window) {
    Calls names;
    for (const Call& call : g_calls) {
        names.push_back(call.window == window ? call.name : call.name + " on another window");
    }
    g_calls.clear();
    return names;
}
constexpr UINT kQuestion = MB_ICONWARNING | MB_YESNO;

std::vector<qt::ExpectedBox> ThreeYes(const std::string& subject) {
    return {{subject + "\n\nContinue?", kQuestion, IDYES},
            {subject + "\n\nAre you sure?", kQuestion, IDYES},
            {subject + "\n\nAre you really sure?", kQuestion, IDYES}};
}

TEST(TimerCalls, StartUpStartsThePressesRestartAndNothingElseTouchesIt) {
    qt::ResetAppState();
    g_calls.clear();
    HWND window = qt::CreateMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TakeCalls(window), Calls{"start"}) << "at start-up";

    struct Case {
        const char* name;
        std::function<void()> act;
        Calls calls;
    };
    const Case cases[] = {
        {"Smoke!", [&] { ResetControls(window); qt::Press(window, IDC_SMOKE); }, {"stop", "start"}},
        {"Cheat", [&] { qt::Tick(window, 3); qt::Press(window, IDC_CHEAT); }, {"stop", "start"}},
        {"Bulk Smoke",
         [&] {
             qt::BoxScript boxes;
             boxes.OnDialog([](HWND dialog) {
                 qt::SetControlText(dialog, IDC_BULK_COUNT, "2");
                 qt::PostClick(dialog, IDOK);
             });
             qt::Command(window, ID_BULK_SMOKE);
         },
         {}},
        {"Reset Controls", [&] { qt::BoxScript boxes(ThreeYes("Reset?")); qt::Command(window, ID_RESET_CONTROLS); }, {}},
        {"Clear History",
         [&] { qt::BoxScript boxes(ThreeYes("Clear History?")); qt::Command(window, ID_CLEAR_HISTORY); }, {}},
        {"Close", [&] { SendMessageA(window, WM_CLOSE, 0, 0); }, {}},
        {"Open Main Window", [&] { qt::Command(window, ID_OPEN_MAIN_WINDOW); }, {}},
        {"Exit declined",
         [&] {
             qt::BoxScript boxes(
                 {{"Exit?\n\nWARINING: The current timer(s) will be lost.\n\nContinue?", kQuestion, IDNO}});
             qt::Command(window, ID_EXIT);
         },
         {}},
        {"a tick", [&] { qt::Tick(window); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(TakeCalls(window), c.calls);
    }
    DestroyWindow(window);
}

// The timer, set short to fall on the clock's minute after a resume, or left at its old phase
// by Bulk Smoke, fires before the clock has counted a whole minute since the counter was set
// back: such a tick adds nothing and moves the timer onto that minute, once; the tick there
// gives it the plain minute back.
TEST(TimerCalls, AnEarlyTickRealignsTheTimerOnceAndCountsOnlyWholeMinutes) {
    qt::ResetAppState();
    HWND window = qt::CreateMainWindow();
    ASSERT_NE(window, nullptr);
    const auto bulk = [&] {
        qt::BoxScript boxes;
        boxes.OnDialog([](HWND dialog) {
            qt::SetControlText(dialog, IDC_BULK_COUNT, "1");
            qt::PostClick(dialog, IDOK);
        });
        qt::Command(window, ID_BULK_SMOKE);
    };
    const auto at = [&](uint64_t ms) { qt::g_uptimeMs += ms; };
    struct Step { const char* what; std::function<void()> act; uint32_t counter; Calls calls; };
    const Step steps[] = {
        {"a resume 61.5 minutes on", [&] { at(61 * 60000 + 30000); SendMessageA(window, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0); }, 61, {"start 30000"}},
        {"Bulk Smoke 15 s later", [&] { at(15000); bulk(); }, 0, {}},
        {"the short timer fires 15 s after OK", [&] { at(15000); qt::TimerMessage(window); }, 0, {"start 45000"}},
        {"it falls on the minute", [&] { at(45000); qt::TimerMessage(window); }, 1, {"start"}},
        {"a minute on", [&] { at(60000); qt::TimerMessage(window); }, 2, {}},
        {"Bulk Smoke 50 s after that tick", [&] { at(50000); bulk(); }, 0, {}},
        {"the old phase's tick 10 s later", [&] { at(10000); qt::TimerMessage(window); }, 0, {"start 50000"}},
        {"the minute since OK", [&] { at(50000); qt::TimerMessage(window); }, 1, {"start"}},
        {"and the next", [&] { at(60000); qt::TimerMessage(window); }, 2, {}},
    };
    g_calls.clear();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(g_app.minutesElapsed, step.counter);
        EXPECT_EQ(qt::ControlText(window, IDC_STATUS), "Minutes since last smoke... " + std::to_string(step.counter));
        EXPECT_EQ(TakeCalls(window), step.calls);
    }
    DestroyWindow(window);
}

} // namespace
