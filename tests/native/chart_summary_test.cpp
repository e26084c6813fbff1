// What a screen reader reads for each chart: its title, in the unit of its scale, and the
// figures that the picture shows, record by record or day by day as the chart shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stats/ChartSummary.h"

namespace {

constexpr int32_t kToday = 20810; // 23 Dec 2026

HistoryRecords Gaps(const std::vector<int32_t>& gaps, EntryKind kind = EntryKind::Smoke) {
    HistoryRecords records;
    for (int32_t gap : gaps) {
        EXPECT_TRUE(records.Append({gap, kNoTime, kind, false}));
    }
    return records;
}

// Records of a day, each with its gap, an hour apart from ten in the morning.
void AddDay(HistoryRecords& records, int32_t day, const std::vector<int32_t>& gaps) {
    int32_t minute = 600;
    for (int32_t gap : gaps) {
        ASSERT_TRUE(records.Append({gap, {day * 1440 + minute, 60}, EntryKind::Smoke, false}));
        minute += 60;
    }
}

std::string GapSummary(const HistoryRecords& records, ChartPeriod period = kAllHistory, int columns = 600) {
    const GapSeries series(records, period, kToday, columns);
    char text[512];
    EXPECT_STREQ(SummariseGapChart(records, series, period, kToday, text, sizeof text), GapChartTitle(records, series))
        << "the title that the window's heading shows";
    return text;
}

std::string Title(const HistoryRecords& records, int columns = 600) {
    return GapChartTitle(records, GapSeries(records, kAllHistory, kToday, columns));
}

std::string DaySummary(const HistoryRecords& records) {
    char text[512];
    SummariseDayChart(records, kToday, text, sizeof text);
    return text;
}

} // namespace

TEST(ChartSummary, TheGapChartsTitleNamesTheUnitOfItsScale) {
    EXPECT_EQ(Title(Gaps({})), "Gaps between cigarettes [minutes]");
    EXPECT_EQ(Title(Gaps({30, 90})), "Gaps between cigarettes [minutes]");
    EXPECT_EQ(Title(Gaps({30, 91})), "Gaps between cigarettes [hours]");
    EXPECT_EQ(Title(Gaps({30, 5000})), "Gaps between cigarettes [hours]");
}

TEST(ChartSummary, TheGapChartSaysWhatItsRecordsShow) {
    const struct {
        std::vector<int32_t> gaps;
        const char* text;
    } cases[] = {
        {{},
         "Gaps between cigarettes [minutes], over the whole history: No records yet. The gaps show here from the first "
         "cigarette on."},
        {{45},
         "Gaps between cigarettes [minutes], over the whole history: 1 gap from record 1 on, on a scale up to 60m; the "
         "last 45m, the average of the last 20 45m, the shortest 45m, the longest 45m."},
        // A negative gap counts as none; the average rounds to the nearest minute.
        {{-5, 100, 126},
         "Gaps between cigarettes [hours], over the whole history: 3 gaps from record 1 on, on a scale up to 3h; the "
         "last 2h 6m, the average of the last 20 1h 15m, the shortest 0m, the longest 2h 6m."},
        {{3000, 60, 1441, 120},
         "Gaps between cigarettes [hours], over the whole history: 4 gaps from record 1 on, on a scale up to 24h; the "
         "last 2h, the average of the last 20 19h 15m, the shortest 1h, the longest 50h; 2 over a day, drawn at the "
         "top."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GapSummary(Gaps(c.gaps)), c.text);
    }
    // The average is that of the last 20 only, as the chart's line ends.
    std::vector<int32_t> gaps(30, 600);
    gaps.resize(50, 60);
    EXPECT_NE(GapSummary(Gaps(gaps)).find("the average of the last 20 1h,"), std::string::npos) << GapSummary(Gaps(gaps));
    // A period shows its own records: those before it are left out, and counted from the first of it.
    HistoryRecords month;
    AddDay(month, kToday - 40, {300});
    AddDay(month, kToday - 2, {200, 50});
    EXPECT_EQ(GapSummary(month, kLast30Days),
              "Gaps between cigarettes [hours], over the last 30 days: 2 gaps from record 2 on, on a scale up to 4h; the "
              "last 50m, the average of the last 20 2h 5m, the shortest 50m, the longest 3h 20m.");
}

