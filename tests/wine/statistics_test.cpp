// The Statistics window through the real main window: opened from its menu, following the
// history, closing, and resizing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "FixedClock.h"
#include "Accessible.h"
#include "Harness.h"
#include "app/AppState.h"
#include "history/HistoryFile.h"
#include "history/HistoryList.h"
#include "res/resource.h"
#include "shell/Dpi.h"
#include "shell/LocalClock.h"
#include "stats/ChartSummary.h"
#include "stats/Statistics.h"
#include "stats/StatisticsCharts.h"
#include "stats/StatisticsWindow.h"

namespace {

// This exe links its own two charts: each notes what it was given and paints its area in one
// colour that tells the number of records, so that the test can find the picture on the screen.
struct Drawing {
    bool gap;        // the gap chart, else the day chart
    bool memoryDc;   // drawn off the screen
    SIZE bitmap;     // the size of the bitmap drawn into
    RECT area;
    size_t records;
    int32_t today;
    COLORREF background; // of the colours it was given
    ChartPeriod period;  // the gap chart's
};
std::vector<Drawing> g_drawings;

COLORREF ColourFor(size_t records) { return RGB(200, static_cast<BYTE>(records * 20), 40); }

void Draw(bool gap, HDC dc, const RECT& area, const HistoryRecords& records, const ChartColours& colours,
          int32_t today, ChartPeriod period = kAllHistory) {
    Drawing drawing = {gap,   GetObjectType(dc) == OBJ_MEMDC, {}, area, records.Count(), today, colours.background,
                       period};
    BITMAP bitmap = {};
    if (GetObjectA(GetCurrentObject(dc, OBJ_BITMAP), sizeof bitmap, &bitmap)) {
        drawing.bitmap = {bitmap.bmWidth, bitmap.bmHeight};
    }
    g_drawings.push_back(drawing);
    HBRUSH brush = CreateSolidBrush(ColourFor(records.Count()));
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

} // namespace

void DrawGapChart(HDC dc, const RECT& area, const HistoryRecords& records, ChartPeriod period, int32_t today, int,
                  const ChartColours& colours, ChartLabels*) {
    Draw(true, dc, area, records, colours, today, period);
}
void DrawDayChart(HDC dc, const RECT& area, const HistoryRecords& records, int32_t today, int,
                  const ChartColours& colours, ChartLabels*) {
    Draw(false, dc, area, records, colours, today);
}

namespace {

constexpr UINT kQuestion = MB_ICONWARNING | MB_YESNO;

std::vector<qt::ExpectedBox> ThreeYes(const std::string& subject) {
    return {{subject + "\n\nContinue?", kQuestion, IDYES},
            {subject + "\n\nAre you sure?", kQuestion, IDYES},
            {subject + "\n\nAre you really sure?", kQuestion, IDYES}};
}

RECT ClientRectOf(HWND window) {
    RECT r = {};
    GetClientRect(window, &r);
    return r;
}

// The controls' places in the window's client area, in template order.
std::vector<RECT> Places(HWND stats) {
    std::vector<RECT> places;
    for (HWND child = GetWindow(stats, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r = {};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, stats, reinterpret_cast<POINT*>(&r), 2);
        places.push_back(r);
    }
    return places;
}

BOOL CALLBACK CountStatisticsWindows(HWND window, LPARAM count) {
    *reinterpret_cast<int*>(count) += GetDlgItem(window, IDC_GAP_CHART) != nullptr;
    return TRUE;
}

// Counts the texts written into a control, through a subclass that passes every message on.
int g_textsSet = 0;
WNDPROC g_staticProc = nullptr;
LRESULT CALLBACK CountTexts(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT) {
        ++g_textsSet;
    }
    return CallWindowProcA(g_staticProc, control, message, wParam, lParam);
}

class StatisticsTest : public qt::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        g_drawings.clear();
        ShowWindow(window, SW_SHOWNORMAL); // as when its menu is used
    }
    HWND Open() {
        qt::Command(window, ID_STATISTICS);
        return g_app.statistics.window;
    }
    // Runs the paints that are due, as the message loop would.
    static void Paint(HWND stats) { RedrawWindow(stats, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }
    // What a screen reader reads for each chart (through oleacc, as it would) is the chart's
    // title and what it shows of the history now; the gap chart's heading names its unit.
    static void ExpectNamedForAScreenReader(HWND stats) {
        const StatisticsView& view = g_app.statistics;
        const GapSeries series(g_app.history, view.period, view.today, view.gapColumns);
        char summary[512];
        SummariseGapChart(g_app.history, series, view.period, view.today, summary, sizeof summary);
        EXPECT_EQ(qt::AccessibleName(GetDlgItem(stats, IDC_GAP_CHART)), summary);
        SummariseDayChart(g_app.history, view.today, summary, sizeof summary);
        EXPECT_EQ(qt::AccessibleName(GetDlgItem(stats, IDC_DAY_CHART)), summary);
        EXPECT_EQ(qt::ControlText(stats, IDC_GAP_TITLE), GapChartTitle(g_app.history, series));
    }
    std::string ExpectedFigures() const {
        char text[1024];
        FormatFigures(g_app.history, LocalDay(CurrentRecordTime()), atoi(qt::ControlText(window, IDC_INTERVAL).c_str()),
                      g_app.intervalCeiling, text, sizeof text);
        return text;
    }
    // Both charts were drawn since the last look, whole, off the screen into a bitmap of their
    // own size, from `records` records; and that picture is what the screen shows.
    static void ExpectChartsDrawn(HWND stats, size_t records) {
        for (int id : {IDC_GAP_CHART, IDC_DAY_CHART}) {
            SCOPED_TRACE(id == IDC_GAP_CHART ? "gap chart" : "day chart");
            HWND chart = GetDlgItem(stats, id);
            const RECT client = ClientRectOf(chart);
            const Drawing* last = nullptr;
            for (const Drawing& d : g_drawings) {
                if (d.gap == (id == IDC_GAP_CHART)) {
                    last = &d;
                }
            }
            ASSERT_NE(last, nullptr) << "not drawn";
            EXPECT_TRUE(last->memoryDc);
            EXPECT_EQ(last->bitmap.cx, client.right);
            EXPECT_EQ(last->bitmap.cy, client.bottom);
            EXPECT_TRUE(EqualRect(&last->area, &client));
            EXPECT_EQ(last->records, records);
            HDC dc = GetDC(chart);
            EXPECT_EQ(GetPixel(dc, client.right / 2, client.bottom / 2), ColourFor(records));
            EXPECT_EQ(GetPixel(dc, client.right - 1, client.bottom - 1), ColourFor(records));
            ReleaseDC(chart, dc);
        }
        g_drawings.clear();
    }
    std::string DataFile() const { return qt::DocumentsPath() + "\\[velloran]QuellarData\\Quellar.dta"; }
};

