// The gaps chart's periods, and its typical gap of each day or week with the moving average.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stats/TypicalGaps.h"

namespace {

constexpr int32_t kToday = 20810; // Wednesday 2026-12-23
constexpr double kNone = -1;      // a day without a typical gap

// `minute` minutes into the day `today - daysAgo`, on a clock `offset` minutes ahead of UTC.
RecordTime Ago(int32_t daysAgo, int32_t minute, int16_t offset = 0) {
    return {(kToday - daysAgo) * 1440 + minute, offset};
}

struct Smoked {
    int32_t minutes;
    RecordTime time;
    EntryKind kind = EntryKind::Smoke;
};

void Fill(HistoryRecords& records, const std::vector<Smoked>& list) {
    for (const Smoked& s : list) {
        ASSERT_TRUE(records.Append({s.minutes, s.time, s.kind, true}));
    }
}

std::vector<double> Medians(const GapSeries& series) {
    std::vector<double> medians;
    for (size_t i = 0; i < series.Count(); ++i) {
        medians.push_back(series.At(i).gaps > 0 ? series.At(i).median : kNone);
    }
    return medians;
}

} // namespace

TEST(TypicalGaps, EachDayIsTheMedianOfItsGapsWithinTheDay) {
    struct Case {
        const char* name;
        std::vector<Smoked> records; // oldest first, more of them than days, so shown by day
        std::vector<double> medians; // each day's from the first dated one to today
    };
    const Case cases[] = {
        {"midnight: the gap into a new day is the night's",
         {{300, Ago(1, 23 * 60)}, {59, Ago(1, 1439)}, {1, Ago(0, 0)}, {10, Ago(0, 10)}},
         {59, 10}},
        {"a day with one cigarette has no typical gap",
         {{500, Ago(2, 600)}, {1380, Ago(1, 540)}, {60, Ago(1, 600)}, {20, Ago(1, 620)}, {1300, Ago(0, 480)}},
         {kNone, 40, kNone}},
        {"each record's own clock: a flight east past midnight splits the days, a zone change within one does not",
         {{100, Ago(1, 22 * 60)},
          {90, Ago(1, 23 * 60 + 30)},
          {40, Ago(0, 2 * 60 + 10, 120)},
          {60, Ago(0, 3 * 60 + 10, 120)},
          {20, Ago(0, 2 * 60 + 30, 60)}},
         {90, 40}},
        {"an even count takes the mean of the middle two; negative minutes are no gap",
         {{600, Ago(0, 480)},
          {30, Ago(0, 510)},
          {90, Ago(0, 600)},
          {-5, Ago(0, 600), EntryKind::Cheat},
          {60, Ago(0, 660), EntryKind::Bulk}},
         {45}},
        {"a record without a time breaks the pair it is in",
         {{600, Ago(0, 480)}, {30, Ago(0, 510)}, {40, kNoTime}, {50, Ago(0, 600)}, {70, Ago(0, 670)}},
         {50}},
    };
    for (const Case& c : cases) {
        HistoryRecords records;
        Fill(records, c.records);
        const GapSeries series(records, kAllHistory, kToday, static_cast<int>(c.medians.size()));
        ASSERT_EQ(series.Mode(), GapChartMode::kDays) << c.name;
        EXPECT_EQ(series.FirstDay(), kToday - static_cast<int32_t>(c.medians.size()) + 1) << c.name;
        EXPECT_EQ(Medians(series), c.medians) << c.name;
    }
}

TEST(TypicalGaps, RecordsOneByOneWhileTheyFitElseByDayOrWeek) {
    // Two undated records, two cigarettes 40 and 20 days ago, and three on each of the last
    // four days (gaps of 30 and 70 within each).
    HistoryRecords records;
    Fill(records, {{50, kNoTime}, {50, kNoTime}, {600, Ago(40, 600)}, {40, Ago(40, 640)}, {900, Ago(20, 600)},
                   {60, Ago(20, 660)}});
    for (int32_t daysAgo = 3; daysAgo >= 0; --daysAgo) {
        Fill(records, {{900, Ago(daysAgo, 600)}, {30, Ago(daysAgo, 630)}, {70, Ago(daysAgo, 700)}});
    }
    struct Case {
        ChartPeriod period;
        int columns;
        GapChartMode mode;
        size_t first; // kRecords: the first record shown
        size_t count; // records or weeks
        std::vector<double> medians;
    };
    const Case cases[] = {
        {kAllHistory, 18, GapChartMode::kRecords, 0, 18, {}},
        {kLast30Days, 14, GapChartMode::kRecords, 4, 14, {}}, // from the first record of the last 30 days
        {kLast90Days, 0, GapChartMode::kRecords, 2, 16, {}},  // no plot: nothing to work out
        // More records than columns, and more days: weeks from Monday, from the week of the
        // first dated day of the period. Undated records are on no day.
        {kAllHistory, 17, GapChartMode::kWeeks, 0, 7, {40, kNone, kNone, 60, kNone, 50, 50}},
        // The undated records are not of the last year: 16 records.
        {kLastYear, 15, GapChartMode::kWeeks, 0, 7, {40, kNone, kNone, 60, kNone, 50, 50}},
        {kLast30Days, 13, GapChartMode::kWeeks, 0, 4, {60, kNone, 50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(PeriodName(c.period)) + ", " + std::to_string(c.columns) + " columns");
        const GapSeries series(records, c.period, kToday, c.columns);
        ASSERT_EQ(series.Mode(), c.mode);
        EXPECT_EQ(series.Count(), c.count);
        if (c.mode == GapChartMode::kRecords) {
            EXPECT_EQ(series.FirstRecord(), c.first);
        } else {
            EXPECT_EQ(WeekStart(series.FirstDay()), series.FirstDay());
            EXPECT_EQ(series.FirstDay() + 7 * static_cast<int32_t>(c.count - 1), WeekStart(kToday)) << "ends this week";
            EXPECT_EQ(Medians(series), c.medians);
        }
    }

    // A history without times has no days: it stays record by record however long it is.
    HistoryRecords undated;
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(undated.Append({30, kNoTime, EntryKind::Smoke, true}));
    }
    const GapSeries plain(undated, kAllHistory, kToday, 10);
    EXPECT_EQ(plain.Mode(), GapChartMode::kRecords);
    EXPECT_EQ(plain.Count(), 50u);
}

