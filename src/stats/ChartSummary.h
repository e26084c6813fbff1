// What each Statistics chart is called and what it shows, in words, for a screen reader: the
// same figures that a sighted user reads off the picture. Window-free.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/HistoryRecords.h"

// The heading of the gap chart, naming the unit that its scale reads in.
const char* GapChartTitle(const HistoryRecords& records);
constexpr char kDayChartTitle[] = "Cigarettes per day [last 30 days]";

// One line: the chart's title, then what it shows, into a buffer of `size` bytes (always
// terminated; what does not fit is dropped). `today` is the day chart's last day (LocalDay).
void SummariseGapChart(const HistoryRecords& records, char* text, size_t size);
void SummariseDayChart(const HistoryRecords& records, int32_t today, char* text, size_t size);
