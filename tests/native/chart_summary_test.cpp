// What a screen reader reads for each chart: its title, in the unit of its scale, and the
// figures that the picture shows.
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

void AddOnDay(HistoryRecords& records, int32_t day, int count) {
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(records.Append({60, {day * 1440 + 600 + i, 60}, EntryKind::Smoke, false}));
    }
}

std::string GapSummary(const HistoryRecords& records) {
    char text[512];
    SummariseGapChart(records, text, sizeof text);
    return text;
}

std::string DaySummary(const HistoryRecords& records) {
    char text[512];
    SummariseDayChart(records, kToday, text, sizeof text);
    return text;
}

} // namespace

TEST(ChartSummary, TheGapChartsTitleNamesTheUnitOfItsScale) {
    EXPECT_STREQ(GapChartTitle(Gaps({})), "Gaps between cigarettes [minutes]");
    EXPECT_STREQ(GapChartTitle(Gaps({30, 90})), "Gaps between cigarettes [minutes]");
    EXPECT_STREQ(GapChartTitle(Gaps({30, 91})), "Gaps between cigarettes [hours]");
    EXPECT_STREQ(GapChartTitle(Gaps({30, 5000})), "Gaps between cigarettes [hours]");
}

TEST(ChartSummary, TheGapChartSaysWhatItsMarksShow) {
    const struct {
        std::vector<int32_t> gaps;
        const char* text;
    } cases[] = {
        {{}, "Gaps between cigarettes [minutes]: No records yet. The gaps show here from the first cigarette on."},
        {{45},
         "Gaps between cigarettes [minutes]: 1 record on a scale up to 60m; the last 45m, the average of the last 20 "
         "45m, the shortest 45m, the longest 45m."},
        // A negative gap counts as none; the average rounds to the nearest minute.
        {{-5, 100, 126},
         "Gaps between cigarettes [hours]: 3 records on a scale up to 3h; the last 2h 6m, the average of the last 20 "
         "1h 15m, the shortest 0m, the longest 2h 6m."},
        {{3000, 60, 1441, 120},
         "Gaps between cigarettes [hours]: 4 records on a scale up to 24h; the last 2h, the average of the last 20 "
         "19h 15m, the shortest 1h, the longest 50h; 2 over a day, drawn at the top."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GapSummary(Gaps(c.gaps)), c.text);
    }
    // The average is that of the last 20 only, as the chart's line ends.
    std::vector<int32_t> gaps(30, 600);
    gaps.resize(50, 60);
    EXPECT_NE(GapSummary(Gaps(gaps)).find("the average of the last 20 1h,"), std::string::npos) << GapSummary(Gaps(gaps));
}

TEST(ChartSummary, TheDayChartSaysTodayTheBusiestDayAndTheDaysWithout) {
    HistoryRecords none;
    HistoryRecords month;
    AddOnDay(month, kToday, 3);
    AddOnDay(month, kToday - 3, 7);
    AddOnDay(month, kToday - 20, 7); // as busy, but earlier: the latest is named
    AddOnDay(month, kToday - 29, 1);
    AddOnDay(month, kToday - 30, 9); // before the thirty days
    HistoryRecords busyToday;
    AddOnDay(busyToday, kToday, 12);
    AddOnDay(busyToday, kToday - 1, 1);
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
    SummariseGapChart(Gaps({45, 60}), text, sizeof text);
    EXPECT_STREQ(text, "Gaps betwee");
    SummariseDayChart(Gaps({45}), kToday, text, sizeof text);
    EXPECT_STREQ(text, "Cigarettes ");
}
