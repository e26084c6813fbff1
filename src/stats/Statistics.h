// The history's figures for the Statistics window; window-free.
#pragma once

#include <cstddef>
#include <cstdint>

#include "history/HistoryRecords.h"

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

// A record's gap as the charts show it: negative minutes are no gap.
inline int32_t GapOf(const HistoryRecord& record) { return record.minutes < 0 ? 0 : record.minutes; }

// The mean of the last gaps added, up to kSpan of them: fed record by record, it gives each
// record's moving average in constant time.
class MovingAverage {
public:
    static constexpr int kSpan = 20;
    // Adds a gap and returns the mean of it and of up to kSpan - 1 before it.
    double Add(int32_t gap);

private:
    int32_t window_[kSpan] = {};
    int count_ = 0;
    int next_ = 0;
    int64_t sum_ = 0;
};
