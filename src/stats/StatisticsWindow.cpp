// The Statistics window: the history's two charts and its figures, in a modeless window owned
// by the main window, kept up to date while it is open.
#include "stats/StatisticsWindow.h"

#include <cstring>

#include "common/NumberText.h"
#include "common/Product.h"
#include "common/RecordTime.h"
#include "history/HistoryState.h"
#include "res/resource.h"
#include "shell/Dpi.h"
#include "shell/Dress.h"
#include "shell/LocalClock.h"
#include "shell/ResizeLayout.h"
#include "shell/ShellState.h"
#include "stats/ChartScheme.h"
#include "stats/ChartSummary.h"
#include "stats/Statistics.h"
#include "stats/StatisticsCharts.h"
#include "stats/StatisticsState.h"

namespace {

constexpr char kChartClass[] = "QuellarChart";

// The smallest client area, in dialog units, that still shows both charts at a readable
// height, and the figures beside OK.
constexpr int kMinimumWidthUnits = 240;
constexpr int kMinimumHeightUnits = 204;
// The period list's height when it is open, in dialog units: room for its four periods.
constexpr int kPeriodListUnits = 70;

// How each control follows the window's size, in template order: all but OK and the period
// list stretch across; the gap chart takes four sevenths of the height gained and the day
// chart the other three, the period list keeps to the right of the gap chart's heading, and
// the figures and OK keep to the bottom.
constexpr EdgeShares kFollow[kStatisticsControls] = {
    {0, 0, 100, 0},       // the gap chart's heading
    {100, 0, 100, 0},     // the period list's label
    {100, 0, 100, 0},     // the period list
    {0, 0, 100, 57},      // the gap chart
    {0, 57, 100, 57},     // the day chart's heading
    {0, 57, 100, 100},    // the day chart
    {0, 100, 100, 100},   // the figures
    {100, 100, 100, 100}, // OK
};

Box ToBox(const RECT& r) { return Box{r.left, r.top, r.right, r.bottom}; }

// What a screen reader reads for each chart: its window text, the chart's title and what it
// shows; and the gap chart's heading, which names the unit of its scale. The gap chart shows
// records, days or weeks as its last drawing's width allowed.
// A text is written only when it changed: a screen reader announces every new name of the
// control that has the focus.
void SetTextIfNew(HWND window, int id, const char* text) {
    HWND control = GetDlgItem(window, id);
    char now[512] = {};
    GetWindowTextA(control, now, sizeof now);
    if (std::strcmp(now, text) != 0) {
        SetWindowTextA(control, text);
    }
}

void DescribeCharts(HWND window) {
    const StatisticsView& view = g_statistics.statistics;
    const HistoryRecords& records = g_history.history;
    const GapSeries series(records, view.period, view.today, view.gapColumns);
    char summary[512];
    const char* title = SummariseGapChart(records, series, view.period, view.today, summary, sizeof summary);
    SetTextIfNew(window, IDC_GAP_TITLE, title);
    SetTextIfNew(window, IDC_GAP_CHART, summary);
    SummariseDayChart(records, view.today, summary, sizeof summary);
    SetTextIfNew(window, IDC_DAY_CHART, summary);
}

// Both charts are drawn afresh at their next paint, so that a burst of changes costs one drawing.
void InvalidateCharts(HWND window) {
    InvalidateRect(GetDlgItem(window, IDC_GAP_CHART), nullptr, FALSE);
    InvalidateRect(GetDlgItem(window, IDC_DAY_CHART), nullptr, FALSE);
}

void DrawChart(HWND chart, HDC dc, const RECT& area) {
    const int dpi = WindowDpi(chart);
    const ChartColours colours = SystemChartColours();
    StatisticsView& view = g_statistics.statistics;
    if (GetDlgCtrlID(chart) == IDC_GAP_CHART) {
        ChartLabels drawn;
        DrawGapChart(dc, area, g_history.history, view.period, view.today, dpi, colours, &drawn);
        // A new width may show days where records were shown, or the other way round.
        if (drawn.columns != view.gapColumns) {
            view.gapColumns = drawn.columns;
            DescribeCharts(GetParent(chart));
        }
    } else {
        DrawDayChart(dc, area, g_history.history, view.today, dpi, colours);
    }
}

// The chart is drawn whole into a bitmap of its size and copied to the screen in one step, so
// that the screen never shows it half drawn. Without the memory for the bitmap it is drawn
// straight to the screen instead.
void PaintChart(HWND chart) {
    PAINTSTRUCT paint;
    HDC screen = BeginPaint(chart, &paint);
    RECT area;
    GetClientRect(chart, &area);
    if (area.right > 0 && area.bottom > 0) {
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = memory ? CreateCompatibleBitmap(screen, area.right, area.bottom) : nullptr;
        if (bitmap) {
            const HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
            // Text on the charts in the window's own font, unless the chart picks another.
            const HGDIOBJ oldFont = SelectObject(memory, reinterpret_cast<HFONT>(
                                                             SendMessageA(GetParent(chart), WM_GETFONT, 0, 0)));
            DrawChart(chart, memory, area);
            // The focus rectangle, unless the window hides focus until a key is used.
            if (GetFocus() == chart && !(SendMessageA(chart, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
                const RECT inside = {2, 2, area.right - 2, area.bottom - 2};
                DrawFocusRect(memory, &inside);
            }
            BitBlt(screen, 0, 0, area.right, area.bottom, memory, 0, 0, SRCCOPY);
            SelectObject(memory, oldFont);
            SelectObject(memory, oldBitmap);
            DeleteObject(bitmap);
        } else {
            DrawChart(chart, screen, area);
        }
        if (memory) {
            DeleteDC(memory);
        }
    }
    EndPaint(chart, &paint);
}

LRESULT CALLBACK ChartProc(HWND chart, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // the paint covers every pixel; erasing first would only make it flicker
    case WM_PAINT:
        PaintChart(chart);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(chart, nullptr, FALSE); // the focus rectangle comes or goes
        return 0;
    default:
        return DefWindowProcA(chart, message, wParam, lParam);
    }
}

// The places that the template gave the controls, from which every later size is worked out
// (rather than from the last size, so that rounding never adds up). The system may already
// have cut a window larger than the screen down to it, so the client area that the controls
// were placed in is the template's own size, read from the template (which the window was
// just made from, so it is there).
void RememberLayout(HWND window) {
    StatisticsView& view = g_statistics.statistics;
    view.dpi = WindowDpi(window);
    HRSRC found = FindResourceA(g_shell.instance, MAKEINTRESOURCEA(IDD_STATISTICS), reinterpret_cast<LPCSTR>(RT_DIALOG));
    const auto* dialog = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(g_shell.instance, found)));
    view.client = RECT{0, 0, dialog->cx, dialog->cy};
    MapDialogRect(window, &view.client);
    int n = 0;
    for (HWND child = GetWindow(window, GW_CHILD); child && n < kStatisticsControls;
         child = GetWindow(child, GW_HWNDNEXT), ++n) {
        GetWindowRect(child, &view.controls[n]);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&view.controls[n]), 2);
    }
}

