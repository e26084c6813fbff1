// What the notification icon tells from the real main window: its tip and image, the one
// balloon at the end of each wait, the icon and balloon coming back after the shell restarts,
// and the counter following a clock through sleep and jumps. This exe links two stand-ins: a
// clock that the test moves, and a shell that records every record the program hands it and
// keeps icons and balloons as a shell does, one that the test can take away and bring back.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "FixedClock.h"
#include "Harness.h"
#include "app/AppState.h"
#include "app/MessageLoop.h"
#include "res/resource.h"
#include "shell/NotifyShell.h"
#include "shell/Tray.h"

namespace {

constexpr uint64_t kMinute = 60000;
uint64_t& g_clockMs = qt::g_uptimeMs; // the clock that the counter follows

struct ShellCall {
    DWORD action;
    TrayIconRecord record;
    BOOL result;
};
std::vector<ShellCall> g_calls;

// What the shell holds: each icon as last added or changed, and the balloon it shows or keeps
// in its queue. A shell that is away refuses every call; one that restarts has lost both.
struct ShownIcon {
    std::string tip;
    HICON image;
};
// A shell that stays up can still fail single calls: too busy to answer, it refuses one
// (`refuses`), or, answering too late, carries one out and reports failure (`late`). Each
// picks the calls it fails, and fails each once.
using CallFilter = std::function<bool(DWORD action, const TrayIconRecord& record)>;
struct Shell {
    bool up = true;
    std::map<std::pair<HWND, UINT>, ShownIcon> icons;
    std::string balloon;
    CallFilter refuses;
    CallFilter late;
    UINT newestVersion = 4; // of telling of an icon, that the shell agrees to (4 from Windows Vista on)
} g_shell;
// The versions that the program asked for, in order; kept apart from the icon's own calls.
std::vector<UINT> g_versionsAsked;

// Fails the first call that the filter picks, then no other.
bool FailsOnce(CallFilter& filter, DWORD action, const TrayIconRecord& record) {
    if (filter && filter(action, record)) {
        filter = nullptr;
        return true;
    }
    return false;
}

BOOL Carry(DWORD action, const TrayIconRecord& record) {
    const auto key = std::make_pair(record.hWnd, record.uID);
    const bool held = g_shell.icons.count(key) != 0;
    if (action == NIM_SETVERSION) {
        g_versionsAsked.push_back(record.uTimeout); // the version shares its place with the time-out
        return held && record.uTimeout <= g_shell.newestVersion;
    }
    if (action == NIM_DELETE) {
        g_shell.icons.erase(key);
        g_shell.balloon.clear();
        return held;
    }
    if (held == (action == NIM_ADD)) {
        return FALSE; // an icon added twice, or a change to one the shell does not hold
    }
    ShownIcon& icon = g_shell.icons[key];
    if (record.uFlags & NIF_TIP) {
        icon.tip = record.szTip;
    }
    if (record.uFlags & NIF_ICON) {
        icon.image = record.hIcon;
    }
    if (record.uFlags & NIF_INFO) {
        g_shell.balloon = record.szInfo; // an empty text takes the balloon back
    }
    return TRUE;
}

BOOL Answer(DWORD action, const TrayIconRecord& record) {
    if (!g_shell.up || FailsOnce(g_shell.refuses, action, record)) {
        return FALSE;
    }
    const BOOL done = Carry(action, record);
    return FailsOnce(g_shell.late, action, record) ? FALSE : done;
}

} // namespace

// The shell's DPI, as the test sets it.
int g_shellDpi = 96;
int ShellDpi() { return g_shellDpi; }

BOOL NotifyShell(DWORD action, TrayIconRecord* record) {
    const BOOL result = Answer(action, *record);
    if (action != NIM_SETVERSION) {
        g_calls.push_back({action, *record, result});
    }
    return result;
}

