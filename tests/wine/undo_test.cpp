// Smoke! and Cheat from the icon's menu, Undo of the last press, the history list's "When"
// column and the counter that goes on from the newest record at start, on the real main window
// with real files. This exe links two stand-ins: a clock for the counter that the test moves,
// and a shell call that counts the balloons that the program hands the shell.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "FixedClock.h"
#include "Harness.h"
#include "HistoryTexts.h"
#include "app/AppState.h"
#include "history/DocumentsFolder.h"
#include "res/resource.h"
#include "shell/NotifyShell.h"
#include "shell/Tray.h"
#include "timer/MainControls.h"

namespace {

constexpr uint64_t kMinute = 60000;
uint64_t& g_clockMs = qt::g_uptimeMs; // the clock that the counter follows
int g_balloons = 0;
bool g_shellBusy = false; // the shell refuses every balloon

} // namespace

BOOL NotifyShell(DWORD action, TrayIconRecord* record) {
    if ((record->uFlags & NIF_INFO) != 0) {
        if (g_shellBusy) {
            return FALSE;
        }
        ++g_balloons;
    }
    return Shell_NotifyIconA(action, reinterpret_cast<PNOTIFYICONDATAA>(record));
}

namespace {

constexpr UINT kNotice = MB_ICONWARNING | MB_OK;
constexpr UINT kQuestion = MB_ICONWARNING | MB_YESNO;
using Rows = std::vector<std::vector<std::string>>;

// The data file that every test starts from: one record of long ago, without a time, so that
// the counter starts from 0 and the interval box from 207.
const char kStartFile[] = "200\r\nS\r\n";

std::string ReadAll(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(qt::ReadFileBytes(path, &bytes)) << path;
    return bytes;
}

// A record time this many minutes before the fixed clock's now, on the same clock.
std::string TimeBefore(int minutes) {
    char text[kRecordTimeLength + 1];
    const RecordTime time = {qt::kFixedTime.localMinutes - minutes, qt::kFixedTime.offsetMinutes};
    EXPECT_TRUE(FormatRecordTime(time, text));
    return text;
}

// What the user can see of the state, and what the file holds.
struct Seen {
    std::string file;
    Rows rows;
    std::string interval;
    uint32_t counter;
    std::string status;
    std::string states;
    std::string tip;
    int balloons;
    std::string figures; // of the Statistics window, when it is open
    bool operator==(const Seen& o) const {
        return file == o.file && rows == o.rows && interval == o.interval && counter == o.counter &&
               status == o.status && states == o.states && tip == o.tip && balloons == o.balloons &&
               figures == o.figures;
    }
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    out << "{rows " << s.rows.size() << ", interval " << s.interval << ", counter " << s.counter << ", "
        << s.states << ", tip \"" << s.tip << "\", balloons " << s.balloons << ", figures \"" << s.figures
        << "\", file \"";
    for (char c : s.file) {
        out << (c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c));
    }
    return out << "\"}";
}

class UndoTest : public testing::Test {
protected:
    void SetUp() override {
        qt::DeleteRegValue(HKEY_CURRENT_USER, "Software\\Velloran\\Quellar", "Balloons");
        Open(kStartFile);
    }
    void TearDown() override { Close(); }

