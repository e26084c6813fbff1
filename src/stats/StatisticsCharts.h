// The Statistics window's two charts, drawn with GDI into any device context.
#pragma once

#include <windows.h>
#include <cstdint>

#include "common/HistoryRecords.h"
#include "stats/ChartGeometry.h"

// Each paints the whole of `area`, its background included, so that it can draw into a memory
// bitmap that is then copied to the screen in one step. Where the records hold nothing to
// show, it says so in words instead of drawing empty axes. The labels use the font selected
// into `dc`, or the GUI font when that is still the system font.

// The gaps, record by record, with their moving average.
void DrawGapChart(HDC dc, const RECT& area, const HistoryRecords& records);

// Cigarettes per day over the last 30 calendar days up to `today` (a LocalDay).
void DrawDayChart(HDC dc, const RECT& area, const HistoryRecords& records, int32_t today);

// Where the two charts put their marks in `area` with the font that they would use on `dc`.
GapGeometry GapChartGeometry(HDC dc, const RECT& area, const HistoryRecords& records);
DayGeometry DayChartGeometry(HDC dc, const RECT& area, const HistoryRecords& records, int32_t today);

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
