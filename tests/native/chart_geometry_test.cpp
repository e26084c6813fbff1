// The Statistics charts' geometry from fixed sizes: scales, the cut at a day, points and bars.
#include <gtest/gtest.h>

#include <vector>

#include "stats/ChartGeometry.h"

namespace {

// Pins the chart arithmetic to pixel values worked out by hand, without drawing anything. The
// tests follow the way a chart is built: a scale top is chosen from the highest value, a plot is
// cut out of the area, and records or day counts are then placed in it as points, columns or bars.
// The last tests cover the label texts and the sentence shown in place of an empty chart. Fill
// supplies records without a date, which matters to that last test as well as to the gap charts.
void Fill(HistoryRecords& records, const std::vector<int32_t>& gaps, EntryKind kind = EntryKind::Smoke) {
    for (int32_t gap : gaps) {
        ASSERT_TRUE(records.Append({gap, kNoTime, kind, false}));
    }
}

} // namespace

TEST(ChartScale, TopsAreReadableAndGapsStopAtADay) {
    // A top is at least 10, even for negative gaps, and at most 1440 minutes, a day. Between them
    // it steps up to the next round value: 61 gives 90 and 100 gives 120.
    const struct {
        int32_t highest;
        int32_t top;
    } gaps[] = {{-50, 10}, {0, 10}, {10, 10}, {11, 20}, {61, 90}, {100, 120}, {1000, 1440},
                {1440, 1440}, {1441, 1440}, {INT32_MAX, 1440}};
    for (const auto& c : gaps) {
        EXPECT_EQ(GapScaleTop(c.highest), c.top) << c.highest;
    }
    // Tops start at 2 and a count that is itself a top keeps it: 10 stays 10, 11 goes to 20. The
    // largest count must not overflow, so its top ends just below it.
    const struct {
        uint32_t highest;
        uint32_t top;
    } days[] = {{0, 2}, {1, 2}, {3, 4}, {10, 10}, {11, 20}, {41, 50}, {61, 80}, {85, 100}, {1234, 2000},
                {UINT32_MAX, UINT32_MAX - 1}};
    for (const auto& c : days) {
        EXPECT_EQ(DayScaleTop(c.highest), c.top) << c.highest;
    }
}

TEST(ChartScale, PlotsLeaveRoomForLabelsAndVanishWhenTooSmall) {
    const PixelBox area = {100, 50, 500, 250};
    const LabelRoom room = {13, 20};
    const PixelBox gaps = GapPlot(area, room, kChartScale96);
    EXPECT_EQ(gaps.left, 100 + 20 + 6);
    EXPECT_EQ(gaps.right, 500 - 6);
    EXPECT_EQ(gaps.top, 50 + 13 + 4 + kCutStrip); // the legend, then the cut marks' strip
    EXPECT_EQ(gaps.bottom, 250 - 13 - 4);
    const PixelBox days = DayPlot(area, room, kChartScale96);
    EXPECT_EQ(days.left, gaps.left);
    EXPECT_LT(days.top, gaps.top);
    EXPECT_EQ(days.bottom, gaps.bottom);
    // The margins alone use up these areas: with a width of 30 the left edge would be 20 + 6 = 26
    // and the right edge 30 - 6 = 24.
    EXPECT_TRUE(GapPlot({0, 0, 30, 40}, room, kChartScale96).Empty());
    EXPECT_TRUE(DayPlot({0, 0, 20, 200}, room, kChartScale96).Empty());

    // At 144 DPI every margin is half as wide again; the labels' room is the caller's.
    const ChartScale scale144 = {144};
    const PixelBox large = GapPlot(area, room, scale144);
    EXPECT_EQ(large.left, 100 + 20 + 9);
    EXPECT_EQ(large.right, 500 - 9);
    EXPECT_EQ(large.top, 50 + 13 + 6 + 12);
    EXPECT_EQ(large.bottom, 250 - 13 - 6);
    // The day plot keeps only half a label's height free above it, 13 / 2 = 6 in whole pixels, and
    // has no strip for cut marks.
    EXPECT_EQ(DayPlot(area, room, scale144).top, 50 + 13 / 2 + 6);
    const struct {
        int dpi;
        int at96;
        int px;
    } sizes[] = {{96, 3, 3}, {120, 3, 4}, {144, 3, 5}, {144, 1, 2}, {192, 8, 16}, {168, 1, 2}};
    // Sizes scale by dpi / 96 and round to the nearest pixel, halves upward: 3 at 120 DPI is 3.75
    // and gives 4, 3 at 144 is 4.5 and gives 5.
    for (const auto& c : sizes) {
        EXPECT_EQ(ChartScale{c.dpi}.Px(c.at96), c.px) << c.at96 << " at " << c.dpi;
    }
}