TEST(ChartSummary, TheGapChartSaysWhatItsDaysAndWeeksShow) {
    // Three days whose gaps within the day have the medians 75, 50 and 100 minutes; the first
    // gap of each day runs through the night and is no gap within a day.
    HistoryRecords records;
    AddDay(records, kToday - 2, {600, 60, 90});
    AddDay(records, kToday - 1, {500, 40, 50, 120});
    AddDay(records, kToday, {480, 100});
    EXPECT_EQ(GapSummary(records, kAllHistory, 5),
              "Gaps between cigarettes [hours], over the whole history: the typical gap of each day from 21 Dec to "
              "today, on a scale up to 2h; the last 1h 40m (today), the average of the last 7 days 1h 15m, the lowest "
              "50m, the highest 1h 40m.");
    // Too many days for the plot: one week, the median of all six gaps within a day.
    EXPECT_EQ(GapSummary(records, kAllHistory, 2),
              "Gaps between cigarettes [minutes], over the whole history: the typical gap of each week from 21 Dec to "
              "today, on a scale up to 90m; the last 1h 15m (this week), the average of the last 4 weeks 1h 15m, the "
              "lowest 1h 15m, the highest 1h 15m.");
    // The last day with a typical gap is named when it is not today.
    HistoryRecords older;
    AddDay(older, kToday - 3, {600, 60, 90});
    AddDay(older, kToday - 2, {500, 40});
    AddDay(older, kToday, {480});
    EXPECT_NE(GapSummary(older, kAllHistory, 4).find("the last 40m (21 Dec)"), std::string::npos)
        << GapSummary(older, kAllHistory, 4);
    // A week long past: named by its Monday, too old for the average, and its typical gap of
    // more than a day cut at the top of the scale.
    HistoryRecords longAgo;
    AddDay(longAgo, kToday - 40, {600, 2000, 2000});
    AddDay(longAgo, kToday, {480});
    EXPECT_EQ(GapSummary(longAgo, kAllHistory, 2),
              "Gaps between cigarettes [hours], over the whole history: the typical gap of each week from 9 Nov to "
              "today, on a scale up to 24h; the last 33h 20m (the week of 9 Nov), the lowest 33h 20m, the highest "
              "33h 20m; 1 over the scale, drawn at the top.");
}

TEST(ChartSummary, TheDayChartSaysTodayTheBusiestDayAndTheDaysWithout) {
    HistoryRecords none;
    HistoryRecords month;
    AddDay(month, kToday, std::vector<int32_t>(3, 60));
    AddDay(month, kToday - 3, std::vector<int32_t>(7, 60));
    AddDay(month, kToday - 20, std::vector<int32_t>(7, 60)); // as busy, but earlier: the latest is named
    AddDay(month, kToday - 29, {60});
    AddDay(month, kToday - 30, std::vector<int32_t>(9, 60)); // before the thirty days
    HistoryRecords busyToday;
    AddDay(busyToday, kToday - 1, {60});
    AddDay(busyToday, kToday, std::vector<int32_t>(12, 60));
    const struct {
        const HistoryRecords& records;
        const char* text;
    } cases[] = {
        {none, "Cigarettes per day [last 30 days]: No record holds its date yet. The days are counted from the next "
               "cigarette on."},
        {month, "Cigarettes per day [last 30 days]: on a scale up to 8, today 3; the most 7, on 20 Dec; 26 days without "
                "a cigarette; 18 in all."},
        {busyToday, "Cigarettes per day [last 30 days]: on a scale up to 20, today 12; the most 12, today; 28 days "
                    "without a cigarette; 13 in all."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DaySummary(c.records), c.text);
    }
}

TEST(ChartSummary, ASmallBufferHoldsWhatFitsTerminated) {
    char text[12];
    const HistoryRecords records = Gaps({45, 60});
    SummariseGapChart(records, GapSeries(records, kAllHistory, kToday, 600), kAllHistory, kToday, text, sizeof text);
    EXPECT_STREQ(text, "Gaps betwee");
    SummariseDayChart(records, kToday, text, sizeof text);
    EXPECT_STREQ(text, "Cigarettes ");
}
