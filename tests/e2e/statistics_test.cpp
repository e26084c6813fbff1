// The Statistics window in Quellar.exe: its keys reach it through the program's one message
// loop, the program ends normally with it open, and a screen reader in another process reads
// each chart's title and figures; over a year of generated history its figures compare the
// first week and forecast the interval to the day, and its period list is worked from the
// keyboard (also at 144 DPI: e2e.statistics_144dpi).
#include <windows.h>

#include <gtest/gtest.h>


#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "Accessible.h"
#include "Driver.h"
#include "Prefix.h"
#include "res/resource.h"

namespace {

constexpr UINT kQuestion = MB_ICONWARNING | MB_YESNO;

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
        return qt::WaitUntil([&] { return (stats = StatisticsWindowOf(quellar)) != nullptr; });
    };

    // Escape, posted as a key press would be, is turned into the window's Cancel by the loop.
    ASSERT_TRUE(open());
    EXPECT_EQ(GetWindow(stats, GW_OWNER), main);
    PostMessageA(GetDlgItem(stats, IDOK), WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_TRUE(qt::WaitUntil([&] { return !IsWindow(stats); })) << "Escape did not close the window";

    ASSERT_TRUE(open());
    quellar.PostCommand(ID_EXIT);
    ASSERT_TRUE(quellar.AnswerBox("Exit?\n\nWARINING: The current timer(s) will be lost.\n\nContinue?", kQuestion, IDYES));
    DWORD code = 0;
    ASSERT_TRUE(quellar.WaitExit(10000, &code));
    EXPECT_EQ(code, 1u);
}

// Today's local date moved by `days`, by the system's own calendar.
SYSTEMTIME LocalDate(int days) {
    SYSTEMTIME today = {};
    GetLocalTime(&today);
    today.wHour = 12;
    today.wMinute = today.wSecond = today.wMilliseconds = 0;
    FILETIME file = {};
    SystemTimeToFileTime(&today, &file);
    ULARGE_INTEGER at = {{file.dwLowDateTime, file.dwHighDateTime}};
    at.QuadPart += static_cast<ULONGLONG>(static_cast<LONGLONG>(days) * 864000000000LL);
    file = {at.LowPart, at.HighPart};
    SYSTEMTIME moved = {};
    FileTimeToSystemTime(&file, &moved);
    return moved;
}

// "Sat 16 Jan", as the forecast names a day.
std::string DayName(const SYSTEMTIME& date) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return std::string(kDays[date.wDayOfWeek]) + " " + std::to_string(date.wDay) + " " + kMonths[date.wMonth - 1];
}

// A year of history up to yesterday, on this machine's clock: 20 cigarettes a day in the first
// week, 12 a day in the last six days, 15 a day between; 50 minutes apart from seven in the
// morning, every fifth a Cheat, the others Smoke.
std::string YearOfHistory() {
    TIME_ZONE_INFORMATION zone = {};
    const DWORD mode = GetTimeZoneInformation(&zone);
    const long offset = -(zone.Bias + (mode == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : 0));
    std::string bytes;
    int lastMinute = -600; // of the day before the first
    for (int day = -364; day <= -1; ++day) {
        const SYSTEMTIME date = LocalDate(day);
        const int count = day <= -358 ? 20 : day >= -6 ? 12 : 15;
        for (int i = 0; i < count; ++i) {
            const int minute = 7 * 60 + 50 * i;
            const int gap = i > 0 ? 50 : 1440 + minute - lastMinute; // after the night
            lastMinute = minute;
            char line[80];
            std::snprintf(line, sizeof line, "%d %04u-%02u-%02uT%02d:%02d%c%02ld:%02ld\r\n%s\r\n", gap, date.wYear,
                          date.wMonth, date.wDay, minute / 60, minute % 60, offset < 0 ? '-' : '+', labs(offset) / 60,
                          labs(offset) % 60, i % 5 == 4 ? "C" : "S");
            bytes += line;
        }
    }
    return bytes;
}