TEST(GapGeometry, PointsShareTheWidthInOrderAndGapsRiseToTheTop) {
    HistoryRecords records;
    Fill(records, {0, 45, 90, 3000});
    const GapGeometry geometry = MakeGapGeometry({0, 10, 100, 110}, records);
    EXPECT_EQ(geometry.scaleTop, kGapCutMinutes); // a gap of more than a day is cut
    // Four records share 100 pixels, so each has a slot of 25 and its point sits in the middle:
    // 12.5 becomes 12, and the next 37.5 becomes 37.
    EXPECT_EQ(geometry.X(0), 12);
    EXPECT_EQ(geometry.X(1), 37);
    EXPECT_EQ(geometry.X(2), 62);
    EXPECT_EQ(geometry.X(3), 87);
    // The plot's bottom of 110 is exclusive, so zero lies on row 109. Half a day rises 49.5 of the
    // 99 rows and lands on 59; gaps below zero or above a day stop at the edges.
    EXPECT_EQ(geometry.Y(0), 109);
    EXPECT_EQ(geometry.Y(-10), 109);
    EXPECT_EQ(geometry.Y(720), 59);
    EXPECT_EQ(geometry.Y(1440), 10);
    EXPECT_EQ(geometry.Y(3000), 10);

    HistoryRecords one;
    Fill(one, {45});
    const GapGeometry single = MakeGapGeometry({20, 0, 120, 61}, one);
    EXPECT_EQ(single.scaleTop, 60);
    EXPECT_EQ(single.X(0), 70); // alone, in the middle
    // With 61 rows for a top of 60, each minute is one row: 60 - 45 = 15.
    EXPECT_EQ(single.Y(45), 15);
}

TEST(GapColumns, OneColumnPerRecordWhileTheyFit) {
    HistoryRecords records;
    Fill(records, {10, 3000, 40});
    Fill(records, {-20}, EntryKind::Cheat);
    const GapGeometry geometry = MakeGapGeometry({0, 0, 40, 100}, records);
    GapColumns columns(geometry, records);
    GapColumn column;
    const struct {
        int x;
        GapKind kind;
        int32_t gap;
        bool cut;
        double average;
    } expected[] = {{5, kSmokeGap, 10, false, 10}, {15, kSmokeGap, 3000, true, 1505},
                    {25, kSmokeGap, 40, false, 3050.0 / 3}, {35, kCheatGap, 0, false, 762.5}};
    // The average runs over the records so far. The cut gap enters it in full, (10 + 3000) / 2 =
    // 1505, while the gap of -20 counts as 0, giving 3050 / 4 = 762.5.
    for (const auto& e : expected) {
        ASSERT_TRUE(columns.Next(&column));
        EXPECT_EQ(column.x, e.x);
        EXPECT_EQ(column.kinds[e.kind].count, 1u);
        EXPECT_EQ(column.kinds[e.kind].low, e.gap);
        EXPECT_EQ(column.kinds[e.kind].high, e.gap);
        EXPECT_EQ(column.cut, e.cut);
        EXPECT_DOUBLE_EQ(column.average, e.average);
    }
    EXPECT_FALSE(columns.Next(&column));
}