    // A fresh start of the program over a data file holding these bytes.
    void Open(const std::string& bytes) {
        Close();
        qt::ResetAppState();
        g_clockMs = 1000 * kMinute;
        g_balloons = 0;
        g_shellBusy = false;
        documents = qt::MakeTempFolder("undo");
        qt::SetDocumentsValue(documents);
        ResolveDocumentsFolder();
        CreateDirectoryA((documents + "\\[velloran]QuellarData").c_str(), nullptr);
        ASSERT_TRUE(qt::WriteFileBytes(DataFile(), bytes));
        window = qt::CreateMainWindow(false);
        ASSERT_NE(window, nullptr);
        AddTrayIcon(true);
    }
    void Close() {
        if (window) {
            RemoveTrayIcon();
            DestroyWindow(window);
            window = nullptr;
        }
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    std::string DataFile() const { return documents + "\\[velloran]QuellarData\\Quellar.dta"; }
    HWND List() const { return GetDlgItem(window, IDC_HISTORY); }
    std::string States() const {
        auto word = [this](int id) { return qt::IsEnabled(window, id) ? "on" : "off"; };
        return std::string(word(IDC_SMOKE)) + " / " + word(IDC_CHEAT) + " / " + word(IDC_INTERVAL);
    }
    Seen Now() const {
        return {ReadAll(DataFile()), qt::ListRows(List(), 4), qt::ControlText(window, IDC_INTERVAL),
                g_app.minutesElapsed, qt::ControlText(window, IDC_STATUS), States(), g_app.trayTip, g_balloons,
                g_app.statistics.window ? qt::ControlText(g_app.statistics.window, IDC_FIGURES) : ""};
    }

    // Minutes pass: the clock moves on and the timer ticks.
    void Minutes(int count) {
        qt::Tick(window, count);
    }
    // A menu command as a chosen menu item sends it.
    void Choose(int id) { SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    void Bulk(const char* count, std::vector<qt::ExpectedBox> expected = {}) {
        qt::BoxScript boxes(std::move(expected));
        boxes.OnDialog([count](HWND dialog) {
            qt::SetControlText(dialog, IDC_BULK_COUNT, count);
            qt::PostClick(dialog, IDOK);
        });
        qt::Command(window, ID_BULK_SMOKE);
        boxes.Finish();
    }
    // An item's name as the menu shows it: without the access key's mark or the shortcut key.
    static std::string Shown(const char* text) {
        std::string shown;
        for (const char* c = text; *c != '\0' && *c != '\t'; ++c) {
            if (*c != '&') {
                shown += *c;
            }
        }
        return shown;
    }
    // The undo item of the menu bar, as "text" or "text (greyed)".
    std::string UndoItem() const {
        char text[64] = {};
        HMENU bar = GetMenu(window);
        GetMenuStringA(bar, ID_UNDO, text, sizeof text, MF_BYCOMMAND);
        const bool grey = (GetMenuState(bar, ID_UNDO, MF_BYCOMMAND) & MF_GRAYED) != 0;
        return Shown(text) + (grey ? " (greyed)" : "");
    }
    // The icon's menu as it opens: each of its items that follows the window, as UndoItem gives it.
    std::vector<std::string> TrayItems() const {
        HMENU menu = LoadMenuA(g_app.instance, MAKEINTRESOURCEA(IDR_TRAY_MENU));
        HMENU popup = GetSubMenu(menu, 0);
        SendMessageA(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
        std::vector<std::string> items;
        for (UINT id : {ID_TRAY_SMOKE, ID_TRAY_CHEAT, ID_UNDO}) {
            char text[64] = {};
            GetMenuStringA(popup, id, text, sizeof text, MF_BYCOMMAND);
            const bool grey = (GetMenuState(popup, id, MF_BYCOMMAND) & MF_GRAYED) != 0;
            items.push_back(Shown(text) + (grey ? " (greyed)" : ""));
        }
        DestroyMenu(menu);
        return items;
    }

    std::string documents;
    HWND window = nullptr;
};

// ---- Smoke! and Cheat from the icon's menu ------------------------------------------------

// The same run twice, once with the buttons and once with the icon's items: after every step
// both show the same, and the file holds the same bytes.
TEST_F(UndoTest, IconItemsDoWhatTheButtonsDo) {
    auto run = [this](bool fromMenu) {
        std::vector<Seen> seen;
        std::vector<std::vector<std::string>> items;
        Open(kStartFile);
        ShowWindow(window, SW_HIDE);
        qt::SetControlText(window, IDC_INTERVAL, "60");
        auto press = [&](int button, int item) {
            items.push_back(TrayItems());
            if (fromMenu) {
                Choose(item);
            } else {
                qt::Press(window, button);
            }
            seen.push_back(Now());
            items.push_back(TrayItems());
        };
        Minutes(61);
        press(IDC_SMOKE, ID_TRAY_SMOKE);
        Minutes(30);
        press(IDC_CHEAT, ID_TRAY_CHEAT);
        Minutes(125);
        press(IDC_SMOKE, ID_TRAY_SMOKE);
        EXPECT_FALSE(IsWindowVisible(window)) << "the window stays hidden";
        return std::make_pair(seen, items);
    };
    const auto buttons = run(false);
    const auto menu = run(true);
    EXPECT_EQ(menu.first, buttons.first);
    ASSERT_EQ(menu.first.size(), 3u);
    EXPECT_EQ(menu.first[2].file, std::string(kStartFile) + qt::Saved("61", 'S') + qt::Saved("30", 'C') +
                                      qt::Saved("125", 'S'));
    EXPECT_EQ(menu.first[0].interval, "62");
    EXPECT_EQ(menu.first[1].interval, "96");
    using Items = std::vector<std::string>;
    EXPECT_EQ(menu.second, buttons.second);
    EXPECT_EQ(menu.second[0], (Items{"Smoke!", "Cheat (greyed)", "Undo (greyed)"}));
    EXPECT_EQ(menu.second[1], (Items{"Smoke! (greyed)", "Cheat", "Undo Smoke!"}));
    EXPECT_EQ(menu.second[3], (Items{"Smoke! (greyed)", "Cheat (greyed)", "Undo Cheat"}));
}

// An item chosen from a menu that opened before a tick changed the buttons does nothing once
// its button is disabled.
TEST_F(UndoTest, IconItemsDoNothingWhileTheirButtonIsDisabled) {
    const Seen before = Now();
    Choose(ID_TRAY_SMOKE);
    Choose(ID_TRAY_CHEAT);
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(UndoItem(), "Undo (greyed)");
}

// The icon's real menu, opened by a right click and chosen from with keys, records the press.
TEST_F(UndoTest, TheIconsMenuOffersSmokeWhenTheButtonDoes) {
    ResetControls(window);
    // Up from no selection: Exit, Open Main Window, Show Balloons, Undo, Cheat, Smoke!.
    qt::PostMenuKeys(window, {VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_UP, VK_RETURN});
    qt::RightClickTrayIcon(window);
    EXPECT_EQ(qt::DrainKeys(), 0);
    EXPECT_TRUE(qt::PumpUntil([&] { return g_app.history.Count() == 2; }));
    EXPECT_EQ(qt::ListRows(List()).back(), (std::vector<std::string>{"#2", "0m", "Smoke"}));
}

// ---- Undo ----------------------------------------------------------------------------------

// Each press taken back four minutes later leaves everything as it would be had the press
// never happened: the same steps without the press, in a second run, show the same.
TEST_F(UndoTest, EachPressTakenBackIsAsIfItNeverHappened) {
    struct Case {
        const char* name;
        std::vector<int> before; // minutes, then presses (negative: a button; -100: a Bulk of 3)
        int press;               // the press that is taken back
        const char* item;
        int after;               // minutes between the press and the undo
        const char* interval = "60";
    };
    const Case cases[] = {
        {"Smoke! in the due state", {65}, -IDC_SMOKE, "Undo Smoke!", 4},
        {"Cheat after a Smoke!", {61, -IDC_SMOKE, 20}, -IDC_CHEAT, "Undo Cheat", 4},
        {"Cheat whose wait ends before the undo (a balloon, as the tick would have shown)", {61, -IDC_SMOKE, 60},
         -IDC_CHEAT, "Undo Cheat", 5},
        {"a Bulk batch while waiting", {61, -IDC_SMOKE, 20}, -100, "Undo Bulk Smoke", 9},
        {"a Bulk batch that had set a due counter back", {70}, -100, "Undo Bulk Smoke", 3},
        // A wait that began at the press ended before the undo, with its balloon; the wait
        // that the undo gives back ended then too, and brings no second one.
        {"a Bulk batch whose own wait ended before the undo", {2, -IDC_SMOKE, 1}, -100, "Undo Bulk Smoke", 4, "1"},
        {"a Cheat whose own wait ended before the undo", {2, -IDC_SMOKE}, -IDC_CHEAT, "Undo Cheat", 8, "1"},
    };
    auto step = [this](int what) {
        if (what >= 0) {
            Minutes(what);
        } else if (what == -100) {
            Bulk("3");
        } else {
            qt::Press(window, -what);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(kStartFile);
        qt::Command(window, ID_STATISTICS); // its figures follow the undo too
        qt::SetControlText(window, IDC_INTERVAL, c.interval);
        for (int what : c.before) step(what);
        const std::string fileBefore = ReadAll(DataFile());
        step(c.press);
        EXPECT_NE(ReadAll(DataFile()), fileBefore) << "the press reached the file";
        Minutes(c.after);
        EXPECT_EQ(UndoItem(), c.item);
        EXPECT_EQ(TrayItems()[2], c.item);
        Choose(ID_UNDO);
        const Seen undone = Now();
        EXPECT_EQ(UndoItem(), "Undo (greyed)");
        EXPECT_EQ(TrayItems()[2], "Undo (greyed)");

        Open(kStartFile);
        qt::Command(window, ID_STATISTICS);
        qt::SetControlText(window, IDC_INTERVAL, c.interval);
        for (int what : c.before) step(what);
        Minutes(c.after);
        EXPECT_EQ(undone, Now());
        EXPECT_EQ(undone.file, fileBefore);
        EXPECT_NE(undone.figures, "");
    }
}

// A balloon that the press dropped (owed by a busy shell when Bulk Smoke set the counter back)
// comes back with the undo, since the wait it tells of is over again; once.
TEST_F(UndoTest, ABalloonThatThePressDroppedComesBack) {
    ResetControls(window);
    qt::Press(window, IDC_SMOKE);
    qt::SetControlText(window, IDC_INTERVAL, "1");
    g_shellBusy = true;
    Minutes(2); // the wait ends: the balloon is owed
    Bulk("2");
    g_shellBusy = false;
    Minutes(1);
    EXPECT_EQ(g_balloons, 0) << "the batch dropped it";
    Choose(ID_UNDO);
    EXPECT_EQ(g_balloons, 1);
    Minutes(2);
    EXPECT_EQ(g_balloons, 1);
}

// The undo puts back only what the press changed and what is still as the press left it: an
// interval typed since, and a Reset Controls since, stay.
TEST_F(UndoTest, WhatTheUserChangedSinceThePressStays) {
    struct Case {
        const char* name;
        std::function<void()> press;
        std::function<void()> since;
        const char* interval;
        const char* states;
        size_t rows = 1;
    };
    const Case cases[] = {
        {"Smoke!, then Reset Controls and a typed interval", [&] { Minutes(61); qt::Press(window, IDC_SMOKE); },
         [&] { ResetControls(window); qt::SetControlText(window, IDC_INTERVAL, "500"); }, "500", "on / off / on"},
        {"Smoke!, then Reset Controls", [&] { Minutes(61); qt::Press(window, IDC_SMOKE); },
         [&] { ResetControls(window); }, "63", "on / off / on"}, // the box back at 61, then following the counter
        {"Bulk Smoke, then a typed interval", [&] { Minutes(5); Bulk("1"); },
         [&] { qt::SetControlText(window, IDC_INTERVAL, "90"); }, "90", "off / off / on"},
        {"Smoke!, nothing since", [&] { Minutes(61); qt::Press(window, IDC_SMOKE); }, [] {}, "63", "on / off / on"},
        {"Cheat, then Reset Controls",
         [&] { Minutes(61); qt::Press(window, IDC_SMOKE); Minutes(3); qt::Press(window, IDC_CHEAT); },
         [&] { ResetControls(window); }, "62", "on / off / on", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(kStartFile);
        qt::SetControlText(window, IDC_INTERVAL, "60");
        c.press();
        Minutes(1);
        c.since();
        Minutes(1);
        Choose(ID_UNDO);
        EXPECT_EQ(qt::ControlText(window, IDC_INTERVAL), c.interval);
        EXPECT_EQ(States(), c.states);
        EXPECT_EQ(qt::ListRows(List()).size(), c.rows);
    }
}

// Half a minute into the undo's minute, a resume half a minute later counts that minute whole.
TEST_F(UndoTest, AResumeAfterAnUndoCountsTheMinuteAlreadyBegun) {
    ResetControls(window);
    Minutes(15);
    qt::Press(window, IDC_SMOKE);
    Minutes(4);
    g_clockMs += 30000;
    Choose(ID_UNDO);
    EXPECT_EQ(g_app.minutesElapsed, 19u);
    g_clockMs += 30000;
    SendMessageA(window, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
    EXPECT_EQ(g_app.minutesElapsed, 20u);
    EXPECT_EQ(qt::ControlText(window, IDC_STATUS), "Minutes since last smoke... 20");
}

// Ten minutes after the press the undo is gone: the item reads "Undo", greyed, and the command,
// chosen from a menu that opened while it was still offered, takes nothing back and says so.
// One level only: after an undo the press before stays.
TEST_F(UndoTest, OfferedForTenMinutesAndOneLevelOnly) {
    const qt::ExpectedBox tooLate = {
        "Could not undo: the last entry is more than ten minutes old, and can no longer be taken back.\n\n"
        "Nothing was undone.",
        kNotice, IDOK};
    ResetControls(window);
    qt::Press(window, IDC_SMOKE);
    Minutes(9);
    g_clockMs += 46000;
    EXPECT_EQ(UndoItem(), "Undo Smoke!");
    EXPECT_EQ(TrayItems()[2], "Undo Smoke!"); // the icon's menu opens at 9 min 46 s
    g_clockMs += 14000;
    qt::TimerMessage(window); // the tick at ten minutes greys the menu bar's item
    EXPECT_EQ(UndoItem(), "Undo (greyed)");
    g_clockMs += 12000;
    const Seen late = Now();
    {
        qt::BoxScript boxes({tooLate});
        Choose(ID_UNDO); // chosen from the open menu at 10 min 12 s
        boxes.Finish();
        EXPECT_EQ(boxes.OwnerOf(0), window);
    }
    EXPECT_EQ(Now(), late);
    EXPECT_EQ(UndoItem(), "Undo (greyed)");

    Bulk("2");
    ResetControls(window);
    qt::Press(window, IDC_SMOKE);
    EXPECT_EQ(UndoItem(), "Undo Smoke!");
    Choose(ID_UNDO);
    const Seen once = Now();
    EXPECT_EQ(once.rows.size(), 4u) << "the batch stays";
    {
        qt::BoxScript none; // nothing is offered, and nothing ran out: nothing to say
        Choose(ID_UNDO);
    }
    EXPECT_EQ(Now(), once);

    // A Cheat and a batch run out the same way.
    for (const char* press : {"Cheat", "Bulk"}) {
        SCOPED_TRACE(press);
        Open(kStartFile);
        ResetControls(window);
        qt::Press(window, IDC_SMOKE);
        if (std::string(press) == "Cheat") {
            qt::Press(window, IDC_CHEAT);
        } else {
            Bulk("2");
        }
        Minutes(9);
        EXPECT_EQ(UndoItem(), std::string("Undo ") + (std::string(press) == "Cheat" ? "Cheat" : "Bulk Smoke"));
        Minutes(1);
        EXPECT_EQ(UndoItem(), "Undo (greyed)");
        const Seen expired = Now();
        qt::BoxScript boxes({tooLate});
        Choose(ID_UNDO);
        boxes.Finish();
        EXPECT_EQ(Now(), expired);
    }
}

// Another program's bytes after the press's, a change to the press's own bytes, or a file that
// cannot be opened: the undo changes nothing anywhere, says why, and stays offered.
TEST_F(UndoTest, RefusedWhenTheFileChangedOrIsLocked) {
    struct Case {
        const char* name;
        const char* text; // "changed", "gone" or "locked"
        void (*meddle)(const std::string& file, HANDLE* held);
    };
    const Case cases[] = {
        {"another program appended a record", "changed",
         [](const std::string& file, HANDLE*) {
             std::string bytes;
             ASSERT_TRUE(qt::ReadFileBytes(file, &bytes));
             ASSERT_TRUE(qt::WriteFileBytes(file, bytes + "5\r\nC\r\n"));
         }},
        {"the press's last letter rewritten in place", "changed",
         [](const std::string& file, HANDLE*) {
             std::string bytes;
             ASSERT_TRUE(qt::ReadFileBytes(file, &bytes));
             bytes[bytes.size() - 3] = 'C';
             ASSERT_TRUE(qt::WriteFileBytes(file, bytes));
         }},
        {"the file cut back by another program", "changed",
         [](const std::string& file, HANDLE*) { ASSERT_TRUE(qt::WriteFileBytes(file, kStartFile)); }},
        {"the file moved away", "gone",
         [](const std::string& file, HANDLE*) { ASSERT_TRUE(MoveFileA(file.c_str(), (file + ".moved").c_str())); }},
        {"the file held open without sharing", "locked",
         [](const std::string& file, HANDLE* held) {
             *held = CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
             ASSERT_NE(*held, INVALID_HANDLE_VALUE);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(kStartFile);
        ResetControls(window);
        Minutes(5);
        qt::Press(window, IDC_SMOKE);
        Minutes(2);
        const std::string changed = "ERROR - could not undo: history data file '" + DataFile() +
                                    "' was changed since the entry was saved.\n\nNothing was undone.";
        const std::string locked = "ERROR - could not undo: history data file '" + DataFile() +
                                   "' could not be changed.\n\nNothing was undone.";
        const std::string gone = "ERROR - could not undo: history data file '" + DataFile() +
                                 "' could not be found.\n\nNothing was undone.";
        Seen before = Now();
        HANDLE held = INVALID_HANDLE_VALUE;
        c.meddle(DataFile(), &held);
        const std::string text = c.text;
        if (text == "changed") {
            before.file = ReadAll(DataFile()); // the other program's bytes stay as they are
        }
        {
            qt::BoxScript boxes({{text == "changed" ? changed : text == "gone" ? gone : locked, kNotice, IDOK}});
            Choose(ID_UNDO);
            boxes.Finish();
            EXPECT_EQ(boxes.OwnerOf(0), window);
        }
        if (held != INVALID_HANDLE_VALUE) {
            CloseHandle(held);
        }
        if (text == "gone") {
            ASSERT_TRUE(MoveFileA((DataFile() + ".moved").c_str(), DataFile().c_str())); // back, untouched
        }
        EXPECT_EQ(Now(), before);
        EXPECT_EQ(UndoItem(), "Undo Smoke!");
    }
    // Once the file holds the press's bytes last again, the same undo goes through.
    Choose(ID_UNDO);
    EXPECT_EQ(ReadAll(DataFile()), kStartFile);
    EXPECT_EQ(qt::ListRows(List()).size(), 1u);
}

// The file after an undo is the file as the press's append found it, even where that append
// first had to end the last line: a final Ctrl-Z, which every append drops, stays dropped.
TEST_F(UndoTest, TheFileIsLeftAsThePressFoundIt) {
    struct Case { const char* name; std::string file; std::string undone; std::string next; size_t rows; };
    const Case cases[] = {
        // The press completed that record, which joined the history: it stays, whole.
        {"a last kind letter without its line end", "200\r\nS\r\n50\r\nC", "200\r\nS\r\n50\r\nC\r\n",
         "200\r\nS\r\n50\r\nC\r\n", 2},
        {"a final Ctrl-Z", "200\r\nS\r\n\x1a", "200\r\nS\r\n", "200\r\nS\r\n", 1},
        {"an empty file", "", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.file);
        ResetControls(window);
        qt::Press(window, IDC_SMOKE);
        EXPECT_NE(ReadAll(DataFile()), c.file);
        Choose(ID_UNDO);
        EXPECT_EQ(ReadAll(DataFile()), c.undone);
        EXPECT_EQ(g_app.history.Count(), c.rows);
        ResetControls(window);
        qt::Press(window, IDC_SMOKE); // and the next append still lands in step
        EXPECT_EQ(ReadAll(DataFile()), c.next + qt::Saved("0", 'S'));
    }
}

// A corrupt file (answered at the start) whose last line has no line end: the press's append
// put CR LF before its record, and the undo takes both back, so that the next append ends that
// line again rather than glue its record to it; a line end rewritten since by another program,
// at the same length, refuses the undo.
TEST_F(UndoTest, TheLineEndThatThePressPutBeforeItsRecordGoesWithIt) {
    const std::string corrupt = "200\r\nX\r\n50";
    const std::string pressed = corrupt + "\r\n" + qt::Saved("0", 'S');
    {
        qt::BoxScript boxes({{"ERROR - history data corrupted [data].", kNotice, IDOK}});
        Open(corrupt);
        boxes.Finish();
    }
    ResetControls(window);
    qt::Press(window, IDC_SMOKE);
    ASSERT_EQ(ReadAll(DataFile()), pressed);
    Choose(ID_UNDO);
    EXPECT_EQ(ReadAll(DataFile()), corrupt);
    ResetControls(window);
    qt::Press(window, IDC_SMOKE);
    EXPECT_EQ(ReadAll(DataFile()), pressed);

    std::string meddled = pressed;
    meddled.replace(corrupt.size(), 2, "ab");
    ASSERT_TRUE(qt::WriteFileBytes(DataFile(), meddled));
    {
        qt::BoxScript boxes({{"ERROR - could not undo: history data file '" + DataFile() +
                                  "' was changed since the entry was saved.\n\nNothing was undone.",
                              kNotice, IDOK}});
        Choose(ID_UNDO);
        boxes.Finish();
    }
    EXPECT_EQ(ReadAll(DataFile()), meddled);
    EXPECT_EQ(qt::ListRows(List()).size(), 1u);
}

// A press whose record could not be saved yet is taken back from the records waiting, and never
// reaches the file; the press before it still does.
TEST_F(UndoTest, APendingPressIsTakenBackFromTheWaitingRecords) {
    HANDLE held = CreateFileA(DataFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ResetControls(window);
    Minutes(3);
    {
        // Undo chosen while the press's save is still asking takes nothing back, and the press
        // can be taken back once it is complete.
        qt::BoxScript boxes({{qt::ExploreQuestion(DataFile()), kQuestion, IDNO},
                             {qt::RunningRetry(DataFile()), kQuestion, IDNO, "Quellar v1.27",
                              [this] { PostMessageA(window, WM_COMMAND, ID_UNDO, 0); }}});
        qt::Press(window, IDC_SMOKE);
        boxes.Finish();
    }
    EXPECT_EQ(qt::ListRows(List()).size(), 2u);
    EXPECT_EQ(UndoItem(), "Undo Smoke!");
    Minutes(4);
    qt::Press(window, IDC_CHEAT); // fails again, quietly
    Minutes(1);
    EXPECT_EQ(UndoItem(), "Undo Cheat");
    {
        qt::BoxScript none;
        Choose(ID_UNDO);
    }
    EXPECT_EQ(qt::ListRows(List(), 3), (Rows{{">1", "200m", "Smoke"}, {"#2", "3m", "Smoke"}}));
    EXPECT_EQ(g_app.minutesElapsed, 5u);
    EXPECT_EQ(States(), "off / on / off");
    CloseHandle(held);
    EXPECT_EQ(ReadAll(DataFile()), kStartFile);
    SendMessageA(window, WM_QUIT, 0, 0);
    EXPECT_EQ(ReadAll(DataFile()), std::string(kStartFile) + qt::Saved("3", 'S'));

    // Taken back while still waiting, a batch too never reaches the file.
    Open(kStartFile);
    held = CreateFileA(DataFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    Bulk("4", {{qt::ExploreQuestion(DataFile()), kQuestion, IDNO}, {qt::RunningRetry(DataFile()), kQuestion, IDNO}});
    Choose(ID_UNDO);
    CloseHandle(held);
    SendMessageA(window, WM_QUIT, 0, 0);
    EXPECT_EQ(ReadAll(DataFile()), kStartFile);
    EXPECT_EQ(qt::ListRows(List()).size(), 1u);
}

// Clear History leaves nothing that the undo could take back from the list.
TEST_F(UndoTest, ClearHistoryEndsTheUndo) {
    ResetControls(window);
    qt::Press(window, IDC_SMOKE);
    qt::BoxScript boxes({{"Clear History?\n\nContinue?", kQuestion, IDYES},
                         {"Clear History?\n\nAre you sure?", kQuestion, IDYES},
                         {"Clear History?\n\nAre you really sure?", kQuestion, IDYES}});
    qt::Command(window, ID_CLEAR_HISTORY);
    boxes.Finish();
    EXPECT_EQ(UndoItem(), "Undo (greyed)");
}

// ---- A crash during the undo ----------------------------------------------------------------

// The child: one undo, with the process ended from inside at the n-th file call of the undo.
int g_callsLeft = 0;
void CountCall() {
    if (--g_callsLeft == 0) {
        TerminateProcess(GetCurrentProcess(), 7);
    }
}
qt::ImportPatch* g_patches[6] = {};
template <int N, typename R, typename... A>
R WINAPI Counted(A... args) {
    CountCall();
    return reinterpret_cast<R(WINAPI*)(A...)>(g_patches[N]->Original())(args...);
}

TEST(UndoCrashChild, UndoEndedAtACall) {
    const char* at = std::getenv("QUELLAR_UNDO_CRASH_AT");
    const char* folder = std::getenv("QUELLAR_UNDO_DOCUMENTS");
    if (at == nullptr || folder == nullptr) {
        GTEST_SKIP() << "run by UndoCrash.EveryMomentLeavesTheRecordWholeOrGone";
    }
    qt::ResetAppState();
    g_clockMs = 1000 * kMinute;
    qt::SetDocumentsValue(folder);
    ResolveDocumentsFolder();
    HWND window = qt::CreateMainWindow(false);
    ASSERT_NE(window, nullptr);
    ResetControls(window);
    qt::Tick(window, 12);
    qt::Press(window, IDC_SMOKE);
    g_callsLeft = std::atoi(at);
    qt::ImportPatch create("kernel32.dll", "CreateFileW",
                           reinterpret_cast<void*>(&Counted<0, HANDLE, LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD,
                                                            DWORD, HANDLE>));
    g_patches[0] = &create;
    qt::ImportPatch size("kernel32.dll", "GetFileSizeEx",
                         reinterpret_cast<void*>(&Counted<1, BOOL, HANDLE, PLARGE_INTEGER>));
    g_patches[1] = &size;
    qt::ImportPatch read("kernel32.dll", "ReadFile",
                         reinterpret_cast<void*>(&Counted<2, BOOL, HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED>));
    g_patches[2] = &read;
    qt::ImportPatch seek("kernel32.dll", "SetFilePointerEx",
                         reinterpret_cast<void*>(&Counted<3, BOOL, HANDLE, LARGE_INTEGER, PLARGE_INTEGER, DWORD>));
    g_patches[3] = &seek;
    qt::ImportPatch cut("kernel32.dll", "SetEndOfFile", reinterpret_cast<void*>(&Counted<4, BOOL, HANDLE>));
    g_patches[4] = &cut;
    qt::ImportPatch close("kernel32.dll", "CloseHandle", reinterpret_cast<void*>(&Counted<5, BOOL, HANDLE>));
    g_patches[5] = &close;
    SendMessageA(window, WM_COMMAND, ID_UNDO, 0);
    g_callsLeft = 0;
    EXPECT_EQ(g_app.history.Count(), 1u);
    DestroyWindow(window);
}

// The process ended at every file call of the undo in turn, until one run gets through: each
// time the next start finds the file with the whole record or without it, never a part.
TEST(UndoCrash, EveryMomentLeavesTheRecordWholeOrGone) {
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    const std::string with = std::string(kStartFile) + qt::Saved("12", 'S');
    int crashes = 0;
    for (int at = 1; at < 40; ++at) {
        SCOPED_TRACE("ended at call " + std::to_string(at));
        const std::string folder = qt::MakeTempFolder("crash");
        const std::string file = folder + "\\[velloran]QuellarData\\Quellar.dta";
        CreateDirectoryA((folder + "\\[velloran]QuellarData").c_str(), nullptr);
        ASSERT_TRUE(qt::WriteFileBytes(file, kStartFile));
        SetEnvironmentVariableA("QUELLAR_UNDO_CRASH_AT", std::to_string(at).c_str());
        SetEnvironmentVariableA("QUELLAR_UNDO_DOCUMENTS", folder.c_str());
        std::string command = std::string("\"") + exe + "\" --gtest_filter=UndoCrashChild.*";
        STARTUPINFOA startup = {sizeof startup};
        PROCESS_INFORMATION child = {};
        ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child));
        ASSERT_EQ(WaitForSingleObject(child.hProcess, 30000), WAIT_OBJECT_0);
        DWORD code = 0;
        GetExitCodeProcess(child.hProcess, &code);
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
        SetEnvironmentVariableA("QUELLAR_UNDO_CRASH_AT", nullptr);
        SetEnvironmentVariableA("QUELLAR_UNDO_DOCUMENTS", nullptr);
        const std::string bytes = ReadAll(file);
        if (code == 0) {
            EXPECT_EQ(bytes, kStartFile) << "the undo that got through";
            EXPECT_GE(crashes, 3) << "the undo makes several calls before its cut";
            return;
        }
        ASSERT_EQ(code, 7u) << "the child failed otherwise";
        ++crashes;
        EXPECT_TRUE(bytes == with || bytes == kStartFile) << bytes;
    }
    ADD_FAILURE() << "no undo got through";
}

// ---- The "When" column ----------------------------------------------------------------------

TEST_F(UndoTest, WhenShowsEachRecordsOwnLocalTime) {
    Open("30 2026-12-22T09:05-05:00\r\nS\r\n50 2025-12-24T23:59+01:00\r\nB\r\n40\r\nC\r\n");
    ResetControls(window);
    qt::Press(window, IDC_SMOKE);
    EXPECT_EQ(qt::ListRows(List(), 4), (Rows{{">1", "30m", "Smoke", "Tue 22 Dec 09:05"},
                                             {">2", "50m", "Bulk", "Wed 24 Dec 2025 23:59"},
                                             {">3", "40m", "Cheat", ""},
                                             {"#4", "0m", "Smoke", "Wed 23 Dec 15:04"}}));
}

// The four columns fit the list beside its scroll bar, the longest time in its column.
TEST_F(UndoTest, TheListHasRoomForTheWhenColumn) {
    HWND list = List();
    qt::ExpectColumnsFit(list, 4);
    const int longest = ListView_GetStringWidth(list, "Wed 24 Dec 2025 23:59");
    EXPECT_LE(longest + 12, ListView_GetColumnWidth(list, 3)) << "with the list's margins on both sides";
    RECT frame = {};
    RECT main = {};
    GetWindowRect(list, &frame);
    GetClientRect(window, &main);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&frame), 2);
    EXPECT_LT(frame.right, main.right) << "inside the window";
}

// ---- The counter at start --------------------------------------------------------------------

// A start goes on with the wait that the newest record began while it has not ended, with the
// buttons as that press left them; otherwise it is as it always was.
TEST_F(UndoTest, AStartGoesOnWithAWaitThatHasNotEnded) {
    struct Case {
        const char* name;
        std::string file;
        uint32_t counter;
        const char* interval;
        const char* states;
    };
    const std::string old = "200\r\nS\r\n"; // sets the interval 207
    const Case cases[] = {
        {"a Smoke! an hour ago", old + "30 " + TimeBefore(60) + "\r\nS\r\n", 60, "207", "off / on / off"},
        {"a Cheat an hour ago", old + "30 " + TimeBefore(60) + "\r\nC\r\n", 60, "207", "off / off / off"},
        {"a Bulk batch an hour ago", old + "30 " + TimeBefore(60) + "\r\nB\r\n", 60, "207", "off / off / on"},
        {"at the interval", old + "30 " + TimeBefore(207) + "\r\nS\r\n", 207, "207", "off / on / off"},
        {"written in another zone, two hours old", old + "30 2026-12-23T18:04+06:00\r\nS\r\n", 120, "207",
         "off / on / off"},
        // The record that the next append completes is the newest: not the one before it.
        {"a last record without its line end", old + "300 " + TimeBefore(300) + "\r\nS\r\n10 " + TimeBefore(10) +
         "\r\nC", 10, "257", "off / off / off"},
        // Every other start is as it always was.
        {"a minute past the interval", old + "30 " + TimeBefore(208) + "\r\nS\r\n", 0, "207", "off / off / on"},
        {"three days off", "150\r\nS\r\n160\r\nS\r\n170 " + TimeBefore(4320) + "\r\nS\r\n", 0, "167",
         "off / off / on"},
        {"in the future", old + "30 " + TimeBefore(-90) + "\r\nS\r\n", 0, "207", "off / off / on"},
        {"without a time, after one with a time", "30 " + TimeBefore(60) + "\r\nS\r\n" + old, 0, "207",
         "off / off / on"},
        {"older than the ceiling", old + "30 1990-01-01T00:00+00:00\r\nS\r\n", 0, "207", "off / off / on"},
        {"no starting interval: the box stays open", "30 " + TimeBefore(10) + "\r\nS\r\n", 0, "9999999",
         "off / off / on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.file);
        EXPECT_EQ(g_app.minutesElapsed, c.counter);
        EXPECT_EQ(qt::ControlText(window, IDC_INTERVAL), c.interval);
        EXPECT_EQ(States(), c.states);
        EXPECT_EQ(qt::ControlText(window, IDC_STATUS), "Minutes since last smoke... " + std::to_string(c.counter));
        EXPECT_EQ(g_app.trayTip, "Quellar v1.27\n" + std::to_string(c.counter) + " of " + c.interval + " minutes");
    }
    // A wait that ends later in the run ends with its balloon, and the first Smoke! after it
    // records the minutes since that record; an hour asleep counts on from the starting minutes.
    Open(old + "30 " + TimeBefore(200) + "\r\nS\r\n");
    EXPECT_EQ(g_app.minutesElapsed, 200u);
    Minutes(7);
    EXPECT_EQ(States(), "off / on / off");
    EXPECT_EQ(g_balloons, 0);
    Minutes(1);
    EXPECT_EQ(States(), "on / off / on");
    EXPECT_EQ(g_balloons, 1);
    qt::Press(window, IDC_SMOKE);
    EXPECT_EQ(qt::ListRows(List()).back()[1], "208m");
    EXPECT_EQ(qt::ControlText(window, IDC_INTERVAL), "209");
    g_clockMs += 60 * kMinute;
    SendMessageA(window, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
    EXPECT_EQ(g_app.minutesElapsed, 60u);

    // After a start as it always was, the first Smoke! records only the minutes of this run,
    // and the next interval is the starting one plus one.
    Open("150\r\nS\r\n160\r\nS\r\n170 " + TimeBefore(4320) + "\r\nS\r\n");
    Minutes(168);
    ASSERT_EQ(States(), "on / off / on");
    qt::Press(window, IDC_SMOKE);
    EXPECT_EQ(qt::ListRows(List()).back()[1], "168m");
    EXPECT_EQ(qt::ControlText(window, IDC_INTERVAL), "169");
}

} // namespace