TEST(TypicalGaps, TheAverageIsOverTheCalendarDaysOfItsSpan) {
    // Typical gaps of 100 nine days ago, 40 two days ago and 10 today: the average of the last
    // 7 days counts only the days that have one, and is none where none of them has.
    HistoryRecords records;
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(records.Append({30, kNoTime, EntryKind::Smoke, true})); // more records than days
    }
    Fill(records, {{600, Ago(12, 600)}, {0, Ago(11, 600)}, {900, Ago(9, 500)}, {100, Ago(9, 600)},
                   {900, Ago(2, 500)}, {40, Ago(2, 540)}, {900, Ago(0, 500)}, {10, Ago(0, 510)}});
    const GapSeries series(records, kAllHistory, kToday, 13);
    ASSERT_EQ(series.Mode(), GapChartMode::kDays);
    ASSERT_EQ(series.Count(), 13u);
    const struct {
        int32_t daysAgo;
        bool has;
        double average;
    } expected[] = {{12, false, 0}, {11, false, 0}, {9, true, 100}, {3, true, 100}, {2, true, 40},
                    {1, true, 40}, {0, true, 25}};
    for (const auto& e : expected) {
        const TypicalGap& day = series.At(static_cast<size_t>(12 - e.daysAgo));
        EXPECT_EQ(day.hasAverage, e.has) << e.daysAgo;
        if (e.has) {
            EXPECT_DOUBLE_EQ(day.average, e.average) << e.daysAgo;
        }
    }
    EXPECT_DOUBLE_EQ(series.Highest(), 100);
}

TEST(TypicalGaps, PeriodsAndWeeks) {
    EXPECT_EQ(PeriodFirstDay(kLast30Days, kToday), kToday - 29);
    EXPECT_EQ(PeriodFirstDay(kLast90Days, kToday), kToday - 89);
    EXPECT_EQ(PeriodFirstDay(kLastYear, kToday), kToday - 364);
    EXPECT_EQ(PeriodFirstDay(kAllHistory, kToday), INT32_MIN);
    EXPECT_EQ(PeriodFirstDay(kLast30Days, INT32_MIN + 3), INT32_MIN); // no day before the first
    const struct {
        int32_t day;
        int32_t monday;
    } weeks[] = {{kToday, kToday - 2}, {kToday - 2, kToday - 2}, {kToday - 3, kToday - 9}, {0, -3}, {-3, -3},
                 {-4, -10}, {4, 4}};
    for (const auto& w : weeks) {
        EXPECT_EQ(WeekStart(w.day), w.monday) << w.day;
    }
}

TEST(TypicalGaps, APeriodWithNothingToShowSaysSo) {
    HistoryRecords none;
    HistoryRecords undated;
    Fill(undated, {{30, kNoTime}, {40, kNoTime}});
    HistoryRecords old;
    Fill(old, {{30, Ago(100, 600)}, {40, Ago(100, 640)}});
    HistoryRecords singles; // one cigarette a day: no gap within a day
    Fill(singles, {{1400, Ago(2, 600)}, {1440, Ago(1, 600)}, {1440, Ago(0, 600)}});
    const struct {
        const char* name;
        const HistoryRecords& records;
        ChartPeriod period;
        int columns;
        const char* text;
    } cases[] = {
        {"no records", none, kAllHistory, 100, "No records yet. The gaps show here from the first cigarette on."},
        {"undated, all", undated, kAllHistory, 100, nullptr},
        {"undated, a period", undated, kLast30Days, 100,
         "No record holds its date yet. The gaps of a period show from the next cigarette on."},
        {"old, 90 days", old, kLast90Days, 100, "No cigarette in the last 90 days."},
        {"old, a year", old, kLastYear, 100, nullptr},
        {"one a day, by week", singles, kAllHistory, 2,
         "No day of this period holds two cigarettes, so there is no gap within a day to show."},
        {"one a day, one by one", singles, kAllHistory, 100, nullptr},
    };
    for (const auto& c : cases) {
        const GapSeries series(c.records, c.period, kToday, c.columns);
        const char* text = GapChartNothingText(c.records, series, c.period);
        EXPECT_EQ(std::string(text ? text : "(none)"), std::string(c.text ? c.text : "(none)")) << c.name;
    }
}
