// The Statistics window's two charts, drawn with GDI into any device context.
#pragma once

#include <windows.h>
#include <cstdint>

#include "common/HistoryRecords.h"
#include "stats/ChartGeometry.h"
#include "stats/TypicalGaps.h"

// Each paints the whole of `area`, its background included, so that it can draw into a memory
// bitmap that is then copied to the screen in one step. Where the records hold nothing to
// show, it says so in words instead of drawing empty axes. Every size (the font, lines, marks,
// margins and the legend) is that of `dpi`, the DPI of the window that shows the chart; the
// labels take the face of the font selected into `dc`, or of the GUI font when that is still
// the system font. A label that does not fit whole is left out rather than cut.

// Where the labels went: the box of each text that a chart wrote, for a caller that checks
// that none is cut or overlaps another.
struct ChartLabels {
    static constexpr int kMost = 32;
    RECT boxes[kMost];
    int count = 0;
};

// The gaps of `period` up to `today` (a LocalDay) with their moving average: record by record
// while they fit the plot, else the typical gap of each day or week (GapSeries).
void DrawGapChart(HDC dc, const RECT& area, const HistoryRecords& records, ChartPeriod period, int32_t today, int dpi,
                  ChartLabels* labels = nullptr);

// Cigarettes per day over the last 30 calendar days up to `today` (a LocalDay).
void DrawDayChart(HDC dc, const RECT& area, const HistoryRecords& records, int32_t today, int dpi,
                  ChartLabels* labels = nullptr);

// Where the two charts put their marks in `area` at `dpi`. The gap chart's points are records
// from the first of the period, or days or weeks from the first of the series, as `mode` says.
GapGeometry GapChartGeometry(HDC dc, const RECT& area, const HistoryRecords& records, ChartPeriod period,
                             int32_t today, int dpi, GapChartMode* mode = nullptr);
DayGeometry DayChartGeometry(HDC dc, const RECT& area, const HistoryRecords& records, int32_t today, int dpi);

// The height of the charts' font at 96 DPI, in pixels from the top of a capital to the foot of
// a descender.
constexpr int kChartFontPixels = 12;

// The charts' colours.
constexpr COLORREF kChartBackground = RGB(255, 255, 255);
constexpr COLORREF kChartText = RGB(80, 80, 80);
constexpr COLORREF kChartAxis = RGB(160, 160, 160);
constexpr COLORREF kChartGrid = RGB(232, 232, 232);
constexpr COLORREF kSmokeColour = RGB(70, 110, 170);
constexpr COLORREF kCheatColour = RGB(214, 120, 60);
constexpr COLORREF kBulkColour = RGB(100, 160, 90);
constexpr COLORREF kAverageColour = RGB(90, 90, 90);
constexpr COLORREF kCutColour = RGB(190, 60, 60);
constexpr COLORREF kBarColour = RGB(120, 160, 205);

// Half way from a colour to white: where more records than pixel columns share a column, the
// span of their gaps is drawn in the pale colour of their kind, under the average's line.
constexpr COLORREF Pale(COLORREF colour) {
    return RGB((GetRValue(colour) + 255) / 2, (GetGValue(colour) + 255) / 2, (GetBValue(colour) + 255) / 2);
}
