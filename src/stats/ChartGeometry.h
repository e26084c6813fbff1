// Where the Statistics charts put their marks, from the size they are given; window-free.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/HistoryRecords.h"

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

// Gaps of more than a day are drawn at the top of the gap chart with a mark, so that one long
// gap does not flatten all the others.
constexpr int32_t kGapCutMinutes = 1440;
// The day chart shows this many calendar days, today the last.
constexpr int kChartDays = 30;

// The charts' sizes are given in pixels at 96 dots per inch, and drawn at the DPI of the
// window that shows them, so that fonts, lines, marks and margins keep their size to the eye.
struct ChartScale {
    int dpi;
    // A size of `at96` pixels at 96 DPI, rounded to the nearest pixel at this DPI.
    int Px(int at96) const { return (at96 * dpi + 48) / 96; }
};
constexpr ChartScale kChartScale96 = {96};

// A rectangle of pixels; right and bottom lie just outside it, as in a Win32 RECT.
struct PixelBox {
    int left;
    int top;
    int right;
    int bottom;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
};

// How much room the labels around a plot take.
struct LabelRoom {
    int textHeight;  // one line of the labels' font
    int labelWidth;  // the widest label of the vertical scale
};

// A readable value for the top of the vertical scale, at or above the highest value shown.
// Gaps cut at kGapCutMinutes make that the top. Both are even, so that half of them is too.
int32_t GapScaleTop(int32_t highestGap);
uint32_t DayScaleTop(uint32_t highestCount);

// The plots inside each chart's area: the gap chart keeps a line at the top for its legend and
// a strip above the plot for the cut marks; both keep room for labels at the left and below.
// Sizes at 96 DPI: the cut marks' strip, the space beside a plot, and the space between a
// plot and its labels.
constexpr int kCutStrip = 8;
constexpr int kSideGap = 6;
constexpr int kLabelGap = 4;
PixelBox GapPlot(const PixelBox& area, const LabelRoom& room, const ChartScale& scale);
PixelBox DayPlot(const PixelBox& area, const LabelRoom& room, const ChartScale& scale);

// The gap chart's scale: one point per record in order along x, the gap in minutes up y.
struct GapGeometry {
    PixelBox plot;
    int32_t scaleTop;
    size_t count;

    // The pixel column of the record at `index`: the middle of its share of the width, so that
    // more records than columns share columns in order.
    int X(size_t index) const;
    // The pixel row of a gap; a gap above the scale's top sits on the top row.
    int Y(double gap) const;
    // Whether a gap lies above the scale's top, off the plot.
    bool Above(double gap) const { return gap > scaleTop; }
};

// The records from `first` on, one point each.
GapGeometry MakeGapGeometry(const PixelBox& plot, const HistoryRecords& records, size_t first = 0);

// The three kinds in the order in which the charts list them.
enum GapKind { kSmokeGap = 0, kCheatGap = 1, kBulkGap = 2, kGapKinds = 3 };
GapKind GapKindOf(EntryKind kind);

// What one pixel column of the gap chart shows: per kind the lowest and highest gap of its
// records, whether one of them was cut, and the moving average at its last record.
struct GapColumn {
    int x;
    struct {
        uint32_t count;
        int32_t low;
        int32_t high;
    } kinds[kGapKinds];
    bool cut;
    double average;
};

// Walks the records once and hands out the columns in order from left to right, so that a
// chart of any number of records costs one pass and a few shapes per column.
class GapColumns {
public:
    // The records from `first` on, as the geometry counts them.
    GapColumns(const GapGeometry& geometry, const HistoryRecords& records, size_t first = 0)
        : geometry_(geometry), records_(records), first_(first) {}
    // False when every column has been handed out.
    bool Next(GapColumn* column);

private:
    const GapGeometry& geometry_;
    const HistoryRecords& records_;
    size_t first_;
    size_t index_ = 0;
    MovingAverage average_;
};

// The day chart's scale: kChartDays bars, oldest at the left, today at the right.
struct DayGeometry {
    PixelBox plot;
    uint32_t scaleTop;
    int emptyMark; // the height of the outline that marks a day without a cigarette

    // The bar of day `index` (0 the oldest) holding `count` cigarettes; a day without any has
    // a bar of no height on the base line. A day with any is at least twice as tall as the
    // empty day's outline, however small its share of the scale.
    PixelBox Bar(int index, uint32_t count) const;
};

// The empty day's outline at 96 DPI.
constexpr int kEmptyDayMark = 4;
DayGeometry MakeDayGeometry(const PixelBox& plot, const uint32_t (&counts)[kChartDays],
                            const ChartScale& scale);

// The sentence that stands in for the day chart with nothing to show; null when it has
// something. `counts` are the day chart's, from CountPerDay. (The gap chart's is beside what
// it shows, in stats/TypicalGaps.h.)
const char* DayChartNothingText(const HistoryRecords& records, const uint32_t (&counts)[kChartDays]);

// The gap scale reads in hours from a top of two hours on, in minutes below that, and every
// label of it in the same unit: "0", "45m", "60m" under a top of 90 minutes; "1.5h", "3h",
// "24h" under one of hours.
bool GapScaleInHours(int32_t scaleTop);
void FormatGapLabel(int32_t minutes, int32_t scaleTop, char (&text)[16]);
// A label of the day chart: "23 Dec".
void FormatDayLabel(int32_t day, char (&text)[16]);
