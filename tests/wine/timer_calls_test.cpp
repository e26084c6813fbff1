// Which commands start and stop the minute timer. This exe links a recording stand-in in
// place of the real timer, so every call shows, and ticks come only from the test.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

bool StartMinuteTimer(HWND window, UINT /*periodMs*/) {
    g_calls.push_back({"start", window});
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

} // namespace
