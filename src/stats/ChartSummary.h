// What each Statistics chart is called and what it shows, in words, for a screen reader: the
// same figures that a sighted user reads off the picture. Window-free.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/HistoryRecords.h"
#include "stats/TypicalGaps.h"

// The heading of the gap chart, naming the unit that its scale reads in for what `series`
// shows.
const char* GapChartTitle(const HistoryRecords& records, const GapSeries& series);
constexpr char kDayChartTitle[] = "Cigarettes per day [last 30 days]";

// One line: the chart's title, then what it shows, into a buffer of `size` bytes (always
// terminated; what does not fit is dropped). The gap chart's is of `series`, its records one
// by one or its days or weeks, over `period` up to `today` (a LocalDay); the day chart's of
// the 30 days up to `today`. The gap chart's returns its title, as GapChartTitle gives it.
const char* SummariseGapChart(const HistoryRecords& records, const GapSeries& series, ChartPeriod period,
                              int32_t today, char* text, size_t size);
void SummariseDayChart(const HistoryRecords& records, int32_t today, char* text, size_t size);