TEST(GapColumns, MoreRecordsThanPixelsReduceToEachColumnsLowestAndHighest) {
    // 1000 records over 100 columns: ten to a column, the kinds mixed.
    HistoryRecords records;
    for (int32_t i = 0; i < 1000; ++i) {
        const EntryKind kind = i % 10 == 3 ? EntryKind::Cheat : i % 10 == 7 ? EntryKind::Bulk : EntryKind::Smoke;
        // Each gap equals its index, so a column's lowest and highest are known in advance. Record
        // 425 alone becomes 5000, a Smoke gap longer than a day, which must mark column 42 as cut.
        ASSERT_TRUE(records.Append({i % 10 == 5 && i / 10 == 42 ? 5000 : i, kNoTime, kind, false}));
    }
    const GapGeometry geometry = MakeGapGeometry({0, 0, 100, 200}, records);
    GapColumns columns(geometry, records);
    GapColumn column;
    int seen = 0;
    while (columns.Next(&column)) {
        // Columns must come from left to right with none skipped, as the expected values below are
        // derived from the number seen.
        ASSERT_EQ(column.x, seen);
        const int32_t first = seen * 10;
        EXPECT_EQ(column.kinds[kCheatGap].count, 1u);
        EXPECT_EQ(column.kinds[kCheatGap].low, first + 3);
        EXPECT_EQ(column.kinds[kBulkGap].count, 1u);
        EXPECT_EQ(column.kinds[kSmokeGap].count, 8u);
        EXPECT_EQ(column.kinds[kSmokeGap].low, first);
        EXPECT_EQ(column.kinds[kSmokeGap].high, seen == 42 ? 5000 : first + 9);
        EXPECT_EQ(column.cut, seen == 42);
        ++seen;
    }
    EXPECT_EQ(seen, 100);
}

TEST(DayGeometry, ThirtyBarsWithTodayAtTheRight) {
    uint32_t counts[kChartDays] = {};
    counts[0] = 3;
    counts[10] = 7;
    counts[29] = 9;
    const DayGeometry geometry = MakeDayGeometry({0, 20, 300, 120}, counts, kChartScale96);
    // The highest count, 9, gives a top of 10, so the 100-pixel plot has 10 pixels per cigarette:
    // a count of 3 reaches from 120 up to 90.
    EXPECT_EQ(geometry.scaleTop, 10u);
    const struct {
        int index;
        uint32_t count;
        PixelBox bar;
    } bars[] = {
        {0, 3, {1, 90, 9, 120}},    // a quarter of the slot free, half on each side
        {10, 7, {101, 50, 109, 120}},
        {29, 9, {291, 30, 299, 120}}, // today ends at the right
        {5, 0, {51, 120, 59, 120}},   // no cigarette: no height
        {29, 25, {291, 20, 299, 120}}, // past the scale's top, no higher than the plot
    };
    EXPECT_EQ(geometry.emptyMark, kEmptyDayMark);
    for (const auto& b : bars) {
        const PixelBox bar = geometry.Bar(b.index, b.count);
        EXPECT_EQ(bar.left, b.bar.left) << b.index;
        EXPECT_EQ(bar.top, b.bar.top) << b.index;
        EXPECT_EQ(bar.right, b.bar.right) << b.index;
        EXPECT_EQ(bar.bottom, b.bar.bottom) << b.index;
    }
    // A width that thirty does not divide still spans the plot, with bars in order.
    const DayGeometry odd = MakeDayGeometry({7, 0, 7 + 317, 50}, counts, kChartScale96);
    int right = 7;
    for (int i = 0; i < kChartDays; ++i) {
        const PixelBox bar = odd.Bar(i, counts[i]);
        // No bar may start before the one to its left has ended, whatever way the uneven slots are
        // rounded.
        EXPECT_GE(bar.left, right) << i;
        EXPECT_GT(bar.right, bar.left) << i;
        right = bar.right;
    }
    // The last bar stops a little short of the plot's edge because part of its slot is left free.
    EXPECT_GE(right, 7 + 317 - 3);
}