TEST(StatisticsTemplate, AsItsTableGivesIt) {
    qt::ResetAppState();
    RegisterChartClass(); // the template's chart areas are of Quellar's own class
    constexpr DWORD kStatic = SS_TYPEMASK | SS_NOPREFIX | WS_TABSTOP | WS_DISABLED;
    constexpr DWORD kChart = WS_TABSTOP | WS_DISABLED;
    constexpr DWORD kStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                             WS_MAXIMIZEBOX | WS_CLIPCHILDREN | DS_3DLOOK;
    constexpr DWORD kList = CBS_DROPDOWNLIST | CBS_SIMPLE | WS_TABSTOP | WS_DISABLED;
    const qt::DialogLayout statistics = {
        300, 294, kStyle | DS_MODALFRAME | DS_CENTER, kStyle,
        {
            {"Static", IDC_GAP_TITLE, {7, 7, 180, 8}, kStatic, SS_LEFT, "Gaps between cigarettes [minutes]"},
            {"Static", -1, {189, 7, 38, 8}, kStatic, SS_RIGHT, "&Period:"},
            {"ComboBox", IDC_GAP_PERIOD, {229, 5, 64, 70}, kList, CBS_DROPDOWNLIST | WS_TABSTOP, ""},
            {"QuellarChart", IDC_GAP_CHART, {7, 20, 286, 93}, kChart, WS_TABSTOP, "", true},
            {"Static", -1, {7, 119, 286, 8}, kStatic, SS_LEFT, "Cigarettes per day [last 30 days]"},
            {"QuellarChart", IDC_DAY_CHART, {7, 129, 286, 72}, kChart, WS_TABSTOP, "", true},
            {"Static", IDC_FIGURES, {7, 207, 229, 80}, kStatic, SS_LEFT | SS_NOPREFIX, ""},
            {"Button", IDOK, {243, 273, 50, 14}, BS_TYPEMASK | WS_TABSTOP | WS_DISABLED, BS_DEFPUSHBUTTON | WS_TABSTOP,
             "OK"},
        }};
    HWND dialog =
        CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_STATISTICS), nullptr, qt::PlainDialogProc, 0);
    qt::ExpectDialogLayout(dialog, statistics);
    DestroyWindow(dialog);
}

