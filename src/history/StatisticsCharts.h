// The Statistics window's two charts, drawn with GDI into any device context.
#pragma once

#include <windows.h>
#include <cstdint>

#include "history/HistoryRecords.h"

// Each paints the whole of `area`, its background included, so that it can draw into a memory
// bitmap that is then copied to the screen in one step. Where the records hold nothing to
// show, it says so in words instead of drawing empty axes.

// The gaps, record by record, with their moving average.
void DrawGapChart(HDC dc, const RECT& area, const HistoryRecords& records);

// Cigarettes per day over the last 30 calendar days up to `today` (a LocalDay).
void DrawDayChart(HDC dc, const RECT& area, const HistoryRecords& records, int32_t today);
