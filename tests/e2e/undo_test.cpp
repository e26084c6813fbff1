// Quellar.exe with the icon's Smoke! and Cheat, the undo of the last press, the "When" column
// read from another process, and a wait that goes on after a restart from the newest record's
// time, on this machine's own clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Driver.h"
#include "SavedTimes.h"
#include "res/resource.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;
constexpr UINT kNotice = MB_ICONWARNING | MB_OK;

std::string Bytes(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(qt::ReadFileBytes(path, &bytes)) << path;
    return bytes;
}

// A record's time, as Quellar writes it, this many minutes before now on the local clock.
std::string TimeBefore(int minutes) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER at;
    at.LowPart = now.dwLowDateTime;
    at.HighPart = now.dwHighDateTime;
    at.QuadPart -= static_cast<ULONGLONG>(static_cast<LONGLONG>(minutes) * 60 * 10000000);
    now.dwLowDateTime = at.LowPart;
    now.dwHighDateTime = at.HighPart;
    SYSTEMTIME utc;
    SYSTEMTIME local;
    FileTimeToSystemTime(&now, &utc);
    SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
    FILETIME u;
    FILETIME l;
    SystemTimeToFileTime(&utc, &u);
    SystemTimeToFileTime(&local, &l);
    const LONGLONG lead = (static_cast<LONGLONG>(l.dwHighDateTime) << 32 | l.dwLowDateTime) -
                          (static_cast<LONGLONG>(u.dwHighDateTime) << 32 | u.dwLowDateTime);
    const int offset = static_cast<int>(lead / (60LL * 10000000));
    const int size = offset < 0 ? -offset : offset;
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d%c%02d:%02d", local.wYear, local.wMonth, local.wDay,
                  local.wHour, local.wMinute, offset < 0 ? '-' : '+', size / 60, size % 60);
    return text;
}

// One run of Quellar.exe over a data file of these bytes.
class QuellarRun {
public:
    explicit QuellarRun(const std::string& bytes) {
        file_ = qt::UseFreshDocuments() + "\\[velloran]QuellarData\\Quellar.dta";
        EXPECT_TRUE(qt::WriteFileBytes(file_, bytes));
        EXPECT_TRUE(quellar_.Start(qt::SteppedQuellar()));
        Settle();
    }
    HWND Main() { return quellar_.MainWindow(); }
    // Waits until the main window has finished what it was doing.
    void Settle() {
        qt::Settle(Main());
    }
    Rows List(int columns = 3) { return quellar_.ListRows(GetDlgItem(Main(), IDC_HISTORY), columns); }
    std::string Text(int id) { return qt::RemoteText(GetDlgItem(Main(), id)); }
    bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(Main(), id)) != FALSE; }
    // Sent, not posted, so that each returns once the window has handled it; none opens a box.
    void Send(UINT message, WPARAM wParam, LPARAM lParam) {
        DWORD_PTR result = 0;
        EXPECT_NE(SendMessageTimeoutA(Main(), message, wParam, lParam, SMTO_NORMAL, 10000, &result), 0);
    }
    void Command(int id) { Send(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    void Press(int button) {
        Send(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(Main(), button)));
    }
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            clock_.Add(60000);
            Send(WM_TIMER, 0, 0);
        }
    }
    qt::QuellarProcess& Process() { return quellar_; }
    std::string File() { return Bytes(file_); }
    const std::string& Path() const { return file_; }

private:
    std::string file_;
    qt::SteppedClock clock_; // a minute on for each tick; before the process, which reads it
    qt::QuellarProcess quellar_;
};

// Minutes that the counter shows: the clock may pass a minute between writing the file and the
// start, so one more is also right.
bool CounterIs(const std::string& status, int minutes) {
    return status == "Minutes since last smoke... " + std::to_string(minutes) ||
           status == "Minutes since last smoke... " + std::to_string(minutes + 1);
}