// The gap chart as the screen shows it, as one number.
unsigned long long Picture(HWND chart) {
    RECT r = {};
    GetWindowRect(chart, &r);
    HDC screen = GetDC(nullptr);
    unsigned long long hash = 1469598103934665603ULL;
    for (LONG y = r.top; y < r.bottom; y += 2) {
        for (LONG x = r.left; x < r.right; x += 2) {
            hash = (hash ^ GetPixel(screen, x, y)) * 1099511628211ULL;
        }
    }
    ReleaseDC(nullptr, screen);
    return hash;
}

} // namespace

namespace {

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
    ASSERT_TRUE(qt::WaitUntil([&] { return (stats = StatisticsWindowOf(quellar)) != nullptr; }));
    HWND gaps = GetDlgItem(stats, IDC_GAP_CHART);
    HWND days = GetDlgItem(stats, IDC_DAY_CHART);

    EXPECT_EQ(qt::RemoteText(GetDlgItem(stats, IDC_GAP_TITLE)), "Gaps between cigarettes [hours]");
    EXPECT_EQ(qt::AccessibleName(gaps),
              "Gaps between cigarettes [hours], over the whole history: 3 gaps from record 1 on, on a scale up to 24h; "
              "the last 50h, the average of the last 20 18h 2m, the shortest 45m, the longest 50h; 1 over a day, drawn "
              "at the top.");
    EXPECT_EQ(qt::AccessibleName(days), "Cigarettes per day [last 30 days]: No record holds its date yet. The days are "
                                    "counted from the next cigarette on.");

    // Tab, as the keyboard sends it to the focused control, reaches the gap chart and then the
    // day chart, where a screen reader reads those names. Each press is awaited until the focus
    // has moved, so that no two are in flight at once.
    const auto tab = [&] {
        HWND before = FocusOf(stats);
        PostMessageA(before, WM_KEYDOWN, VK_TAB, 1);
        PostMessageA(before, WM_KEYUP, VK_TAB, 0xC0000001);
        return qt::WaitUntil([&] { return FocusOf(stats) != before; });
    };
    for (int press = 0; press < 6 && FocusOf(stats) != gaps; ++press) {
        ASSERT_TRUE(tab()) << "Tab moved nothing";
    }
    ASSERT_EQ(FocusOf(stats), gaps) << "Tab never reached the gap chart";
    ASSERT_TRUE(tab());
    EXPECT_EQ(FocusOf(stats), days) << "the day chart comes next";
    CoUninitialize();
}

