// Fuzzes the Statistics window's rules: any history (times on any day, in any order, with any
// offset or none, minutes of any sign) in any period, today any day, the plot any width. What
// the gap chart shows matches a plain reference: the records of the period one by one while
// they fit, else each day's or week's median of its same-day gaps and the mean of those
// medians over the average's span; and the figures, forecast included, always fit the buffer
// and end their last line.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "stats/ChartGeometry.h"
#include "stats/Statistics.h"
#include "stats/TypicalGaps.h"

namespace {

struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint32_t Take(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            value = value << 8 | (at < size ? data[at++] : 0);
        }
        return value;
    }
    bool Left() const { return at < size; }
};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void Check(bool condition, const char* what) {
    if (!condition) {
        Fail(what);
    }
}

// The reference: which records of the period a plain reading shows, and each bucket's gaps.
void CheckSeries(const HistoryRecords& records, ChartPeriod period, int32_t today, int columns) {
    const GapSeries series(records, period, today, columns);
    const int32_t from = PeriodFirstDay(period, today);
    size_t first = 0;
    if (period != kAllHistory) {
        while (first < records.Count() &&
               !(HasTime(records[first].time) && CountingDay(records[first].time, today) >= from)) {
            ++first;
        }
    }
    const size_t shown = records.Count() - first;
    bool dated = false;
    int32_t oldest = today;
    for (size_t i = first; i < records.Count(); ++i) {
        if (HasTime(records[i].time) && CountingDay(records[i].time, today) >= from) {
            dated = true;
            oldest = std::min(oldest, CountingDay(records[i].time, today));
        }
    }
    if (columns <= 0 || shown <= static_cast<size_t>(columns) || !dated) {
        Check(series.Mode() == GapChartMode::kRecords, "records one by one");
        Check(series.FirstRecord() == first && series.Count() == shown, "the period's records");
        return;
    }
    const bool byDay = static_cast<int64_t>(today) - oldest + 1 <= columns;
    Check(series.Mode() == (byDay ? GapChartMode::kDays : GapChartMode::kWeeks), "by day or by week");
    const int bucketDays = byDay ? 1 : 7;
    const int64_t start = byDay ? oldest : WeekStart(oldest);
    Check(series.FirstDay() == start, "the first day");
    Check(series.Count() == static_cast<size_t>((today - start) / bucketDays + 1), "the buckets up to today");
    std::map<int64_t, std::vector<int32_t>> gaps;
    for (size_t i = 1; i < records.Count(); ++i) {
        const HistoryRecord& a = records[i - 1];
        const HistoryRecord& b = records[i];
        if (HasTime(a.time) && HasTime(b.time) && CountingDay(a.time, today) == CountingDay(b.time, today) &&
            CountingDay(b.time, today) >= oldest) {
            gaps[(CountingDay(b.time, today) - start) / bucketDays].push_back(GapOf(b));
        }
    }
    const int span = byDay ? kDayAverageSpan : kWeekAverageSpan;
    double highest = 0;
    for (size_t i = 0; i < series.Count(); ++i) {
        const TypicalGap& bucket = series.At(i);
        std::vector<int32_t>& own = gaps[static_cast<int64_t>(i)];
        Check(bucket.gaps == own.size(), "the gaps of a bucket");
        if (!own.empty()) {
            std::sort(own.begin(), own.end());
            const size_t n = own.size();
            const double median = n % 2 ? own[n / 2] : (static_cast<double>(own[n / 2 - 1]) + own[n / 2]) / 2;
            Check(bucket.median == median, "the median");
            highest = std::max(highest, median);
        }
        double sum = 0;
        int count = 0;
        for (int64_t j = static_cast<int64_t>(i) - span + 1; j <= static_cast<int64_t>(i); ++j) {
            if (j >= 0 && series.At(static_cast<size_t>(j)).gaps > 0) {
                sum += series.At(static_cast<size_t>(j)).median;
                ++count;
            }
        }
        Check(bucket.hasAverage == (count > 0), "an average where its span has a median");
        if (count > 0) {
            const double average = sum / count;
            Check(std::fabs(bucket.average - average) <= 1e-6 * std::max(1.0, std::fabs(average)), "the average");
            highest = std::max(highest, average);
        }
    }
    Check(std::fabs(series.Highest() - highest) <= 1e-6 * std::max(1.0, highest), "the highest");
    const GapGeometry geometry = MakeGapGeometry(PixelBox{0, 0, 100, 100}, records, series);
    Check(geometry.count == series.Count() && geometry.scaleTop >= 10, "the scale");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in = {data, size};
    const int32_t today = static_cast<int32_t>(in.Take(3) % 1700000) - 300000; // its minutes fit 32 bits
    const int32_t interval = static_cast<int32_t>(in.Take(4));
    const int32_t ceiling = in.Take(1) % 2 ? 9999999 : static_cast<int32_t>(in.Take(2));
    const int columns = static_cast<int>(in.Take(1) % 80) - 4;
    HistoryRecords records;
    int32_t lastDay = today;
    int32_t lastMinute = 0;
    while (in.Left()) {
        const uint32_t kind = in.Take(1);
        const uint32_t how = in.Take(1);
        HistoryRecord record = {};
        record.kind = kind % 3 == 0 ? EntryKind::Cheat : kind % 3 == 1 ? EntryKind::Smoke : EntryKind::Bulk;
        record.minutes = static_cast<int16_t>(in.Take(2));
        if (how % 8 == 0) {
            record.time = kNoTime;
        } else if (how % 8 == 1) {
            record.time = {static_cast<int32_t>(in.Take(4)), static_cast<int16_t>(in.Take(2) % 2161 - 1080)};
        } else {
            // Mostly later on the day of the record before, else some days back (or a little
            // ahead) at any minute, so that days hold several gaps.
            if (how % 8 < 5) {
                lastMinute = (lastMinute + static_cast<int32_t>(in.Take(1))) % 1440;
            } else {
                lastDay = today - static_cast<int32_t>(in.Take(1) % 60) + 2;
                lastMinute = static_cast<int32_t>(in.Take(2) % 1440);
            }
            record.time = {lastDay * 1440 + lastMinute, static_cast<int16_t>((how >> 3) % 5 * 60 - 120)};
        }
        if (!records.Append(record)) {
            break;
        }
    }
    for (int period = 0; period < kChartPeriods; ++period) {
        CheckSeries(records, static_cast<ChartPeriod>(period), today, columns);
    }
    char text[2048];
    for (size_t room : {sizeof text, size_t{1}, size_t{37}}) {
        std::memset(text, '#', sizeof text);
        FormatFigures(records, today, interval, ceiling, text, room);
        const size_t length = std::strlen(text);
        Check(length < room, "the figures fit");
        if (room == sizeof text) {
            Check(length + 1 < room, "room to spare: the whole text");
            Check(length > 0 && text[length - 1] == '\n', "the last line ends");
        }
    }
    return 0;
}
