// What each Statistics chart is called and what it shows, in words; window-free.
#include "stats/ChartSummary.h"

#include <cstdio>

#include "stats/ChartGeometry.h"
#include "stats/Statistics.h"

namespace {

// A gap as a person says it: "45m", "2h", "2h 5m".
void FormatGap(int32_t minutes, char (&text)[24]) {
    const long hours = minutes / 60;
    const long rest = minutes % 60;
    if (hours == 0) {
        std::snprintf(text, sizeof text, "%ldm", rest);
    } else if (rest == 0) {
        std::snprintf(text, sizeof text, "%ldh", hours);
    } else {
        std::snprintf(text, sizeof text, "%ldh %ldm", hours, rest);
    }
}

const char* Plural(uint64_t count, const char* one, const char* many) { return count == 1 ? one : many; }

} // namespace

const char* GapChartTitle(const HistoryRecords& records) {
    return GapScaleInHours(MakeGapGeometry(PixelBox{}, records).scaleTop) ? "Gaps between cigarettes [hours]"
                                                                          : "Gaps between cigarettes [minutes]";
}

void SummariseGapChart(const HistoryRecords& records, char* text, size_t size) {
    const char* title = GapChartTitle(records);
    if (const char* nothing = GapChartNothingText(records)) {
        std::snprintf(text, size, "%s: %s", title, nothing);
        return;
    }
    MovingAverage average;
    double last = 0;
    int32_t lowest = INT32_MAX;
    int32_t highest = 0;
    size_t cut = 0;
    for (const HistoryRecord& record : records) {
        const int32_t gap = GapOf(record);
        last = average.Add(gap);
        lowest = gap < lowest ? gap : lowest;
        highest = gap > highest ? gap : highest;
        cut += gap > kGapCutMinutes;
    }
    const int32_t scaleTop = MakeGapGeometry(PixelBox{}, records).scaleTop;
    char top[16];
    char newest[24];
    char mean[24];
    char shortest[24];
    char longest[24];
    FormatGapLabel(scaleTop, scaleTop, top);
    FormatGap(GapOf(records[records.Count() - 1]), newest);
    FormatGap(static_cast<int32_t>(last + 0.5), mean);
    FormatGap(lowest, shortest);
    FormatGap(highest, longest);
    const unsigned long count = static_cast<unsigned long>(records.Count());
    char over[64] = "";
    if (cut > 0) {
        std::snprintf(over, sizeof over, "; %lu over a day, drawn at the top", static_cast<unsigned long>(cut));
    }
    std::snprintf(text, size,
                  "%s: %lu %s on a scale up to %s; the last %s, the average of the last %d %s, the shortest %s, the "
                  "longest %s%s.",
                  title, count, Plural(count, "record", "records"), top, newest, MovingAverage::kSpan, mean, shortest,
                  longest, over);
}

void SummariseDayChart(const HistoryRecords& records, int32_t today, char* text, size_t size) {
    uint32_t counts[kChartDays];
    CountPerDay(records, today, counts, kChartDays);
    if (const char* nothing = DayChartNothingText(records, counts)) {
        std::snprintf(text, size, "%s: %s", kDayChartTitle, nothing);
        return;
    }
    uint64_t all = 0;
    int most = 0;
    int without = 0;
    for (int index = 0; index < kChartDays; ++index) {
        all += counts[index];
        most = counts[index] >= counts[most] ? index : most; // the latest of the busiest days
        without += counts[index] == 0;
    }
    const uint32_t scaleTop = MakeDayGeometry(PixelBox{}, counts, kChartScale96).scaleTop;
    char day[16] = "today";
    if (most != kChartDays - 1) {
        FormatDayLabel(today - (kChartDays - 1 - most), day);
    }
    std::snprintf(text, size,
                  "%s: on a scale up to %lu, today %lu; the most %lu, %s%s; %d %s without a cigarette; %llu in all.",
                  kDayChartTitle, static_cast<unsigned long>(scaleTop),
                  static_cast<unsigned long>(counts[kChartDays - 1]), static_cast<unsigned long>(counts[most]),
                  most == kChartDays - 1 ? "" : "on ", day, without,
                  Plural(static_cast<uint64_t>(without), "day", "days"), static_cast<unsigned long long>(all));
}