TEST_F(StatisticsTest, OpensFromTheMenuAsOneModelessWindowOverTheMainWindow) {
    HWND stats = Open();
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(IsWindowVisible(stats));
    EXPECT_EQ(GetWindow(stats, GW_OWNER), window);
    EXPECT_EQ(qt::Text(stats), "Quellar v1.27 - Statistics");
    EXPECT_EQ(qt::IconWidth(reinterpret_cast<HICON>(SendMessageA(stats, WM_GETICON, ICON_SMALL, 0))),
              GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(stats, WM_GETICON, ICON_BIG, 0)), g_app.appIcon);
    EXPECT_TRUE(IsWindowEnabled(window)) << "the main window must stay usable";
    EXPECT_EQ(qt::ControlText(stats, IDC_FIGURES), ExpectedFigures());
    Paint(stats);
    ExpectChartsDrawn(stats, 0);

    // The command again, with the main window in front or the window minimized, brings the
    // same window to the front; a maximized one stays maximized.
    SetActiveWindow(window);
    EXPECT_EQ(Open(), stats);
    EXPECT_EQ(GetActiveWindow(), stats);
    ShowWindow(stats, SW_MINIMIZE);
    EXPECT_EQ(Open(), stats);
    EXPECT_FALSE(IsIconic(stats));
    ShowWindow(stats, SW_MAXIMIZE);
    EXPECT_EQ(Open(), stats);
    EXPECT_TRUE(IsZoomed(stats));
    int open = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountStatisticsWindows, reinterpret_cast<LPARAM>(&open));
    EXPECT_EQ(open, 1);
}

// The figures follow each change of the history, and of the interval box, from which the
// forecast starts: a press changes both, a Bulk Smoke batch only the history.
TEST_F(StatisticsTest, FollowsEveryChangeOfTheHistoryAndTheIntervalOncePerChange) {
    HWND stats = Open();
    ASSERT_NE(stats, nullptr);
    HWND figures = GetDlgItem(stats, IDC_FIGURES);
    g_staticProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(figures, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountTexts)));
    Paint(stats);
    g_drawings.clear();

    struct Step {
        const char* name;
        std::function<void()> act;
        size_t records;
        int writes;   // of the figures
        bool history; // a change of the history, which the charts follow too
    };
    const Step steps[] = {
        {"an interval typed", [&] { qt::SetControlText(window, IDC_INTERVAL, "1"); }, 0, 1, false},
        {"the wait ends, the counter written into the box", [&] { qt::Tick(window, 2); }, 0, 1, false},
        {"Smoke!: the record, then the new interval", [&] { qt::Press(window, IDC_SMOKE); }, 1, 2, true},
        {"Cheat: the record, then the new interval", [&] { qt::Press(window, IDC_CHEAT); }, 2, 2, true},
        {"Bulk Smoke of three",
         [&] {
             qt::BoxScript boxes;
             boxes.OnDialog([](HWND bulk) {
                 qt::SetControlText(bulk, IDC_BULK_COUNT, "3");
                 qt::PostClick(bulk, IDOK);
             });
             qt::Command(window, ID_BULK_SMOKE);
         },
         5, 1, true},
        {"Clear History",
         [&] {
             qt::BoxScript boxes(ThreeYes("Clear History?"));
             qt::Command(window, ID_CLEAR_HISTORY);
         },
         0, 1, true},
        {"the load of four records",
         [&] {
             ASSERT_TRUE(qt::WriteFileBytes(DataFile(), "60\r\nS\r\n70\r\nC\r\n80\r\nB\r\n90\r\nS\r\n"));
             LoadHistory(window);
         },
         4, 1, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        g_textsSet = 0;
        step.act();
        ASSERT_EQ(g_app.history.Count(), step.records);
        EXPECT_EQ(g_textsSet, step.writes) << "the figures are written once per change, however many records it makes";
        EXPECT_EQ(qt::ControlText(stats, IDC_FIGURES), ExpectedFigures());
        ExpectNamedForAScreenReader(stats);
        Paint(stats);
        if (step.history) {
            ExpectChartsDrawn(stats, step.records);
        } else {
            EXPECT_TRUE(g_drawings.empty()) << "the interval's changes leave the charts as they were";
        }
    }
    SetWindowLongPtrA(figures, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_staticProc));

    // Closed, it costs nothing: a change of the history draws nothing, and nothing breaks.
    DestroyWindow(stats);
    AddHistoryEntry(window, EntryKind::Smoke, 5, false);
    ClearHistoryList(window);
    EXPECT_TRUE(g_drawings.empty());
}

