// What each Statistics chart is called and what it shows, in words; window-free.
#include "stats/ChartSummary.h"

#include "common/FormatText.h"
#include "stats/ChartGeometry.h"
#include "stats/Statistics.h"

namespace {

// A gap as a person says it: "45m", "2h", "2h 5m"; a median of half a minute rounds up.
void FormatGap(double minutes, char (&text)[24]) {
    // The cast drops the fraction, so the added half rounds to the nearest minute: 124.5 becomes
    // 125, which reads "2h 5m".
    const long whole = static_cast<long>(minutes + 0.5);
    const long hours = whole / 60;
    const long rest = whole % 60;
    // Tested before the whole hours, so that 0 minutes reads "0m" and not "0h".
    if (hours == 0) {
        FormatText(text, sizeof text, "%ldm", rest);
    } else if (rest == 0) {
        FormatText(text, sizeof text, "%ldh", hours);
    } else {
        FormatText(text, sizeof text, "%ldh %ldm", hours, rest);
    }
}

const char* Plural(unsigned long count, const char* one, const char* many) { return count == 1 ? one : many; }

const char* GapTitle(int32_t scaleTop) {
    return GapScaleInHours(scaleTop) ? "Gaps between cigarettes [hours]" : "Gaps between cigarettes [minutes]";
}

const char* PeriodWords(ChartPeriod period) {
    // Indexed by the value of ChartPeriod, so the order here must follow the enum's; if
    // kChartPeriods grows without new words, the added entries are null.
    static const char* const kWords[kChartPeriods] = {"the last 30 days", "the last 90 days", "the last year",
                                                      "the whole history"};
    return kWords[period];
}

// What the points show: the lowest and the highest, those above the scale, and the last one
// with the moving average there.
struct Points {
    double lowest = 0;
    double highest = 0;
    size_t cut = 0;
    double last = 0;
    double average = 0;
    bool hasAverage = false;
    int32_t lastDay = 0; // of a day or week
    bool any = false;

    void Add(double value, int32_t scaleTop) {
        // While `any` is false the first value replaces both bounds; otherwise the initial 0 would
        // stay the lowest of all positive gaps. So `any` may be set only after both lines.
        lowest = !any || value < lowest ? value : lowest;
        highest = !any || value > highest ? value : highest;
        // Adds 1 for a value strictly above the scale; one exactly on its top is not cut.
        cut += value > scaleTop;
        last = value;
        any = true;
    }
};

} // namespace

const char* GapChartTitle(const HistoryRecords& records, const GapSeries& series) {
    // Only the scale's top is needed, so an empty box stands in for the plot. MeasureGapChart gets
    // its scale by the same call, which keeps the title's unit in step with the drawn labels.
    return GapTitle(MakeGapGeometry(PixelBox{}, records, series).scaleTop);
}