TEST(StatisticsWindow, AYearOfHistoryComparesTheFirstWeekAndForecastsToTheDayAtTheScreensDpi) {
    if (const char* asked = getenv("QUELLAR_TEST_DPI")) {
        HDC screen = GetDC(nullptr);
        ASSERT_EQ(GetDeviceCaps(screen, LOGPIXELSY), atoi(asked)) << "the run's DPI did not take";
        ReleaseDC(nullptr, screen);
    }
    const std::string documents = qt::UseFreshDocuments();
    const SYSTEMTIME started = LocalDate(0);
    ASSERT_TRUE(qt::WriteFileBytes(documents + "\\[velloran]QuellarData\\Quellar.dta", YearOfHistory()));
    qt::QuellarProcess quellar;
    ASSERT_TRUE(quellar.Start());
    HWND main = quellar.MainWindow();
    ASSERT_NE(main, nullptr);
    quellar.PostCommand(ID_STATISTICS);
    HWND stats = nullptr;
    ASSERT_TRUE(qt::WaitUntil([&] { return (stats = StatisticsWindowOf(quellar)) != nullptr; }));
    // The forecast starts from the interval in the box, typed there.
    SendMessageA(GetDlgItem(main, IDC_INTERVAL), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("150"));
    const std::string figures = qt::RemoteText(GetDlgItem(stats, IDC_FIGURES));
    if (LocalDate(0).wDay != started.wDay) {
        GTEST_SKIP() << "midnight passed while the history was made";
    }
    // 72 in the last 7 days against 140 in the first; 156 Smoke! in the 14 days before today
    // (12 a day for eight days, 10 for six), so 180 minutes are 30 Smoke! away, 3 days, and
    // 240 minutes 90 away, 8.1 days: the 9th.
    EXPECT_NE(figures.find("Cigarettes a day, from dated records: 10.3 over the last 7 days, 15.0 over the 7 days "
                           "before; your first week: 20.0 a day, now 9.7 fewer a day (-49 %)\n"),
              std::string::npos)
        << figures;
    EXPECT_NE(figures.find("At your pace of 11.1 Smoke! a day, the interval reaches 3 hours around " +
                           DayName(LocalDate(3)) + " and 4 hours around " + DayName(LocalDate(9)) + ".\n"),
              std::string::npos)
        << figures;

    // The period list from the keyboard, through the program's loop: Alt+P, then the arrows.
    HWND list = GetDlgItem(stats, IDC_GAP_PERIOD);
    HWND chart = GetDlgItem(stats, IDC_GAP_CHART);
    EXPECT_EQ(qt::RemoteText(list), "All");
    // The label right before the list names it on Windows; Wine's oleacc gives a list the
    // chosen item as its name, so here a screen reader reads the period as it changes.
    CoInitialize(nullptr);
    EXPECT_EQ(qt::AccessibleName(list), "All");
    // Key presses as the keyboard makes them, into the input queue of the window in front.
    SetForegroundWindow(stats);
    ASSERT_TRUE(qt::WaitUntil([&] { return GetForegroundWindow() == stats; }));
    const auto press = [](std::initializer_list<WORD> keys) {
        std::vector<INPUT> inputs;
        for (WORD key : keys) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
            inputs.push_back(input);
        }
        for (auto key = keys.end(); key != keys.begin();) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = *--key;
            input.ki.dwFlags = KEYEVENTF_KEYUP;
            inputs.push_back(input);
        }
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    };
    const auto focused = [&] {
        GUITHREADINFO focus = {sizeof focus};
        return GetGUIThreadInfo(GetWindowThreadProcessId(stats, nullptr), &focus) ? focus.hwndFocus : nullptr;
    };
    // The list is the first to take the focus; Tab moves it on, and Alt+P brings it back.
    ASSERT_TRUE(qt::WaitUntil([&] { return focused() == list; }));
    press({VK_TAB});
    ASSERT_TRUE(qt::WaitUntil([&] { return focused() != list; })) << "Tab did not leave the period list";
    press({VK_MENU, 'P'});
    EXPECT_TRUE(qt::WaitUntil([&] { return focused() == list; })) << "Alt+P did not reach the period list";
    const struct {
        WORD key;
        const char* period;
    } presses[] = {{VK_HOME, "Last 30 days"}, {VK_DOWN, "Last 90 days"}, {VK_DOWN, "Last year"}, {VK_DOWN, "All"}};
    unsigned long long pictures[4] = {};
    for (int i = 0; i < 4; ++i) {
        press({presses[i].key});
        EXPECT_TRUE(qt::WaitUntil([&] { return qt::RemoteText(list) == presses[i].period; })) << presses[i].period;
        EXPECT_EQ(qt::AccessibleName(list), presses[i].period);
        // The choice made the chart due for a paint; once the program has painted it, the
        // screen shows it.
        EXPECT_TRUE(qt::WaitUntil([&] { return !GetUpdateRect(chart, nullptr, FALSE); })) << "not painted";
        pictures[i] = Picture(chart);
    }
    // A year of history: the last year is all of it, and each shorter period draws its own.
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);
    EXPECT_EQ(pictures[2], pictures[3]);
    CoUninitialize();

    quellar.PostCommand(ID_EXIT);
    ASSERT_TRUE(quellar.AnswerBox("Exit?\n\nWARINING: The current timer(s) will be lost.\n\nContinue?", kQuestion, IDYES));
    DWORD code = 0;
    ASSERT_TRUE(quellar.WaitExit(10000, &code));
}