TEST_F(StatisticsTest, RepaintsTheChartsInTheSystemsColoursWhenTheyChange) {
    HWND stats = Open();
    ASSERT_NE(stats, nullptr);
    Paint(stats);
    const auto drawnOnBlack = [] {
        int charts = 0;
        for (const Drawing& d : g_drawings) {
            charts += d.background == RGB(0, 0, 0);
        }
        return charts;
    };
    // A black window colour, as a dark scheme sets it.
    const int elements[] = {COLOR_WINDOW, COLOR_WINDOWTEXT};
    const COLORREF before[] = {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)};
    const COLORREF black[] = {RGB(0, 0, 0), RGB(255, 255, 255)};
    ASSERT_TRUE(SetSysColors(2, elements, black));
    g_drawings.clear();
    Paint(stats);
    EXPECT_EQ(drawnOnBlack(), 0) << "nothing repainted before the system says so";
    // The system's word that colours or high contrast changed: both charts repaint in the
    // colours of now.
    for (UINT message : {UINT{WM_SYSCOLORCHANGE}, UINT{WM_SETTINGCHANGE}}) {
        g_drawings.clear();
        SendMessageA(stats, message, message == WM_SETTINGCHANGE ? SPI_SETHIGHCONTRAST : 0, 0);
        Paint(stats);
        EXPECT_EQ(drawnOnBlack(), 2) << message;
    }
    ASSERT_TRUE(SetSysColors(2, elements, before));
}

// Left open over midnight, the window moves on to the new day at the next minute, and not
// before: the minutes within a day change nothing.
TEST_F(StatisticsTest, MovesOnToTheNextDayAtTheFirstMinuteAfterMidnight) {
    AddHistoryEntry(window, EntryKind::Smoke, 42, false, qt::kFixedTime);
    HWND stats = Open();
    ASSERT_NE(stats, nullptr);
    Paint(stats);
    g_drawings.clear();

    const int32_t day = LocalDay(qt::kFixedTime);
    const int32_t lastMinute = (day + 1) * 1440 - 1 - qt::kFixedTime.localMinutes;
    {
        qt::ClockAt later({qt::kFixedTime.localMinutes + lastMinute, qt::kFixedTime.offsetMinutes});
        qt::Tick(window);
        Paint(stats);
        EXPECT_TRUE(g_drawings.empty()) << "redrawn within the same day";
    }
    {
        qt::ClockAt nextDay({qt::kFixedTime.localMinutes + lastMinute + 1, qt::kFixedTime.offsetMinutes});
        qt::Tick(window);
        Paint(stats);
        ASSERT_FALSE(g_drawings.empty()) << "not redrawn after midnight";
        EXPECT_EQ(g_drawings.back().today, day + 1);
        EXPECT_EQ(qt::ControlText(stats, IDC_FIGURES), ExpectedFigures());
    }
}

