// What the gaps chart shows of a period: the records one by one while they fit the plot, else
// the typical gap of each day, or of each week when the days do not fit either; window-free.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/HistoryRecords.h"
#include "stats/ChartGeometry.h"

// The periods that the gaps chart can show, in the order in which the window lists them.
enum ChartPeriod { kLast30Days = 0, kLast90Days = 1, kLastYear = 2, kAllHistory = 3, kChartPeriods = 4 };

// The period as the window's list names it: "Last 30 days", "Last 90 days", "Last year", "All".
const char* PeriodName(ChartPeriod period);

// The first calendar day that the period shows when `today` is its last: 29, 89 or 364 days
// before today, or the first day that a record can have for the whole history.
int32_t PeriodFirstDay(ChartPeriod period, int32_t today);

// The monday on or before a day (a LocalDay): weeks run from Monday to Sunday (1970-01-01 was
// a Thursday).
int32_t WeekStart(int32_t day);

enum class GapChartMode {
    kRecords, // every record of the period, one by one
    kDays,    // the typical gap of each day of the period
    kWeeks,   // the typical gap of each week of the period
};

// One day or week of the chart. Its typical gap is the median of its gaps between cigarettes of
// the same day (the mean of the middle two when they are even), so that nights do not count;
// a day with fewer than two cigarettes has none.
struct TypicalGap {
    uint32_t gaps;      // the same-day gaps that it holds; 0 when it has no typical gap
    double median;
    bool hasAverage;    // some day or week of the average's span has a typical gap
    double average;     // the mean of the typical gaps of this and the days or weeks before it
};

// The days and the weeks that the moving average spans.
constexpr int kDayAverageSpan = 7;
constexpr int kWeekAverageSpan = 4;

// The gaps chart's content for one period, worked out once for each drawing in a few passes
// over the period's records (and a selection of each day's middle gap). Without memory for
// the days, the records are shown one by one, which needs none.
class GapSeries {
public:
    // `today` is a LocalDay, so that the differences of days fit 32 bits. `columns` is the plot's
    // width in pixels: up to that many records are shown one by one, and up to that many days
    // day by day. Records without a time belong to the whole history only, and to no day.
    GapSeries(const HistoryRecords& records, ChartPeriod period, int32_t today, int columns);
    ~GapSeries();
    GapSeries(const GapSeries&) = delete;
    GapSeries& operator=(const GapSeries&) = delete;

    GapChartMode Mode() const { return mode_; }
    // kRecords: the records shown are those from FirstRecord() to the last, Count() of them;
    // the first of the period and all after it, in the history's order.
    size_t FirstRecord() const { return firstRecord_; }
    // The number of records shown, or of days or weeks.
    size_t Count() const { return count_; }
    // kDays and kWeeks: the first day of the first day or week; the last one ends today.
    int32_t FirstDay() const { return firstDay_; }
    const TypicalGap& At(size_t index) const { return buckets_[index]; }
    // The highest typical gap or average, for the scale; 0 when no day has a typical gap.
    double Highest() const { return highest_; }
    // Whether some day or week has a typical gap.
    bool HasTypicalGap() const { return typical_; }

private:
    void MakeBuckets(const HistoryRecords& records, size_t first, int32_t from, int32_t today, int bucketDays);

    GapChartMode mode_ = GapChartMode::kRecords;
    size_t firstRecord_ = 0;
    size_t count_ = 0;
    int32_t firstDay_ = 0;
    TypicalGap* buckets_ = nullptr;
    double highest_ = 0;
    bool typical_ = false;
};

// The gap chart's scale for what the series shows.
GapGeometry MakeGapGeometry(const PixelBox& plot, const HistoryRecords& records, const GapSeries& series);

// The sentence that stands in for the gap chart when the period has nothing to show; null
// when it has something.
const char* GapChartNothingText(const HistoryRecords& records, const GapSeries& series, ChartPeriod period);