TEST(DayGeometry, AnyCigaretteIsTallerThanAnEmptyDay) {
    // One cigarette beside a day of 79: its share of a 40-pixel plot rounds to nothing.
    uint32_t counts[kChartDays] = {};
    counts[3] = 79;
    counts[4] = 1;
    // The plot stays 40 pixels high at both resolutions while the empty-day mark grows, so the
    // least bar height must follow the mark and not the plot.
    for (int dpi : {96, 144}) {
        const DayGeometry geometry = MakeDayGeometry({0, 0, 300, 40}, counts, ChartScale{dpi});
        ASSERT_EQ(geometry.scaleTop, 80u);
        EXPECT_EQ(geometry.emptyMark, ChartScale{dpi}.Px(kEmptyDayMark));
        EXPECT_EQ(geometry.Bar(4, 1).Height(), 2 * geometry.emptyMark) << dpi;
        EXPECT_EQ(geometry.Bar(5, 0).Height(), 0) << dpi;
        // At half a pixel per cigarette 79 comes to 39.5, cut to 39.
        EXPECT_EQ(geometry.Bar(3, 79).Height(), 39) << dpi; // a share above the least is kept
    }
    // A plot lower than the least bar: the bar fills it, and no more.
    const DayGeometry flat = MakeDayGeometry({0, 0, 300, 5}, counts, kChartScale96);
    EXPECT_EQ(flat.Bar(4, 1).Height(), 5);
}

TEST(ChartLabels, MinutesAndCalendarDays) {
    // Every label of a scale in the unit of its top: minutes up to 90, hours from 2 on.
    const struct {
        int32_t minutes;
        int32_t scaleTop;
        const char* text;
    } gaps[] = {{0, 90, "0"},       {45, 90, "45m"},   {90, 90, "90m"},     {30, 60, "30m"},  {60, 60, "60m"},
                {0, 1440, "0"},     {60, 120, "1h"},   {90, 180, "1.5h"},   {180, 180, "3h"}, {720, 1440, "12h"},
                {1440, 1440, "24h"}, {100, 1440, "1.7h"}};
    // Zero carries no unit. Hours get one decimal only where they need it: 60 minutes is 1h, 90 is
    // 1.5h, and 100 is rounded to 1.7h.
    for (const auto& c : gaps) {
        char text[16];
        FormatGapLabel(c.minutes, c.scaleTop, text);
        EXPECT_STREQ(text, c.text) << c.minutes << " of " << c.scaleTop;
    }
    EXPECT_FALSE(GapScaleInHours(90));
    EXPECT_TRUE(GapScaleInHours(120));
    const struct {
        int32_t day;
        const char* text;
    } days[] = {{0, "1 Jan"}, {-1, "31 Dec"}, {59, "1 Mar"}, {19782, "29 Feb"}, {11017, "1 Mar"},
                {20810, "23 Dec"}, {20541, "29 Mar"}};
    // Days count from 1 January 1970, so 59 is 31 + 28 days later, 1 Mar. Day 19723 opens the leap
    // year 2024, which makes 19782 its 29 Feb, and -1 shows that days before the start work too.
    for (const auto& c : days) {
        char text[16];
        FormatDayLabel(c.day, text);
        EXPECT_STREQ(text, c.text) << c.day;
    }
}

TEST(ChartLabels, ChartsWithNothingToShowSaySo) {
    HistoryRecords none;
    HistoryRecords undated;
    Fill(undated, {30});
    HistoryRecords dated;
    // A time of {0, 0} counts as a date, unlike the kNoTime that Fill stores.
    ASSERT_TRUE(dated.Append({30, {0, 0}, EntryKind::Smoke, false}));
    uint32_t empty[kChartDays] = {};
    uint32_t oneDay[kChartDays] = {};
    oneDay[3] = 1;
    EXPECT_STREQ(DayChartNothingText(none, empty),
                 "No record holds its date yet. The days are counted from the next cigarette on.");
    EXPECT_STREQ(DayChartNothingText(undated, empty),
                 "No record holds its date yet. The days are counted from the next cigarette on.");
    EXPECT_STREQ(DayChartNothingText(dated, empty), "No cigarette in the last 30 days.");
    // A null pointer means that there are bars to draw and no sentence is needed.
    EXPECT_EQ(DayChartNothingText(dated, oneDay), nullptr);
}