// The period list: reached by Tab and by the access key of the label right before it (which
// names it for a screen reader), changed by the arrow keys; the gap chart follows at once, and
// the period stays chosen while the program runs.
TEST_F(StatisticsTest, ThePeriodIsChosenFromTheKeyboardAndKeptWhileTheProgramRuns) {
    HWND stats = Open();
    ASSERT_NE(stats, nullptr);
    HWND list = GetDlgItem(stats, IDC_GAP_PERIOD);
    HWND ok = GetDlgItem(stats, IDOK);
    std::vector<std::string> items;
    for (LRESULT i = 0; i < SendMessageA(list, CB_GETCOUNT, 0, 0); ++i) {
        char text[64] = {};
        SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    EXPECT_EQ(items, (std::vector<std::string>{"Last 30 days", "Last 90 days", "Last year", "All"}));
    EXPECT_EQ(qt::Text(list), "All") << "the whole history at first";
    EXPECT_EQ(qt::Text(GetWindow(list, GW_HWNDPREV)), "&Period:");
    EXPECT_EQ(GetNextDlgTabItem(stats, ok, FALSE), list);
    // After the list each chart, where a screen reader reads what it shows, and then OK.
    HWND gaps = GetDlgItem(stats, IDC_GAP_CHART);
    HWND days = GetDlgItem(stats, IDC_DAY_CHART);
    EXPECT_EQ(GetNextDlgTabItem(stats, list, FALSE), gaps);
    EXPECT_EQ(GetNextDlgTabItem(stats, gaps, FALSE), days);
    EXPECT_EQ(GetNextDlgTabItem(stats, days, FALSE), ok);

    // Keys as the message loop hands them to the window: the dialog manager's, else the
    // control's own.
    auto key = [](HWND to, UINT message, WPARAM code, LPARAM flags) {
        MSG msg = {to, message, code, flags, 0, {}};
        if (!IsStatisticsMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    };
    SetFocus(ok);
    key(ok, WM_SYSCHAR, 'p', 1 << 29); // Alt+P
    EXPECT_EQ(GetFocus(), list);
    Paint(stats);
    g_drawings.clear();
    const struct {
        WORD key;
        ChartPeriod period;
    } presses[] = {{VK_UP, kLastYear}, {VK_UP, kLast90Days}, {VK_HOME, kLast30Days}, {VK_DOWN, kLast90Days},
                   {VK_END, kAllHistory}, {VK_UP, kLastYear}};
    for (const auto& press : presses) {
        SCOPED_TRACE(PeriodName(press.period));
        key(list, WM_KEYDOWN, press.key, 1);
        EXPECT_EQ(g_app.statistics.period, press.period);
        EXPECT_EQ(qt::Text(list), PeriodName(press.period));
        ExpectNamedForAScreenReader(stats); // the gap chart's words name the period too
        Paint(stats);
        ASSERT_EQ(g_drawings.size(), 1u) << "the gap chart alone is drawn again";
        EXPECT_TRUE(g_drawings[0].gap);
        EXPECT_EQ(g_drawings[0].period, press.period);
        g_drawings.clear();
    }

    DestroyWindow(stats);
    stats = Open();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(qt::ControlText(stats, IDC_GAP_PERIOD), "Last year");
    Paint(stats);
    ASSERT_FALSE(g_drawings.empty());
    EXPECT_EQ(g_drawings[0].period, kLastYear);
    g_app.statistics.period = kAllHistory;
}

TEST_F(StatisticsTest, ClosesByItsButtonsAndKeysAndWithTheMainWindow) {
    auto keyTo = [](HWND target, WORD key) {
        MSG msg = {target, WM_KEYDOWN, key, 1, 0, {}};
        return IsStatisticsMessage(&msg);
    };
    struct Way {
        const char* name;
        std::function<void(HWND)> close;
    };
    const Way ways[] = {
        {"OK", [](HWND stats) { qt::PostClick(stats, IDOK); }},
        {"the caption's close button", [](HWND stats) { PostMessageA(stats, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        // The message loop hands the window's keys to the dialog manager.
        {"Escape", [&](HWND stats) { EXPECT_TRUE(keyTo(GetDlgItem(stats, IDOK), VK_ESCAPE)); }},
        {"Enter", [&](HWND stats) { EXPECT_TRUE(keyTo(GetDlgItem(stats, IDOK), VK_RETURN)); }},
        {"closing the main window", [&](HWND) { SendMessageA(window, WM_CLOSE, 0, 0); }},
        {"destroying the main window", [&](HWND) { DestroyWindow(window); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ShowWindow(window, SW_SHOWNORMAL);
        HWND stats = Open();
        ASSERT_NE(stats, nullptr);
        way.close(stats);
        qt::PumpUntil([&] { return !IsWindow(stats); }, 2000);
        EXPECT_FALSE(IsWindow(stats));
        EXPECT_EQ(g_app.statistics.window, nullptr);
        // A key for another window, or with the window closed, is left to the loop.
        EXPECT_FALSE(keyTo(window, VK_ESCAPE));
    }
}

TEST_F(StatisticsTest, ResizesDownToItsSmallestSizeAndUpWithTheChartsFollowing) {
    HWND stats = Open();
    ASSERT_NE(stats, nullptr);
    // What the template gives: the distances of the controls from the bottom right corner.
    const RECT templateClient = ClientRectOf(stats);
    const std::vector<RECT> templatePlaces = Places(stats);
    // In template order: the gap chart's heading, the period's label and list, the gap chart, the
    // day chart's heading, the day chart, the figures and OK.
    enum { kGapHeading, kPeriodLabel, kPeriodList, kGapChart, kDayHeading, kDayChart, kFigures, kOk, kControls };
    ASSERT_EQ(templatePlaces.size(), size_t{kControls});
    auto fromRight = [](const RECT& client, const RECT& r) { return client.right - r.right; };
    auto fromBottom = [](const RECT& client, const RECT& r) { return client.bottom - r.bottom; };
    const RECT& templateOk = templatePlaces[kOk];

    // The controls keep their distances from the edges and from each other, the figures and
    // OK keep their size, and the two charts share the rest.
    auto expectSound = [&](const char* when) {
        SCOPED_TRACE(when);
        const RECT client = ClientRectOf(stats);
        const std::vector<RECT> p = Places(stats);
        ASSERT_EQ(p.size(), size_t{kControls});
        const int column[] = {kGapHeading, kGapChart, kDayHeading, kDayChart, kFigures};
        for (int i : column) {
            EXPECT_EQ(p[i].left, templatePlaces[i].left) << "control " << i + 1;
            EXPECT_EQ(fromRight(client, p[i]), fromRight(templateClient, templatePlaces[i])) << "control " << i + 1;
        }
        for (int i = 0; i + 1 < 5; ++i) {
            const int above = column[i];
            const int below = column[i + 1];
            EXPECT_EQ(p[below].top - p[above].bottom, templatePlaces[below].top - templatePlaces[above].bottom)
                << "between controls " << above + 1 << " and " << below + 1;
        }
        // The period's label and list keep to the right end of the gap chart's heading.
        for (int i : {kPeriodLabel, kPeriodList}) {
            EXPECT_EQ(p[i].right - p[i].left, templatePlaces[i].right - templatePlaces[i].left) << "control " << i + 1;
            EXPECT_EQ(fromRight(client, p[i]), fromRight(templateClient, templatePlaces[i])) << "control " << i + 1;
            EXPECT_EQ(p[i].top, templatePlaces[i].top) << "control " << i + 1;
        }
        EXPECT_LE(p[kGapHeading].right, p[kPeriodLabel].left);
        EXPECT_GT(p[kGapChart].bottom - p[kGapChart].top, 0) << "gap chart";
        EXPECT_GT(p[kDayChart].bottom - p[kDayChart].top, 0) << "day chart";
        EXPECT_EQ(p[kFigures].bottom - p[kFigures].top, templatePlaces[kFigures].bottom - templatePlaces[kFigures].top)
            << "figures";
        EXPECT_EQ(fromBottom(client, p[kFigures]), fromBottom(templateClient, templatePlaces[kFigures])) << "figures";
        EXPECT_EQ(fromRight(client, p[kOk]), fromRight(templateClient, templateOk)) << "OK";
        EXPECT_EQ(fromBottom(client, p[kOk]), fromBottom(templateClient, templateOk)) << "OK";
        EXPECT_LE(p[kFigures].right, p[kOk].left) << "the figures run into OK";
        Paint(stats);
        ExpectChartsDrawn(stats, 0);
    };

    // Asked for a speck, it stops at its minimum, which is still smaller than the template.
    SetWindowPos(stats, nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    MINMAXINFO limits = {};
    SendMessageA(stats, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    RECT frame = {};
    GetWindowRect(stats, &frame);
    EXPECT_EQ(frame.right - frame.left, limits.ptMinTrackSize.x);
    EXPECT_EQ(frame.bottom - frame.top, limits.ptMinTrackSize.y);
    EXPECT_LT(ClientRectOf(stats).bottom, templateClient.bottom);
    EXPECT_LT(ClientRectOf(stats).right, templateClient.right);
    expectSound("at the smallest size");

    // Larger than the template, and still on the screen, where its pixels can be read.
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    SetWindowPos(stats, nullptr, work.left, work.top, (work.right - work.left) * 9 / 10,
                 (work.bottom - work.top) * 9 / 10, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_GT(ClientRectOf(stats).bottom, templateClient.bottom);
    expectSound("enlarged");
    const std::vector<RECT> large = Places(stats);
    // The gap chart takes the larger share of the height.
    EXPECT_GT(large[kGapChart].bottom - large[kGapChart].top, large[kDayChart].bottom - large[kDayChart].top);

    ShowWindow(stats, SW_MAXIMIZE);
    expectSound("maximized");
    ShowWindow(stats, SW_RESTORE);
    ShowWindow(stats, SW_MINIMIZE);
    ShowWindow(stats, SW_RESTORE);
    const std::vector<RECT> restored = Places(stats);
    for (size_t i = 0; i < large.size(); ++i) {
        EXPECT_TRUE(EqualRect(&restored[i], &large[i])) << "control " << i + 1 << " after minimize and restore";
    }

    // Below any size the system allows (sizes that only a stray message could bring): the
    // controls shrink to nothing and the window still paints.
    for (LPARAM size : {MAKELPARAM(0, 0), MAKELPARAM(5, 3), MAKELPARAM(40, 400), MAKELPARAM(400, 40)}) {
        SendMessageA(stats, WM_SIZE, SIZE_RESTORED, size);
        for (const RECT& r : Places(stats)) {
            EXPECT_GE(r.right, r.left);
            EXPECT_GE(r.bottom, r.top);
        }
        Paint(stats);
    }
    EXPECT_TRUE(IsWindow(stats));
}

// Each resize leaves the whole window to be painted afresh: nothing of a control's old place
// (half of OK, a line beside a heading) stays on the screen until something else redraws it.
TEST_F(StatisticsTest, EveryResizeAndMaximizeRepaintsTheWholeWindow) {
    HWND stats = Open();
    ASSERT_NE(stats, nullptr);
    RECT work = MonitorWorkArea(stats);
    const struct {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"larger", [&] { SetWindowPos(stats, nullptr, work.left, work.top, 700, 600, SWP_NOZORDER | SWP_NOACTIVATE); }},
        {"narrower", [&] { SetWindowPos(stats, nullptr, 0, 0, 520, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); }},
        {"lower", [&] { SetWindowPos(stats, nullptr, 0, 0, 520, 480, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); }},
        {"maximized", [&] { ShowWindow(stats, SW_MAXIMIZE); }},
        {"restored", [&] { ShowWindow(stats, SW_RESTORE); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        Paint(stats); // everything painted: nothing is left to paint
        RECT pending = {};
        ASSERT_FALSE(GetUpdateRect(stats, &pending, FALSE));
        step.act();
        const RECT client = ClientRectOf(stats);
        EXPECT_TRUE(GetUpdateRect(stats, &pending, FALSE));
        EXPECT_TRUE(EqualRect(&pending, &client)) << pending.left << "," << pending.top << "," << pending.right << ","
                                                  << pending.bottom;
        for (HWND child = GetWindow(stats, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            const RECT whole = ClientRectOf(child);
            RECT part = {};
            GetUpdateRect(child, &part, FALSE);
            EXPECT_TRUE(EqualRect(&part, &whole)) << "control " << GetDlgCtrlID(child);
        }
    }
}

// Also run at 144 DPI on the 1024 x 768 screen (wine.statistics_144dpi), where the template
// alone would make the window taller than the screen.
TEST_F(StatisticsTest, OpensInsideTheWorkAreaWithTheFiguresWholeAtTheScreensDpi) {
    if (const char* asked = getenv("QUELLAR_TEST_DPI")) {
        ASSERT_EQ(WindowDpi(window), atoi(asked)) << "the run's DPI did not take";
    }
    // The main window sits low on the screen, so that centring over it pushes the window down.
    const RECT work = MonitorWorkArea(window);
    SetWindowPos(window, nullptr, work.left + 20, work.bottom - 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    HWND stats = Open();
    ASSERT_NE(stats, nullptr);
    RECT frame = {};
    GetWindowRect(stats, &frame);
    EXPECT_GE(frame.left, work.left);
    EXPECT_GE(frame.top, work.top);
    EXPECT_LE(frame.right, work.right);
    EXPECT_LE(frame.bottom, work.bottom);
    const RECT client = ClientRectOf(stats);
    const std::vector<RECT> p = Places(stats);
    ASSERT_EQ(p.size(), 8u);
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_TRUE(p[i].left >= 0 && p[i].top >= 0 && p[i].right <= client.right && p[i].bottom <= client.bottom)
            << "control " << i + 1 << " inside the window";
    }
    // The charts give up their height before the figures do.
    RECT figures = {0, 0, 229, 80};
    MapDialogRect(stats, &figures);
    EXPECT_EQ(p[6].bottom - p[6].top, figures.bottom) << "the figures keep their height";
    EXPECT_GT(p[3].bottom - p[3].top, 0) << "gap chart";
    EXPECT_GT(p[5].bottom - p[5].top, 0) << "day chart";
    if (getenv("QUELLAR_TEST_DPI")) {
        RECT natural = {0, 0, 300, 294};
        MapDialogRect(stats, &natural);
        AdjustWindowRectEx(&natural, static_cast<DWORD>(GetWindowLongA(stats, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongA(stats, GWL_EXSTYLE)));
        EXPECT_GT(natural.bottom - natural.top, work.bottom - work.top) << "the template alone would not fit";
        EXPECT_EQ(frame.bottom - frame.top, work.bottom - work.top) << "so it takes the work area's height";
    }
}

// Moved to a monitor of one and a half times the DPI, and back: the layout grows with it and
// returns to where it was.
TEST_F(StatisticsTest, FollowsAMoveToAMonitorOfAnotherDpi) {
    HWND stats = Open();
    ASSERT_NE(stats, nullptr);
    const int dpi = WindowDpi(stats);
    const std::vector<RECT> before = Places(stats);
    RECT frame = {};
    GetWindowRect(stats, &frame);
    const RECT work = MonitorWorkArea(stats);
    // The same place and size, so that only the scale differs.
    SendMessageA(stats, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi * 3 / 2, dpi * 3 / 2), reinterpret_cast<LPARAM>(&frame));
    const std::vector<RECT> grown = Places(stats);
    ASSERT_EQ(grown.size(), before.size());
    EXPECT_NEAR(grown[3].left, before[3].left * 3 / 2, 1) << "the margin grows with the scale";
    EXPECT_NEAR(grown[0].top, before[0].top * 3 / 2, 1);
    const RECT client = ClientRectOf(stats);
    EXPECT_LE(grown[7].right, client.right) << "OK stays inside";
    EXPECT_NEAR(grown[7].bottom - grown[7].top, (before[7].bottom - before[7].top) * 3 / 2, 1) << "OK grows";
    RECT now = {};
    GetWindowRect(stats, &now);
    EXPECT_GE(now.left, work.left);
    EXPECT_LE(now.bottom, work.bottom);

    SendMessageA(stats, 0x02E0, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&frame));
    const std::vector<RECT> back = Places(stats);
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_NEAR(back[i].left, before[i].left, 1) << i;
        EXPECT_NEAR(back[i].top, before[i].top, 1) << i;
        EXPECT_NEAR(back[i].right, before[i].right, 1) << i;
        EXPECT_NEAR(back[i].bottom, before[i].bottom, 1) << i;
    }
}

} // namespace
