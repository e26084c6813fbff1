// The history's figures for the Statistics window; window-free.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/HistoryRecords.h"

// Appends to a text of `size` bytes, keeping it terminated; what does not fit is dropped.
class TextOut {
public:
    TextOut(char* text, size_t size);
    __attribute__((format(printf, 2, 3))) void Print(const char* format, ...);

private:
    char* text_;
    size_t size_;
    size_t used_ = 0;
};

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
    // How many days of each week the dated records span: from the day of the first of them
    // (or the week's first day, if later) to the week's last. thisWeekDays is at least 1
    // when hasDates; lastWeekDays is 0 when the dated records all fall in the last 7 days.
    int thisWeekDays;
    int lastWeekDays;
    // The days from the first dated record's to today, both counted; 0 without dates.
    int32_t datedDays;
    // Dated records of the first 7 days of them, from the first dated record's day on.
    uint32_t firstWeek;
    // Smoke! records (kind S) of the kPaceDays whole days before today: the pace of the forecast.
    uint32_t paceSmokes;
};

// The forecast takes its pace from this many whole days before today, and the first week is
// compared with the last once the dated records span this many days.
constexpr int kPaceDays = 14;
constexpr int kComparedDays = 14;

// `today` is a LocalDay, as for FormatFigures.
HistoryFigures ComputeFigures(const HistoryRecords& records, int32_t today);

// The figures as lines of text for the window, into a buffer of the given size. `today` is
// the local calendar day (LocalDay) on which the window shows them; `interval` is the interval
// in the interval box now, and `ceiling` the bound of every interval, for the forecast. Each
// line ends in "\n"; a buffer too small holds as much as fits, always terminated.
void FormatFigures(const HistoryRecords& records, int32_t today, int32_t interval, int32_t ceiling, char* text,
                   size_t size);

// A day of the forecast: "Sat 16 Jan", with the year after it ("Mon 8 Mar 2027") once the day
// is a year or more after `today`.
constexpr int kForecastDaySize = 24;
void FormatForecastDay(int32_t day, int32_t today, char (&text)[kForecastDaySize]);

// The calendar day on which a dated record counts: the day of its own local time, or today
// when that is after today (a clock set back, or a move to a zone further west), so that the
// newest records never drop out of sight.
int32_t CountingDay(const RecordTime& time, int32_t today);

// Cigarettes on each of `days` calendar days ending with `today`, oldest first, so that
// counts[days - 1] is today, each record on its CountingDay. Records without a time, and
// those of days before the first, are not counted.
void CountPerDay(const HistoryRecords& records, int32_t today, uint32_t* counts, int days);