void FollowSize(HWND window, int width, int height) {
    const StatisticsView& view = g_statistics.statistics;
    const int32_t dx = width - view.client.right;
    const int32_t dy = height - view.client.bottom;
    int n = 0;
    for (HWND child = GetWindow(window, GW_CHILD); child && n < kStatisticsControls;
         child = GetWindow(child, GW_HWNDNEXT), ++n) {
        const Box box = FollowResize(ToBox(view.controls[n]), dx, dy, kFollow[n]);
        int tall = box.bottom - box.top;
        if (GetDlgCtrlID(child) == IDC_GAP_PERIOD) {
            // A list's height is that of the list opened: its closed height comes from its font.
            RECT opened = {0, 0, 0, kPeriodListUnits};
            MapDialogRect(window, &opened);
            tall = opened.bottom;
        }
        SetWindowPos(child, nullptr, box.left, box.top, box.right - box.left, tall, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Everything is painted afresh: a control that moved leaves its old place to the window's
    // background, and the headings and the figures wrap anew at their new width.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The remembered layout at another DPI: the template's places grow or shrink with it, so that
// the window keeps its look on a monitor of another scale.
void ScaleLayout(int dpi) {
    StatisticsView& view = g_statistics.statistics;
    const int from = view.dpi;
    auto scale = [dpi, from](RECT& r) {
        r = RECT{MulDiv(r.left, dpi, from), MulDiv(r.top, dpi, from), MulDiv(r.right, dpi, from),
                 MulDiv(r.bottom, dpi, from)};
    };
    scale(view.client);
    for (RECT& control : view.controls) {
        scale(control);
    }
    view.dpi = dpi;
}

// Moves and sizes the window to `frame`, in screen coordinates.
void PlaceWindow(HWND window, const Box& frame) {
    SetWindowPos(window, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// A window that opened larger than its monitor's work area (a high DPI on a small screen)
// shrinks to it, and every window is moved inside it; the charts give up the height, the
// figures and OK keep theirs. Then the controls take their places for the size that it has,
// also when that did not change (the system may have cut the window down already, or a new
// DPI kept its size).
void FitWorkAreaAndLayOut(HWND window) {
    const RECT area = MonitorWorkArea(window);
    RECT frame;
    GetWindowRect(window, &frame);
    const Box fitted = FitInside(ToBox(frame), ToBox(area));
    if (fitted.left != frame.left || fitted.top != frame.top || fitted.right != frame.right ||
        fitted.bottom != frame.bottom) {
        PlaceWindow(window, fitted);
    }
    RECT client;
    GetClientRect(window, &client);
    FollowSize(window, client.right, client.bottom);
}

// The periods in the list, the one kept since the window was last open chosen.
void FillPeriods(HWND window) {
    HWND list = GetDlgItem(window, IDC_GAP_PERIOD);
    for (int period = 0; period < kChartPeriods; ++period) {
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(PeriodName(static_cast<ChartPeriod>(period))));
    }
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(g_statistics.statistics.period), 0);
}

// Another period chosen (by the mouse, or by the arrow keys in the closed list): the gap chart
// shows it at once.
void FollowPeriod(HWND window) {
    const LRESULT chosen = SendMessageA(GetDlgItem(window, IDC_GAP_PERIOD), CB_GETCURSEL, 0, 0);
    if (chosen >= 0 && chosen < kChartPeriods && chosen != g_statistics.statistics.period) {
        g_statistics.statistics.period = static_cast<ChartPeriod>(chosen);
        DescribeCharts(window);
        InvalidateRect(GetDlgItem(window, IDC_GAP_CHART), nullptr, FALSE);
    }
}

void LimitSize(HWND window, MINMAXINFO* limits) {
    // Field by field: GCC copies a braced list of constants from writable data, whose section
    // would then hold these 16 bytes alone.
    RECT minimum = {};
    minimum.right = kMinimumWidthUnits;
    minimum.bottom = kMinimumHeightUnits;
    MapDialogRect(window, &minimum);
    AdjustWindowRectEx(&minimum, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
    // Never more than the work area, so that the window always fits its monitor.
    const RECT area = MonitorWorkArea(window);
    const LONG width = minimum.right - minimum.left;
    const LONG height = minimum.bottom - minimum.top;
    limits->ptMinTrackSize.x = width < area.right - area.left ? width : area.right - area.left;
    limits->ptMinTrackSize.y = height < area.bottom - area.top ? height : area.bottom - area.top;
}

// Returns FALSE for every message, as every dialog procedure of Quellar does. The window is
// destroyed, not hidden, when it closes: it is cheap to build again, and a closed window then
// costs nothing when the history changes.
INT_PTR CALLBACK StatisticsDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        g_statistics.statistics.window = window;
        DressDialog(window, "Statistics", true);
        FillPeriods(window);
        KeepDialogLayoutOnDpiChange(window);
        RememberLayout(window);
        FitWorkAreaAndLayOut(window);
        RefreshStatisticsWindow();
        break;
    case kDpiChangedMessage:
        // Moved to a monitor of another scale: the layout grows or shrinks with it, and the
        // window takes the place that Windows suggests for it there.
        if (window == g_statistics.statistics.window && LOWORD(wParam) > 0 && lParam != 0) {
            ScaleLayout(LOWORD(wParam));
            FollowCaptionIconDpi(window, LOWORD(wParam));
            PlaceWindow(window, ToBox(*reinterpret_cast<const RECT*>(lParam)));
            FitWorkAreaAndLayOut(window);
        }
        break;
    case WM_GETMINMAXINFO:
        // Also sent while the window is being made, before its font (and so its dialog
        // units) exist; the system's own limits stand until then.
        if (window == g_statistics.statistics.window) {
            LimitSize(window, reinterpret_cast<MINMAXINFO*>(lParam));
        }
        break;
    case WM_SIZE:
        if (window == g_statistics.statistics.window && wParam != SIZE_MINIMIZED) {
            FollowSize(window, LOWORD(lParam), HIWORD(lParam));
        }
        break;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
        // The colours, or high contrast, changed: the charts take the new ones as they paint.
        InvalidateCharts(window);
        break;
    case WM_COMMAND:
        // OK, Enter and Escape; the caption's close button arrives as IDCANCEL too.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            DestroyWindow(window);
        } else if (LOWORD(wParam) == IDC_GAP_PERIOD && HIWORD(wParam) == CBN_SELCHANGE) {
            FollowPeriod(window);
        }
        break;
    case WM_DESTROY:
        if (window == g_statistics.statistics.window) {
            g_statistics.statistics.window = nullptr;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace

void RegisterChartClass() {
    WNDCLASSA chart = {};
    chart.style = CS_HREDRAW | CS_VREDRAW; // a chart scales to its area: any new size redraws it whole
    chart.lpfnWndProc = ChartProc;
    chart.hInstance = g_shell.instance;
    chart.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    chart.lpszClassName = kChartClass;
    RegisterClassA(&chart); // refused when it is registered already, which is as good
}

void ShowStatisticsWindow(HWND owner) {
    HWND open = g_statistics.statistics.window;
    if (open) {
        if (GetWindowLongA(open, GWL_STYLE) & WS_MINIMIZE) { // a minimized window is restored
            ShowWindow(open, SW_RESTORE);
        }
        SetForegroundWindow(open);
        return;
    }
    RegisterChartClass();
    CreateDialogParamA(g_shell.instance, MAKEINTRESOURCEA(IDD_STATISTICS), owner, StatisticsDialogProc, 0);
}

void CloseStatisticsWindow() {
    if (g_statistics.statistics.window) {
        DestroyWindow(g_statistics.statistics.window);
    }
}

void RefreshStatisticsWindow() {
    HWND window = g_statistics.statistics.window;
    if (!window) {
        return;
    }
    g_statistics.statistics.today = LocalDay(CurrentRecordTime());
    RefreshStatisticsFigures();
    DescribeCharts(window);
    InvalidateCharts(window);
}

void RefreshStatisticsFigures() {
    HWND window = g_statistics.statistics.window;
    if (!window) {
        return;
    }
    // The forecast starts from the interval in the main window's box, as the rules read it.
    char interval[kNumberBufferSize] = {};
    GetWindowTextA(GetDlgItem(GetWindow(window, GW_OWNER), IDC_INTERVAL), interval, kNumberBufferSize);
    char figures[1024];
    FormatFigures(g_history.history, g_statistics.statistics.today, ReadNumberText(interval),
                  g_history.intervalCeiling, figures, sizeof figures);
    SetWindowTextA(GetDlgItem(window, IDC_FIGURES), figures);
}

void FollowStatisticsDay() {
    if (g_statistics.statistics.window && LocalDay(CurrentRecordTime()) != g_statistics.statistics.today) {
        RefreshStatisticsWindow();
    }
}

bool IsStatisticsMessage(MSG* msg) {
    return g_statistics.statistics.window && IsDialogMessageA(g_statistics.statistics.window, msg);
}