const char* SummariseGapChart(const HistoryRecords& records, const GapSeries& series, ChartPeriod period,
                              int32_t today, char* text, size_t size) {
    const int32_t scaleTop = MakeGapGeometry(PixelBox{}, records, series).scaleTop;
    // A string literal, so the returned title stays valid whatever becomes of `text`.
    const char* title = GapTitle(scaleTop);
    TextOut out(text, size);
    out.Print("%s, over %s: ", title, PeriodWords(period));
    if (const char* nothing = GapChartNothingText(records, series, period)) {
        out.Print("%s", nothing);
        return title;
    }
    Points points;
    if (series.Mode() == GapChartMode::kRecords) {
        // Starts empty at the first record shown, as in DrawAverage, so the figure is the one at
        // the right end of the drawn line. Each pass overwrites points.average, leaving the last.
        MovingAverage average;
        for (size_t i = series.FirstRecord(); i < records.Count(); ++i) {
            const int32_t gap = GapOf(records[i]);
            // Measured against the fixed cut instead of scaleTop, to go with the words "over a
            // day" at the end of the line.
            points.Add(gap, kGapCutMinutes);
            points.average = average.Add(gap);
        }
        points.hasAverage = true;
    } else {
        const int bucketDays = series.Mode() == GapChartMode::kDays ? 1 : 7;
        for (size_t i = 0; i < series.Count(); ++i) {
            const TypicalGap& bucket = series.At(i);
            if (bucket.gaps > 0) {
                points.Add(bucket.median, scaleTop);
                // The first day of the bucket: by weeks, index 3 lies 21 days after FirstDay.
                // Buckets without gaps are passed over, so this ends on the latest one that has a
                // typical gap.
                points.lastDay = series.FirstDay() + static_cast<int32_t>(i) * bucketDays;
            }
            // Taken outside the test, so what remains is the average at the final bucket, even if
            // that one has no gaps of its own.
            points.hasAverage = bucket.hasAverage;
            points.average = bucket.average;
        }
    }
    char top[16];
    char last[24];
    char mean[24];
    char lowest[24];
    char highest[24];
    FormatGapLabel(scaleTop, scaleTop, top);
    FormatGap(points.last, last);
    // Formatted even without an average; the text for days and weeks prints it only when
    // hasAverage is set.
    FormatGap(points.average, mean);
    FormatGap(points.lowest, lowest);
    FormatGap(points.highest, highest);
    if (series.Mode() == GapChartMode::kRecords) {
        const unsigned long count = static_cast<unsigned long>(series.Count());
        out.Print("%lu %s from record %lu on, on a scale up to %s; the last %s, the average of the last %d %s, the "
                  "shortest %s, the longest %s",
                  count, Plural(count, "gap", "gaps"), static_cast<unsigned long>(series.FirstRecord() + 1), top, last,
                  MovingAverage::kSpan, mean, lowest, highest);
    } else {
        // Days or weeks: the typical gap of each, the last one's day, and the moving average there.
        const bool days = series.Mode() == GapChartMode::kDays;
        char from[16];
        FormatDayLabel(series.FirstDay(), from);
        out.Print("the typical gap of each %s from %s to today, on a scale up to %s; the last %s (",
                  days ? "day" : "week", from, top, last);
        // lastDay is the start of its bucket, so by weeks it is compared with the start of today's
        // week, not with today. An older week is named by its first day.
        if (points.lastDay == (days ? today : WeekStart(today))) {
            out.Print("%s)", days ? "today" : "this week");
        } else {
            char day[16];
            FormatDayLabel(points.lastDay, day);
            out.Print("%s%s)", days ? "" : "the week of ", day);
        }
        if (points.hasAverage) {
            out.Print(", the average of the last %d %s %s", days ? kDayAverageSpan : kWeekAverageSpan,
                      days ? "days" : "weeks", mean);
        }
        out.Print(", the lowest %s, the highest %s", lowest, highest);
    }
    // Counts points, not records: by days or weeks, each typical gap above the scale is one.
    if (points.cut > 0) {
        out.Print("; %lu over %s, drawn at the top", static_cast<unsigned long>(points.cut),
                  series.Mode() == GapChartMode::kRecords ? "a day" : "the scale");
    }
    out.Print(".");
    return title;
}

void SummariseDayChart(const HistoryRecords& records, int32_t today, char* text, size_t size) {
    uint32_t counts[kChartDays];
    CountPerDay(records, today, counts, kChartDays);
    TextOut out(text, size);
    out.Print("%s: ", kDayChartTitle);
    if (const char* nothing = DayChartNothingText(records, counts)) {
        out.Print("%s", nothing);
        return;
    }
    size_t all = 0; // each record is counted once at most
    int most = 0;
    int without = 0;
    for (int index = 0; index < kChartDays; ++index) {
        all += counts[index];
        most = counts[index] >= counts[most] ? index : most; // the latest of the busiest days
        // Takes in each empty day of the window, also those before the first dated record.
        without += counts[index] == 0;
    }
    const uint32_t scaleTop = MakeDayGeometry(PixelBox{}, counts, kChartScale96).scaleTop;
    char day[16] = "today";
    // The preset "today" stands when the last index is the busiest. Otherwise the index becomes a
    // date: of 30 days, index 27 is 29 - 27 = 2 days before today.
    if (most != kChartDays - 1) {
        FormatDayLabel(today - (kChartDays - 1 - most), day);
    }
    out.Print("on a scale up to %lu, today %lu; the most %lu, %s%s; %d %s without a cigarette; %lu in all.",
              static_cast<unsigned long>(scaleTop), static_cast<unsigned long>(counts[kChartDays - 1]),
              static_cast<unsigned long>(counts[most]), most == kChartDays - 1 ? "" : "on ", day, without,
              Plural(static_cast<unsigned long>(without), "day", "days"), static_cast<unsigned long>(all));
}
