// The history's figures for the Statistics window; window-free.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/HistoryRecords.h"

struct HistoryFigures {
    size_t records;
    size_t smoke;
    size_t cheat;
    size_t bulk;
    size_t longGaps;         // gaps of more than kLongGapMinutes, as HistoryAverage counts them
    int32_t longGapAverage;  // their mean, rounded down; 0 when there are none
    bool hasLongest;         // false when no record holds a gap (none, or only negative minutes)
    int32_t longestGap;
    uint32_t thisWeek;       // dated records of the 7 calendar days ending today
    uint32_t lastWeek;       // dated records of the 7 days before those
    bool hasDates;           // some record holds its time
};

HistoryFigures ComputeFigures(const HistoryRecords& records, int32_t today);

// The figures as lines of text for the window, into a buffer of the given size. `today` is
// the local calendar day (LocalDay) on which the window shows them. Each line ends in "\n";
// a buffer too small holds as much as fits, always terminated.
void FormatFigures(const HistoryRecords& records, int32_t today, char* text, size_t size);

// Cigarettes on each of `days` calendar days ending with `today`, oldest first, so that
// counts[days - 1] is today. Records without a time, and those dated outside the days
// (a clock set back can date one after today), are not counted.
void CountPerDay(const HistoryRecords& records, int32_t today, uint32_t* counts, int days);
