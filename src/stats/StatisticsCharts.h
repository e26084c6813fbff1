// The Statistics window's two charts, drawn with GDI into any device context.
#pragma once

#include <windows.h>
#include <cstdint>

#include "common/HistoryRecords.h"
#include "stats/ChartColours.h"
#include "stats/ChartGeometry.h"
#include "stats/TypicalGaps.h"

// Each paints the whole of `area`, its background included, so that it can draw into a memory
// bitmap that is then copied to the screen in one step. Where the records hold nothing to
// show, it says so in words instead of drawing empty axes. Every size (the font, lines, marks,
// margins and the legend) is that of `dpi`, the DPI of the window that shows the chart; the
// labels take the face of the font selected into `dc`, or of the GUI font when that is still
// the system font. A label that does not fit whole is left out rather than cut. Everything is
// drawn in `colours`, SystemChartColours() (stats/ChartScheme.h) on the screen.

// Where the labels went: the box of each text that a chart wrote, for a caller that checks
// that none is cut or overlaps another; and the gap chart's columns, the plot's width that
// decided whether it showed records, days or weeks (GapSeries), for the words that say what
// it shows.
struct ChartLabels {
    static constexpr int kMost = 32;
    RECT boxes[kMost];
    int count = 0;
    int columns = 0;
};

// The gaps of `period` up to `today` (a LocalDay) with their moving average: record by record
// while they fit the plot, else the typical gap of each day or week (GapSeries).
void DrawGapChart(HDC dc, const RECT& area, const HistoryRecords& records, ChartPeriod period, int32_t today, int dpi,
                  const ChartColours& colours,
                  ChartLabels* labels = nullptr);

// Cigarettes per day over the last 30 calendar days up to `today` (a LocalDay).
void DrawDayChart(HDC dc, const RECT& area, const HistoryRecords& records, int32_t today, int dpi,
                  const ChartColours& colours, ChartLabels* labels = nullptr);

// Where the two charts put their marks in `area` at `dpi`. The gap chart's points are records
// from the first of the period, or days or weeks from the first of the series, as `mode` says.
GapGeometry GapChartGeometry(HDC dc, const RECT& area, const HistoryRecords& records, ChartPeriod period,
                             int32_t today, int dpi, GapChartMode* mode = nullptr);
DayGeometry DayChartGeometry(HDC dc, const RECT& area, const HistoryRecords& records, int32_t today, int dpi);

// The height of the charts' font at 96 DPI, in pixels from the top of a capital to the foot of
// a descender.
constexpr int kChartFontPixels = 12;
