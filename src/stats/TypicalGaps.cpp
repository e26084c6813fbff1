// What the gaps chart shows of a period; window-free.
#include "stats/TypicalGaps.h"

#include <cmath>
#include <cstdlib>

#include "stats/Statistics.h"

namespace {

// The k-th smallest of the n values (k from 0), found by Hoare's selection: the values are
// moved about so that none before it is larger and none after it smaller, in time linear in n
// on the whole, with no sort of the rest.
int32_t Select(int32_t* values, size_t n, size_t k) {
    size_t low = 0;
    size_t high = n - 1;
    while (low < high) {
        const int32_t pivot = values[low + (high - low) / 2];
        size_t i = low;
        size_t j = high;
        for (;;) {
            while (values[i] < pivot) {
                ++i;
            }
            while (values[j] > pivot) {
                --j;
            }
            if (i >= j) {
                break;
            }
            const int32_t swapped = values[i];
            values[i++] = values[j];
            values[j--] = swapped;
        }
        // Now nothing in [low, j] is larger than the pivot, and nothing after j smaller.
        if (k <= j) {
            high = j;
        } else {
            low = j + 1;
        }
    }
    return values[k];
}

// The median of the n values (n at least 1): the middle one, or the mean of the middle two.
double Median(int32_t* values, size_t n) {
    const int32_t upper = Select(values, n, n / 2);
    if (n % 2) {
        return upper;
    }
    int32_t lower = values[0]; // the largest of those before the upper middle
    for (size_t i = 1; i < n / 2; ++i) {
        lower = values[i] > lower ? values[i] : lower;
    }
    return (static_cast<double>(lower) + upper) / 2;
}

// Whether the gap that ends with record `index` lies within one day: the cigarette before it
// was made on the same calendar day (both hold their time). `day` is then that day.
bool SameDayGap(const HistoryRecords& records, size_t index, int32_t today, int32_t* day) {
    if (index == 0 || !HasTime(records[index].time) || !HasTime(records[index - 1].time)) {
        return false;
    }
    *day = CountingDay(records[index].time, today);
    return CountingDay(records[index - 1].time, today) == *day;
}

} // namespace

const char* PeriodName(ChartPeriod period) {
    static const char* const kNames[kChartPeriods] = {"Last 30 days", "Last 90 days", "Last year", "All"};
    return kNames[period];
}

int32_t PeriodFirstDay(ChartPeriod period, int32_t today) {
    static const int32_t kDays[kChartPeriods] = {30, 90, 365, 0};
    const int32_t days = kDays[period];
    return days == 0 || today < INT32_MIN + days ? INT32_MIN : today - days + 1;
}

int32_t WeekStart(int32_t day) {
    // Days since the Monday 1969-12-29, modulo 7 (a LocalDay is far from the ends of int32_t).
    const int32_t sinceMonday = ((day + 3) % 7 + 7) % 7;
    return day - sinceMonday;
}

GapSeries::GapSeries(const HistoryRecords& records, ChartPeriod period, int32_t today, int columns) {
    const int32_t from = PeriodFirstDay(period, today);
    const size_t total = records.Count();
    size_t first = 0;
    if (period != kAllHistory) {
        while (first < total &&
               !(HasTime(records[first].time) && CountingDay(records[first].time, today) >= from)) {
            ++first;
        }
    }
    // The records one by one, unless the days (or weeks) replace them below.
    firstRecord_ = first;
    count_ = total - first;
    if (columns <= 0 || count_ <= static_cast<size_t>(columns)) {
        return;
    }
    // Too many records to show one by one: the days from the first dated record of the period.
    bool dated = false;
    int32_t oldest = today;
    for (size_t i = first; i < total; ++i) {
        if (HasTime(records[i].time)) {
            const int32_t day = CountingDay(records[i].time, today);
            if (day >= from) {
                dated = true;
                oldest = day < oldest ? day : oldest;
            }
        }
    }
    if (!dated) {
        return; // a history without times can only be shown record by record
    }
    const int32_t days = today - oldest + 1;
    MakeBuckets(records, first, oldest, today, days <= columns ? 1 : 7);
}

GapSeries::~GapSeries() { std::free(buckets_); }