// A start goes on with a wait that has not ended, the buttons as the newest record's press left
// them; any other start is as it always was, the counter at 0.
TEST(Restart, AWaitGoesOnAndOnlyAWait) {
    struct Case { const char* name; std::string file; int minutes; bool cheat; bool box; };
    const std::string old = "200\r\nS\r\n"; // sets the interval 207
    const Case cases[] = {
        {"a Smoke! an hour ago", old + "30 " + TimeBefore(60) + "\r\nS\r\n", 60, true, false},
        {"a Cheat an hour ago", old + "30 " + TimeBefore(60) + "\r\nC\r\n", 60, false, false},
        {"a last Smoke! without its line end", old + "30 " + TimeBefore(300) + "\r\nC\r\n20 " + TimeBefore(20) + "\r\nS",
         20, true, false},
        {"past the interval", old + "30 " + TimeBefore(300) + "\r\nS\r\n", 0, false, true},
        {"in the future", old + "30 " + TimeBefore(-120) + "\r\nS\r\n", 0, false, true},
        {"without a time", "30 " + TimeBefore(60) + "\r\nS\r\n" + old, 0, false, true},
        {"older than the ceiling", old + "30 1990-01-01T00:00+00:00\r\nS\r\n", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuellarRun run(c.file);
        if (c.minutes == 0) {
            EXPECT_EQ(run.Text(IDC_STATUS), "Minutes since last smoke... 0");
        } else {
            EXPECT_TRUE(CounterIs(run.Text(IDC_STATUS), c.minutes)) << run.Text(IDC_STATUS);
        }
        EXPECT_FALSE(run.Enabled(IDC_SMOKE));
        EXPECT_EQ(run.Enabled(IDC_CHEAT), c.cheat);
        EXPECT_EQ(run.Enabled(IDC_INTERVAL), c.box);
        EXPECT_EQ(run.Process().WaitForBox(300), nullptr);
    }
}

// The icon's Smoke! and the button give the same row, file bytes, interval and counter; the
// undo then takes the press back out of the list and the file, and after a kill the next start
// goes on with the wait of the record before the press.
TEST(Undo, SmokeFromTheIconsMenuThenUndoAndARestart) {
    const std::string start = "200\r\nS\r\n30 " + TimeBefore(100) + "\r\nS\r\n";
    std::vector<std::string> seen[2];
    for (int fromMenu = 0; fromMenu < 2; ++fromMenu) {
        SCOPED_TRACE(fromMenu ? "the icon's menu" : "the button");
        QuellarRun run(start);
        const std::string status = run.Text(IDC_STATUS);
        ASSERT_TRUE(CounterIs(status, 100)) << status;
        // The start counts the minutes of the wall clock since the newest record, so the second
        // run may start a minute later than the first: each press is held to its own counter.
        const std::string minutes = std::to_string(std::stoi(status.substr(status.rfind(' ') + 1)) + 1);
        SendMessageA(GetDlgItem(run.Main(), IDC_INTERVAL), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("50"));
        run.Ticks(1);
        ASSERT_TRUE(run.Enabled(IDC_SMOKE));
        if (fromMenu) {
            run.Command(ID_TRAY_SMOKE);
        } else {
            run.Press(IDC_SMOKE);
        }
        const Rows rows = run.List();
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[2][1], minutes + "m");
        EXPECT_EQ(qt::NewTimesRemoved(run.File(), start.size()), start + minutes + "\r\nS\r\n") << "the counter's minutes, then S";
        // The new interval follows from those minutes too: compared as its distance from them.
        const int beyond = std::stoi(run.Text(IDC_INTERVAL)) - std::stoi(minutes);
        seen[fromMenu] = {rows[2][0], rows[2][2], std::to_string(beyond), run.Text(IDC_STATUS)};
        if (!fromMenu) {
            continue;
        }
        run.Ticks(2);
        run.Command(ID_UNDO);
        EXPECT_EQ(run.List().size(), 2u);
        EXPECT_EQ(run.File(), start);
        // The counter before the press, and the two minutes since.
        EXPECT_TRUE(CounterIs(run.Text(IDC_STATUS), 103)) << run.Text(IDC_STATUS);
        EXPECT_TRUE(run.Enabled(IDC_SMOKE));
    }
    EXPECT_EQ(seen[1], seen[0]);

    QuellarRun again(start);
    EXPECT_EQ(again.List().size(), 2u);
    EXPECT_TRUE(CounterIs(again.Text(IDC_STATUS), 100)) << again.Text(IDC_STATUS);
    EXPECT_TRUE(again.Enabled(IDC_CHEAT)) << "the wait after that Smoke! goes on";
}