namespace {

constexpr UINT kQuestion = MB_ICONWARNING | MB_YESNO;
// NIF_SHOWTIP, with every call (its own test is below); the other flags are each test's.
constexpr UINT kShowTip = 0x80;
const char kBalloon[] = "The interval has passed: Smoke! is allowed.";

class TrayStateTest : public qt::MainWindowFixture {
protected:
    void SetUp() override {
        qt::DeleteRegValue(HKEY_CURRENT_USER, "Software\\Velloran\\Quellar", "Balloons");
        g_clockMs = 1000 * kMinute; // any start: only the clock's steps count
        g_calls.clear();
        g_versionsAsked.clear();
        g_shell = Shell();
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
    // Balloons that the shell took, withdrawals aside.
    size_t Balloons() const {
        size_t count = 0;
        for (const ShellCall& call : g_calls) {
            count += (call.record.uFlags & NIF_INFO) != 0 && call.record.szInfo[0] != '\0' && call.result ? 1 : 0;
        }
        return count;
    }
    // Calls since the n-th that handed the shell a tip or an image, or added the icon.
    size_t UpdatesSince(size_t n) const {
        size_t count = 0;
        for (size_t i = n; i < g_calls.size(); ++i) {
            count += (g_calls[i].record.uFlags & (NIF_TIP | NIF_ICON)) != 0 ? 1 : 0;
        }
        return count;
    }
    size_t AddsSince(size_t n) const {
        size_t count = 0;
        for (size_t i = n; i < g_calls.size(); ++i) {
            count += g_calls[i].action == NIM_ADD ? 1 : 0;
        }
        return count;
    }
    // What the shell shows for the main window's icon; empty when it holds none.
    ShownIcon Shown() const {
        const auto found = g_shell.icons.find({window, TRAY_ICON_ID});
        return found != g_shell.icons.end() ? found->second : ShownIcon{};
    }
    // A shell that goes away loses every icon and balloon; when it is back it tells every
    // top-level window, by a posted broadcast.
    void ShellAway() {
        g_shell.up = false;
        g_shell.icons.clear();
        g_shell.balloon.clear();
    }
    void ShellBack() {
        g_shell.up = true;
        PostMessageA(HWND_BROADCAST, TaskbarCreatedMessage(), 0, 0);
    }
    // An event of the icon as the shell sends it in the way that it agreed to.
    void Notify(UINT event, UINT id = TRAY_ICON_ID, POINT at = {}) { qt::TrayEvent(window, event, id, at); }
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
        EXPECT_EQ(g_calls.back().record.uFlags & ~kShowTip, static_cast<UINT>(NIF_ICON));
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
    EXPECT_EQ(Last().uFlags & ~kShowTip, 7u);
    EXPECT_EQ(Tip(), "Quellar v1.27\n0 of 9999999 minutes");
    EXPECT_EQ(Last().hIcon, appImage);
    ASSERT_NE(dueIcon, nullptr);
    ASSERT_NE(dueIcon, appImage);

    // Each step, and the tip and image that the shell was last handed after it.
    // Each step, the tip and image that the shell was last handed after it, and how many
    // updates it took: one per minute or press, never one for a state half made.
    struct Step { const char* what; std::function<void()> act; const char* tip; bool due; size_t updates; };
    const Step steps[] = {
        {"typing the interval", [&] { SetInterval("3"); }, "Quellar v1.27\n0 of 3 minutes", false, 1},
        {"a tick", [&] { qt::Tick(window); }, "Quellar v1.27\n1 of 3 minutes", false, 1},
        {"two more", [&] { qt::Tick(window, 2); }, "Quellar v1.27\n3 of 3 minutes", false, 2},
        {"the due tick", [&] { qt::Tick(window); }, "Quellar v1.27\nSmoke! is allowed (4 minutes)", true, 1},
        {"a tick while due", [&] { qt::Tick(window); }, "Quellar v1.27\nSmoke! is allowed (5 minutes)", true, 1},
        {"Smoke!", [&] { qt::Press(window, IDC_SMOKE); }, "Quellar v1.27\n0 of 6 minutes", false, 1},
        {"a tick after Smoke!", [&] { qt::Tick(window); }, "Quellar v1.27\n1 of 6 minutes", false, 1},
        {"Cheat", [&] { qt::Press(window, IDC_CHEAT); }, "Quellar v1.27\n0 of 13 minutes", false, 1},
        {"two ticks", [&] { qt::Tick(window, 2); }, "Quellar v1.27\n2 of 13 minutes", false, 2},
        {"Bulk Smoke", [&] { BulkSmoke("1"); }, "Quellar v1.27\n0 of 13 minutes", false, 1},
        {"typing 1", [&] { SetInterval("1"); }, "Quellar v1.27\n0 of 1 minute", false, 1},
        {"typing 0", [&] { SetInterval("0"); }, "Quellar v1.27\n0 of 0 minutes", false, 1},
        {"the due tick at 0", [&] { qt::Tick(window); }, "Quellar v1.27\nSmoke! is allowed (1 minute)", true, 1},
        {"Smoke! at 1", [&] { qt::Press(window, IDC_SMOKE); }, "Quellar v1.27\n0 of 2 minutes", false, 1},
        {"Reset Controls", [&] { ResetControlsConfirmed(); }, "Quellar v1.27\nSmoke! is allowed (0 minutes)", true, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const size_t before = g_calls.size();
        step.act();
        EXPECT_EQ(UpdatesSince(before), step.updates);
        EXPECT_EQ(g_calls.back().action, static_cast<DWORD>(NIM_MODIFY));
        EXPECT_EQ(Tip(), step.tip);
        EXPECT_EQ(Image(), step.due ? dueIcon : appImage);
        EXPECT_EQ(qt::IsEnabled(window, IDC_SMOKE), step.due);
    }
    // Only the due ticks brought a balloon: Reset Controls is the user's own doing.
    EXPECT_EQ(Balloons(), 2u);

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
    EXPECT_EQ(Last().uFlags & ~kShowTip, 7u);
}

// A shell that restarts while a message box, a modal dialog or a pop-up menu is open, or while
// nothing is, gets the icon back once, with the tip and image of the moment, and the program
// goes on as before.
TEST_F(TrayStateTest, TheIconComesBackOnceWhateverIsOpen) {
    SetInterval("3");
    qt::Tick(window);
    const ShownIcon before = Shown();
    ASSERT_EQ(before.tip, "Quellar v1.27\n1 of 3 minutes");

    struct Case { const char* what; std::function<void()> restartDuring; };
    const Case cases[] = {
        {"a message box",
         [&] {
             qt::BoxScript boxes({{"Exit?\n\nWARINING: The current timer(s) will be lost.\n\nContinue?", kQuestion, IDNO,
                                   "Quellar v1.27", [&] { ShellAway(); ShellBack(); }}});
             qt::Command(window, ID_EXIT);
             boxes.Finish();
         }},
        {"a modal dialog",
         [&] {
             qt::BoxScript boxes;
             boxes.OnDialog([&](HWND dialog) {
                 ShellAway();
                 ShellBack();
                 qt::PostClick(dialog, IDOK);
             });
             qt::Command(window, ID_ABOUT);
         }},
        {"the icon's menu",
         [&] {
             ShellAway();
             ShellBack();
             qt::PostMenuKeys(window, {VK_ESCAPE});
             Notify(WM_CONTEXTMENU);
             EXPECT_EQ(qt::DrainKeys(), 0) << "the menu did not open";
         }},
        {"nothing, through the program's message loop",
         [&] {
             ShellAway();
             ShellBack();
             PostQuitMessage(0); // the loop ends once the queue is empty
             RunMessageLoop();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t from = g_calls.size();
        c.restartDuring();
        qt::Pump(50);
        EXPECT_EQ(AddsSince(from), 1u);
        EXPECT_EQ(Shown().tip, before.tip);
        EXPECT_EQ(Shown().image, appImage);
        EXPECT_TRUE(g_shell.balloon.empty());
        EXPECT_EQ(Last().hWnd, window);
    }
}

// The wait ends while the shell is away: its balloon comes with the icon, once, unless the
// wait has started again by then.
TEST_F(TrayStateTest, ABalloonOwedWhileTheShellIsAwayComesBackWithTheIcon) {
    SetInterval("1");
    qt::Tick(window);
    ShellAway();
    qt::Tick(window, 2); // due, and a minute more, while nothing takes the balloon
    EXPECT_EQ(Balloons(), 0u);
    ShellBack();
    qt::Pump(50);
    EXPECT_EQ(Shown().tip, "Quellar v1.27\nSmoke! is allowed (3 minutes)");
    EXPECT_EQ(Shown().image, dueIcon);
    EXPECT_EQ(g_shell.balloon, kBalloon);
    EXPECT_EQ(Balloons(), 1u);
    // Shown once, it is owed no more: not at the next minutes, not after the next restart.
    qt::Tick(window, 2);
    ShellAway();
    ShellBack();
    qt::Pump(50);
    EXPECT_EQ(Balloons(), 1u);
    EXPECT_EQ(Shown().tip, "Quellar v1.27\nSmoke! is allowed (5 minutes)");

    // A new wait drops the balloon of the one before.
    const std::pair<const char*, std::function<void()>> restarts[] = {
        {"Smoke!", [&] { qt::Press(window, IDC_SMOKE); }},
        {"Bulk Smoke", [&] { BulkSmoke("2"); }},
    };
    for (const auto& restart : restarts) {
        SCOPED_TRACE(restart.first);
        ResetControlsConfirmed();
        qt::Press(window, IDC_SMOKE);
        SetInterval("1");
        ShellAway();
        qt::Tick(window, 2);
        ASSERT_TRUE(qt::IsEnabled(window, IDC_SMOKE));
        restart.second();
        ShellBack();
        qt::Pump(50);
        EXPECT_EQ(Balloons(), 1u);
        EXPECT_TRUE(g_shell.balloon.empty());
    }
}

// Turning balloons off takes back one that the shell still holds (showing, or queued while
// the user is away) and one still owed.
TEST_F(TrayStateTest, TurningBalloonsOffWithdrawsOneShowingOrOwed) {
    SetInterval("1");
    qt::Tick(window, 2);
    ASSERT_EQ(g_shell.balloon, kBalloon);
    qt::Command(window, ID_BALLOONS);
    EXPECT_TRUE(g_shell.balloon.empty());
    EXPECT_EQ(Last().uFlags & ~kShowTip, static_cast<UINT>(NIF_INFO));

    qt::Command(window, ID_BALLOONS); // on again
    qt::Press(window, IDC_SMOKE);     // interval 3
    ShellAway();
    qt::Tick(window, 4);
    qt::Command(window, ID_BALLOONS);
    ShellBack();
    qt::Pump(50);
    EXPECT_EQ(Shown().image, dueIcon);
    EXPECT_TRUE(g_shell.balloon.empty());
    EXPECT_EQ(Balloons(), 1u);

    // A balloon that the shell has let go needs no withdrawal.
    qt::Command(window, ID_BALLOONS);
    qt::Press(window, IDC_SMOKE);
    qt::Tick(window, 6);
    ASSERT_EQ(Balloons(), 2u);
    Notify(NIN_BALLOONTIMEOUT);
    const size_t calls = g_calls.size();
    qt::Command(window, ID_BALLOONS);
    EXPECT_EQ(g_calls.size(), calls);
}

// A shell that stays up but refuses one call: what the call would have handed over (the image,
// the tip, the balloon) stays owed and goes with the next update; a refused add is made again.
TEST_F(TrayStateTest, WhatABusyShellRefusedGoesWithTheNextUpdate) {
    const auto modify = [](UINT flag) {
        return [flag](DWORD action, const TrayIconRecord& record) {
            return action == NIM_MODIFY && (record.uFlags & flag) != 0;
        };
    };
    SetInterval("1");
    qt::Tick(window);
    g_shell.refuses = modify(NIF_ICON); // the due tick's image and tip
    qt::Tick(window);
    EXPECT_EQ(Shown().image, appImage);
    EXPECT_EQ(g_shell.balloon, kBalloon) << "the balloon's own call went through";
    qt::Tick(window);
    EXPECT_EQ(Shown().image, dueIcon) << "the next minute hands over the owed image";
    EXPECT_EQ(Shown().tip, "Quellar v1.27\nSmoke! is allowed (3 minutes)");

    // The reverse after Smoke!, and a tip that no later minute would change by itself.
    g_shell.refuses = modify(NIF_ICON);
    qt::Press(window, IDC_SMOKE);
    EXPECT_EQ(Shown().image, dueIcon);
    SetInterval("4"); // typing: the tip changes, and the owed image goes with it
    EXPECT_EQ(Shown().image, appImage);
    EXPECT_EQ(Shown().tip, "Quellar v1.27\n0 of 4 minutes");
    g_shell.refuses = modify(NIF_TIP);
    SetInterval("5");
    EXPECT_EQ(Shown().tip, "Quellar v1.27\n0 of 4 minutes");
    qt::Tick(window);
    EXPECT_EQ(Shown().tip, "Quellar v1.27\n1 of 5 minutes");

    // A balloon refused by a shell that kept its icon goes out with the next update, once.
    SetInterval("1");
    const size_t balloons = Balloons();
    g_shell.refuses = modify(NIF_INFO);
    qt::Tick(window);
    EXPECT_EQ(Balloons(), balloons);
    qt::Tick(window);
    EXPECT_EQ(Balloons(), balloons + 1);
    EXPECT_EQ(g_shell.balloon, kBalloon);
    qt::Tick(window, 2);
    EXPECT_EQ(Balloons(), balloons + 1);

    // A refused add is made again at the next update, with the state of then.
    g_shell.refuses = [](DWORD action, const TrayIconRecord&) { return action == NIM_ADD; };
    AddTrayIcon(false);
    EXPECT_EQ(Shown().image, nullptr) << "the shell holds no icon";
    qt::Tick(window);
    EXPECT_EQ(Shown().image, dueIcon);
    EXPECT_EQ(Shown().tip, "Quellar v1.27\nSmoke! is allowed (6 minutes)");
}

// Turning balloons off takes back a balloon that a late shell took while it reported failure;
// an icon added again since a balloon was shown has none to take back.
TEST_F(TrayStateTest, BalloonsOffWithdrawsWhatALateShellTookAndNothingFromANewIcon) {
    SetInterval("1");
    qt::Tick(window);
    g_shell.late = [](DWORD, const TrayIconRecord& record) { return (record.uFlags & NIF_INFO) != 0; };
    qt::Tick(window);
    ASSERT_EQ(g_shell.balloon, kBalloon);
    qt::Command(window, ID_BALLOONS);
    EXPECT_TRUE(g_shell.balloon.empty());
    EXPECT_EQ(Last().uFlags & ~kShowTip, static_cast<UINT>(NIF_INFO));
    EXPECT_STREQ(Last().szInfo, "");

    qt::Command(window, ID_BALLOONS); // on again
    qt::Press(window, IDC_SMOKE);     // interval 3
    qt::Tick(window, 4);
    ASSERT_EQ(g_shell.balloon, kBalloon);
    AddTrayIcon(false); // the shell restarted: the new icon has no balloon
    const size_t calls = g_calls.size();
    qt::Command(window, ID_BALLOONS);
    EXPECT_EQ(g_calls.size(), calls);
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
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].action, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(Tip(), "Quellar v1.27\nSmoke! is allowed (2 minutes)");
    EXPECT_EQ(g_calls[0].record.hIcon, g_app.trayDueImage); // loaded anew, since the remove freed the last
    EXPECT_EQ(g_calls[0].record.hWnd, window);
    // The balloon owed since the due tick follows the icon.
    EXPECT_EQ(Last().uFlags & ~kShowTip, static_cast<UINT>(NIF_INFO));
    EXPECT_EQ(g_shell.balloon, kBalloon);
}

TEST_F(TrayStateTest, OneBalloonPerIntervalAndNoneWhileTurnedOff) {
    SetInterval("1");
    qt::Tick(window, 2);
    ASSERT_EQ(Balloons(), 1u);
    const TrayIconRecord& balloon = Last();
    EXPECT_EQ(balloon.uFlags & ~kShowTip, static_cast<UINT>(NIF_INFO));
    EXPECT_STREQ(balloon.szInfo, kBalloon);
    EXPECT_STREQ(balloon.szInfoTitle, "Quellar v1.27");
    EXPECT_EQ(balloon.dwInfoFlags, static_cast<DWORD>(NIIF_INFO));
    EXPECT_EQ(balloon.uTimeout, 10000u);
    // The due tick handed the shell the new image and tip first, then the balloon alone.
    const TrayIconRecord& state = g_calls[g_calls.size() - 2].record;
    EXPECT_EQ(state.uFlags & ~kShowTip, static_cast<UINT>(NIF_ICON | NIF_TIP));
    EXPECT_EQ(state.hIcon, dueIcon);

    // Later minutes change only the tip.
    qt::Tick(window, 5);
    EXPECT_EQ(Balloons(), 1u);
    EXPECT_EQ(Last().uFlags & ~kShowTip, static_cast<UINT>(NIF_TIP));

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
    Notify(NIN_BALLOONUSERCLICK);
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(TrayStateTest, CounterCatchesUpWithTheClockAndNeverGoesBack) {
    SetInterval("100");
    // Each step moves the clock, then a resume or a tick arrives.
    struct Step { const char* what; int64_t moveMs; bool tick; uint32_t counter; const char* tip; };
    const Step steps[] = {
        {"a resume after an hour's sleep", 61 * 60000 + 30000, false, 61, "Quellar v1.27\n61 of 100 minutes"},
        // The timer message that was due during the sleep adds no minute that the clock has
        // not counted: the next comes at the clock's next whole minute.
        {"the overdue tick right after it", 20000, true, 61, "Quellar v1.27\n61 of 100 minutes"},
        {"the tick at the clock's next minute", 10000, true, 62, "Quellar v1.27\n62 of 100 minutes"},
        {"the next tick, a minute on", 60000, true, 63, "Quellar v1.27\n63 of 100 minutes"},
        {"a resume with no minute passed", 5000, false, 63, "Quellar v1.27\n63 of 100 minutes"},
        {"a tick 50 minutes late", 50 * 60000, true, 113, "Quellar v1.27\nSmoke! is allowed (113 minutes)"},
        {"a clock set back two hours, then a tick", -120 * 60000, true, 113,
         "Quellar v1.27\nSmoke! is allowed (113 minutes)"},
        {"a resume at the set-back clock", 0, false, 113, "Quellar v1.27\nSmoke! is allowed (113 minutes)"},
        {"three minutes on from there", 3 * 60000, true, 116, "Quellar v1.27\nSmoke! is allowed (116 minutes)"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        g_clockMs = static_cast<uint64_t>(static_cast<int64_t>(g_clockMs) + step.moveMs);
        if (step.tick) {
            qt::TimerMessage(window);
        } else {
            Resume();
        }
        EXPECT_EQ(g_app.minutesElapsed, step.counter);
        EXPECT_EQ(Status(), "Minutes since last smoke... " + std::to_string(step.counter));
        EXPECT_EQ(Tip(), step.tip);
    }
    // The catch-up ran the due rules as a tick does: the box follows the counter, one balloon.
    EXPECT_EQ(qt::ControlText(window, IDC_INTERVAL), "116");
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

// The menus that the program opened, recorded in place of showing them: the point it was
// opened at and its bold item.
struct OpenedMenu {
    POINT at;
    UINT defaultItem;
};
std::vector<OpenedMenu> g_menus;
BOOL WINAPI RecordMenu(HMENU menu, UINT, int x, int y, int, HWND, const RECT*) {
    g_menus.push_back({{x, y}, GetMenuDefaultItem(menu, FALSE, 0)});
    return FALSE; // closed without a choice
}

// Each way that the user reaches the icon, as Windows tells of it in each version that the
// shell may agree to: from Windows Vista on (4) and on Windows XP (3) the keyboard too, each
// click followed by its select or context-menu event; before that (none) the mouse buttons only.
// Wine's shell sends no keyboard events (it has no keyboard way to the icon): here the
// stand-in sends them as Windows does.
TEST_F(TrayStateTest, EachWayToTheIconShowsTheWindowOrOpensTheMenuOnce) {
    qt::ImportPatch menus("user32.dll", "TrackPopupMenu", reinterpret_cast<void*>(&RecordMenu));
    const POINT icon = {1000, 745}; // where the icon sits, as the shell gives it from version 4 on
    struct Input {
        const char* name;
        std::vector<UINT> events;
        bool shows;
        bool menu;
    };
    const std::vector<Input> versioned = {
        {"a click", {WM_LBUTTONDOWN, WM_LBUTTONUP, NIN_SELECT}, true, false},
        {"a double click", {WM_LBUTTONDOWN, WM_LBUTTONUP, NIN_SELECT, WM_LBUTTONDBLCLK, WM_LBUTTONUP, NIN_SELECT},
         true, false},
        {"Enter or Space", {NIN_KEYSELECT, NIN_KEYSELECT}, true, false}, // Windows tells of Enter twice
        {"a right click", {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU}, false, true},
        {"Shift+F10 or the menu key", {WM_CONTEXTMENU}, false, true},
        {"the pointer passing", {WM_MOUSEMOVE}, false, false},
    };
    const std::vector<Input> unversioned = {
        {"a click", {WM_LBUTTONDOWN, WM_LBUTTONUP}, true, false},
        {"a right click", {WM_RBUTTONDOWN, WM_RBUTTONUP}, false, true},
        {"the pointer passing", {WM_MOUSEMOVE}, false, false},
    };
    const struct {
        const char* name;
        UINT newest;                // that the shell agrees to
        std::vector<UINT> asked;    // what the program asks for, in order
        const std::vector<Input>& inputs;
    } shells[] = {
        {"Windows Vista on", 4, {4}, versioned},
        {"Windows XP", 3, {4, 3}, versioned},
        {"a shell before", 0, {4, 3}, unversioned},
    };
    for (const auto& shell : shells) {
        SCOPED_TRACE(shell.name);
        g_shell.newestVersion = shell.newest;
        g_versionsAsked.clear();
        AddTrayIcon(false); // the shell restarted as this one
        EXPECT_EQ(g_versionsAsked, shell.asked);
        EXPECT_EQ(g_app.trayVersion, shell.newest);
        EXPECT_EQ(Last().uFlags & kShowTip, kShowTip) << "version 4 shows the tip only when asked to";
        POINT cursor = {};
        GetCursorPos(&cursor);
        for (const Input& input : shell.inputs) {
            SCOPED_TRACE(input.name);
            ShowWindow(window, SW_HIDE);
            g_menus.clear();
            for (UINT event : input.events) {
                Notify(event, TRAY_ICON_ID, icon);
            }
            EXPECT_EQ(IsWindowVisible(window) != FALSE, input.shows);
            ASSERT_EQ(g_menus.size(), input.menu ? 1u : 0u);
            if (input.menu) {
                // At the icon where the shell says where it is; at the pointer where it does not.
                const POINT expected = shell.newest >= 4 ? icon : cursor;
                EXPECT_EQ(g_menus[0].at.x, expected.x);
                EXPECT_EQ(g_menus[0].at.y, expected.y);
                EXPECT_EQ(g_menus[0].defaultItem, static_cast<UINT>(ID_OPEN_MAIN_WINDOW));
            }
        }
        // Events of another icon of the window, as each version tells them apart (from 4 on,
        // only the identifier's low 16 bits come back), do nothing.
        ShowWindow(window, SW_HIDE);
        g_menus.clear();
        for (UINT event : {static_cast<UINT>(WM_LBUTTONUP), static_cast<UINT>(NIN_SELECT), static_cast<UINT>(WM_CONTEXTMENU), static_cast<UINT>(WM_RBUTTONUP)}) {
            Notify(event, TRAY_ICON_ID + 1, icon);
        }
        EXPECT_FALSE(IsWindowVisible(window));
        EXPECT_TRUE(g_menus.empty());
    }
}

} // namespace