// Sorts the same-day gaps into their days or weeks (counted first, then placed), and takes each
// one's median and the moving average of those medians.
// Records before `first` are not of the period, and so in no pair within one of its days.
// Without the memory for them, it changes nothing: the records stay shown one by one.
void GapSeries::MakeBuckets(const HistoryRecords& records, size_t first, int32_t from, int32_t today,
                            int bucketDays) {
    const int32_t start = bucketDays == 1 ? from : WeekStart(from);
    const size_t count = static_cast<size_t>((today - start) / bucketDays + 1);
    // The bucket of the gap that ends with record i, when that is a same-day gap of the period.
    auto bucketOf = [&records, today, from, start, bucketDays](size_t i, size_t* bucket) {
        int32_t day;
        if (!SameDayGap(records, i, today, &day) || day < from) {
            return false;
        }
        *bucket = static_cast<size_t>((day - start) / bucketDays);
        return true;
    };
    auto* buckets = static_cast<TypicalGap*>(std::calloc(count, sizeof(TypicalGap)));
    auto* ends = static_cast<size_t*>(std::calloc(count, sizeof(size_t)));
    int32_t* gaps = nullptr;
    size_t placed = 0;
    if (buckets && ends) {
        for (size_t i = first + 1; i < records.Count(); ++i) {
            size_t b;
            if (bucketOf(i, &b)) {
                ++ends[b];
                ++placed;
            }
        }
        gaps = static_cast<int32_t*>(std::malloc((placed > 0 ? placed : 1) * sizeof(int32_t)));
    }
    if (!gaps) {
        std::free(buckets);
        std::free(ends);
        return;
    }
    // Each bucket's gaps go at the end of the space before it, which then moves on by one: at
    // the end, ends[b] is where bucket b ends.
    size_t sum = 0;
    for (size_t b = 0; b < count; ++b) {
        const size_t own = ends[b];
        ends[b] = sum;
        sum += own;
    }
    for (size_t i = first + 1; i < records.Count(); ++i) {
        size_t b;
        if (bucketOf(i, &b)) {
            gaps[ends[b]++] = GapOf(records[i]);
        }
    }
    const int span = bucketDays == 1 ? kDayAverageSpan : kWeekAverageSpan;
    double sumOfSpan = 0;
    int inSpan = 0;
    for (size_t b = 0; b < count; ++b) {
        TypicalGap& bucket = buckets[b];
        const size_t begin = b == 0 ? 0 : ends[b - 1];
        const size_t own = ends[b] - begin;
        if (own > 0) {
            bucket.gaps = static_cast<uint32_t>(own);
            bucket.median = Median(gaps + begin, own);
            sumOfSpan += bucket.median;
            ++inSpan;
            typical_ = true;
        }
        if (b >= static_cast<size_t>(span) && buckets[b - span].gaps > 0) {
            sumOfSpan -= buckets[b - span].median;
            --inSpan;
        }
        bucket.hasAverage = inSpan > 0;
        bucket.average = inSpan > 0 ? sumOfSpan / inSpan : 0;
        if (bucket.gaps > 0 && bucket.median > highest_) {
            highest_ = bucket.median;
        }
        if (bucket.average > highest_) {
            highest_ = bucket.average;
        }
    }
    std::free(ends);
    std::free(gaps);
    buckets_ = buckets;
    mode_ = bucketDays == 1 ? GapChartMode::kDays : GapChartMode::kWeeks;
    count_ = count;
    firstDay_ = start;
}

GapGeometry MakeGapGeometry(const PixelBox& plot, const HistoryRecords& records, const GapSeries& series) {
    if (series.Mode() == GapChartMode::kRecords) {
        return MakeGapGeometry(plot, records, series.FirstRecord());
    }
    const double highest = std::ceil(series.Highest());
    return {plot, GapScaleTop(highest < INT32_MAX ? static_cast<int32_t>(highest) : INT32_MAX), series.Count()};
}

const char* GapChartNothingText(const HistoryRecords& records, const GapSeries& series, ChartPeriod period) {
    if (records.Count() == 0) {
        return "No records yet. The gaps show here from the first cigarette on.";
    }
    if (series.Mode() != GapChartMode::kRecords) {
        return series.HasTypicalGap() ? nullptr
                                      : "No day of this period holds two cigarettes, so there is no gap within a day "
                                        "to show.";
    }
    if (series.Count() > 0) {
        return nullptr;
    }
    for (const HistoryRecord& record : records) {
        if (HasTime(record.time)) {
            static const char* const kNone[kChartPeriods] = {
                "No cigarette in the last 30 days.", "No cigarette in the last 90 days.",
                "No cigarette in the last year.", nullptr};
            return kNone[period];
        }
    }
    return "No record holds its date yet. The gaps of a period show from the next cigarette on.";
}