// A Cheat and a Bulk batch taken back; another program's record after the press's refuses the
// undo with a message, and the file keeps every byte.
TEST(Undo, CheatAndBulkTakenBackAndARefusal) {
    const std::string start = "200\r\nS\r\n";
    QuellarRun run(start);
    run.Command(ID_TRAY_SMOKE);
    EXPECT_EQ(run.List().size(), 1u) << "Smoke! is not allowed yet";
    SendMessageA(GetDlgItem(run.Main(), IDC_INTERVAL), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("2"));
    run.Ticks(3);
    run.Command(ID_TRAY_SMOKE);
    run.Ticks(1);
    run.Command(ID_TRAY_CHEAT);
    ASSERT_EQ(run.List().size(), 3u);
    run.Command(ID_UNDO);
    EXPECT_EQ(run.List(), (Rows{{">1", "200m", "Smoke"}, {"#2", "3m", "Smoke"}}));
    const std::string afterSmoke = run.File();
    EXPECT_EQ(qt::NewTimesRemoved(afterSmoke, start.size()), start + "3\r\nS\r\n");
    EXPECT_EQ(run.Text(IDC_STATUS), "Minutes since last smoke... 1");
    EXPECT_TRUE(run.Enabled(IDC_CHEAT)) << "Cheat is offered again";

    ASSERT_TRUE(run.Process().BulkSmoke("2"));
    run.Settle();
    ASSERT_EQ(run.List().size(), 4u);
    run.Command(ID_UNDO);
    EXPECT_EQ(run.List().size(), 2u);
    EXPECT_EQ(run.File(), afterSmoke);

    ASSERT_TRUE(run.Process().BulkSmoke("1"));
    run.Settle();
    const std::string meddled = run.File() + "5\r\nC\r\n";
    ASSERT_TRUE(qt::WriteFileBytes(run.Path(), meddled));
    run.Process().PostCommand(ID_UNDO);
    run.Process().AnswerBox("ERROR - could not undo: history data file '" + run.Path() +
                                "' was changed since the entry was saved.\n\nNothing was undone.",
                            kNotice, IDOK);
    run.Settle();
    EXPECT_EQ(run.List().size(), 3u);
    EXPECT_EQ(run.File(), meddled);

    // A file moved away is named as not found; once it is back, the undo goes through.
    ASSERT_TRUE(run.Process().BulkSmoke("1"));
    run.Settle();
    const std::string moved = run.Path() + ".moved";
    ASSERT_TRUE(MoveFileA(run.Path().c_str(), moved.c_str()));
    run.Process().PostCommand(ID_UNDO);
    run.Process().AnswerBox("ERROR - could not undo: history data file '" + run.Path() +
                                "' could not be found.\n\nNothing was undone.",
                            kNotice, IDOK);
    run.Settle();
    ASSERT_TRUE(MoveFileA(moved.c_str(), run.Path().c_str()));
    run.Command(ID_UNDO);
    EXPECT_EQ(run.File(), meddled);

    // Ten minutes after a press, an undo from a menu that still offers it says that it is too late.
    ASSERT_TRUE(run.Process().BulkSmoke("1"));
    run.Settle();
    run.Ticks(10);
    run.Process().PostCommand(ID_UNDO);
    run.Process().AnswerBox("Could not undo: the last entry is more than ten minutes old, and can no longer be taken "
                            "back.\n\nNothing was undone.",
                            kNotice, IDOK);
    run.Settle();
    EXPECT_EQ(run.List().size(), 4u);
}

// The "When" cells as another program reads them: a time of this year without its year, one of
// another year with it, and none for a record without a time.
TEST(When, CellsReadFromAnotherProcess) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    SYSTEMTIME first = {};
    first.wYear = now.wYear;
    first.wMonth = 1;
    first.wDay = 1;
    FILETIME at;
    SystemTimeToFileTime(&first, &at);
    FileTimeToSystemTime(&at, &first); // gives the weekday
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    char year[8];
    std::snprintf(year, sizeof year, "%04d", now.wYear);
    QuellarRun run("10 " + std::string(year) + "-01-01T07:05+05:30\r\nS\r\n20\r\nC\r\n30 2020-02-29T23:59-03:00\r\nB\r\n");
    EXPECT_EQ(run.List(4), (Rows{{">1", "10m", "Smoke", std::string(kDays[first.wDayOfWeek]) + " 1 Jan 07:05"},
                                 {">2", "20m", "Cheat", ""},
                                 {">3", "30m", "Bulk", "Sat 29 Feb 2020 23:59"}}));
}

} // namespace
