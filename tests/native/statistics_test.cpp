// The Statistics window's figures, its per-day counts and the moving average of the gaps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "history/DataFileFormat.h"
#include "stats/ChartGeometry.h"
#include "stats/Statistics.h"

namespace {

constexpr int32_t kToday = 20810; // 2026-12-23

// A time on the local clock: `minute` minutes into the calendar day `day`.
RecordTime At(int32_t day, int32_t minute, int16_t offset = 60) { return {day * 1440 + minute, offset}; }

void Fill(HistoryRecords& records, const std::vector<HistoryRecord>& list) {
    for (const HistoryRecord& record : list) {
        ASSERT_TRUE(records.Append(record));
    }
}

constexpr int32_t kCeiling = 9999999;

std::string Figures(const HistoryRecords& records, int32_t today = kToday, int32_t interval = 100,
                    int32_t ceiling = kCeiling) {
    char text[1024];
    FormatFigures(records, today, interval, ceiling, text, sizeof text);
    return text;
}

// The line of the text that starts with `start`, without its line end; empty when none does.
std::string LineOf(const std::string& text, const std::string& start) {
    const size_t at = text.find(start);
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
}

} // namespace

TEST(StatisticsFigures, CountKindsGapsAndBothWeeks) {
    HistoryRecords records;
    Fill(records, {
        {100, At(kToday, 600), EntryKind::Smoke, true},
        {120, At(kToday, 30), EntryKind::Smoke, true},       // 120 is not a long gap
        {130, At(kToday - 6, 0), EntryKind::Cheat, true},
        {200, At(kToday - 7, 1439), EntryKind::Bulk, false}, // last week's newest minute
        {-5, At(kToday - 13, 0), EntryKind::Smoke, false},   // negative: no gap
        {121, At(kToday - 14, 900), EntryKind::Smoke, false},// before both weeks
        {2000, At(kToday + 1, 10), EntryKind::Cheat, false}, // dated after today: counts on today
        {90, kNoTime, EntryKind::Smoke, true},
    });
    const HistoryFigures figures = ComputeFigures(records, kToday);
    EXPECT_EQ(figures.records, 8u);
    EXPECT_EQ(figures.smoke, 5u);
    EXPECT_EQ(figures.cheat, 2u);
    EXPECT_EQ(figures.bulk, 1u);
    EXPECT_EQ(figures.longGaps, 4u);
    EXPECT_EQ(figures.longGapAverage, (130 + 200 + 121 + 2000) / 4);
    EXPECT_TRUE(figures.hasLongest);
    EXPECT_EQ(figures.longestGap, 2000);
    EXPECT_EQ(figures.thisWeek, 4u);
    EXPECT_EQ(figures.lastWeek, 2u);
    EXPECT_EQ(figures.thisWeekDays, 7);
    EXPECT_EQ(figures.lastWeekDays, 7);

    // The long-gap average is the one that sets the starting interval (which adds 7 to it).
    HistoryAverage average;
    for (const HistoryRecord& record : records) {
        average.Add(record.minutes);
    }
    int32_t interval = 0;
    ASSERT_TRUE(average.Interval(INT32_MAX, &interval));
    EXPECT_EQ(interval - 7, figures.longGapAverage);

    EXPECT_EQ(Figures(records),
              "Records: 8 (5 Smoke, 2 Cheat, 1 Bulk)\n"
              "Average gap over 2 hours: 612 minutes (a start sets the interval to the data file's average plus 7)\n"
              "Longest gap: 2000 minutes\n"
              "Cigarettes a day, from dated records: 0.6 over the last 7 days, 0.3 over the 7 days before; your first "
              "week: 0.3 a day, now 0.3 more a day (+100 %)\n"
              "At your pace of 0.1 Smoke! a day, the interval reaches 2 hours around Wed 12 May and 3 hours around "
              "Wed 5 Jul 2028.\n");
}

TEST(StatisticsFigures, SayNoneWhereThereIsNothingToCount) {
    HistoryRecords empty;
    EXPECT_EQ(Figures(empty),
              "Records: 0 (0 Smoke, 0 Cheat, 0 Bulk)\n"
              "Average gap over 2 hours: none yet\n"
              "Longest gap: none yet\n"
              "Cigarettes a day: no record holds its date yet\n"
              "No forecast of the interval: no Smoke! in the 14 days before today.\n");

    // Short and negative gaps only, undated: a longest gap of 0 but no long gap and no dates.
    HistoryRecords shortGaps;
    Fill(shortGaps, {{-3, kNoTime, EntryKind::Smoke, true}, {0, kNoTime, EntryKind::Bulk, true}});
    EXPECT_EQ(Figures(shortGaps),
              "Records: 2 (1 Smoke, 0 Cheat, 1 Bulk)\n"
              "Average gap over 2 hours: none yet\n"
              "Longest gap: 0 minutes\n"
              "Cigarettes a day: no record holds its date yet\n"
              "No forecast of the interval: no Smoke! in the 14 days before today.\n");

    HistoryRecords negative;
    Fill(negative, {{-3, At(kToday - 20, 0), EntryKind::Smoke, true}});
    EXPECT_FALSE(ComputeFigures(negative, kToday).hasLongest);
    EXPECT_NE(Figures(negative).find("from dated records: 0.0 over the last 7 days, 0.0 over the 7 days before"),
              std::string::npos);

    // One minute, not "1 minutes".
    HistoryRecords oneMinute;
    Fill(oneMinute, {{1, kNoTime, EntryKind::Smoke, true}});
    EXPECT_NE(Figures(oneMinute).find("Longest gap: 1 minute\n"), std::string::npos) << Figures(oneMinute);
}

TEST(StatisticsFigures, PerDayMeansRoundToTheNearestTenth) {
    struct Case {
        int thisWeek;
        int lastWeek;
        const char* text;
    };
    const Case cases[] = {
        {7, 14, "1.0 over the last 7 days, 2.0 over the 7 days before"},
        {1, 6, "0.1 over the last 7 days, 0.9 over the 7 days before"}, // 0.14 and 0.86
        {150, 4, "21.4 over the last 7 days, 0.6 over the 7 days before"},
    };
    for (const Case& c : cases) {
        HistoryRecords records;
        // A record from before both weeks, so that the dated records span all 14 days.
        ASSERT_TRUE(records.Append({50, At(kToday - 20, 0), EntryKind::Smoke, false}));
        for (int i = 0; i < c.thisWeek; ++i) {
            ASSERT_TRUE(records.Append({50, At(kToday - i % 7, 0), EntryKind::Smoke, false}));
        }
        for (int i = 0; i < c.lastWeek; ++i) {
            ASSERT_TRUE(records.Append({50, At(kToday - 7 - i % 7, 0), EntryKind::Smoke, false}));
        }
        EXPECT_NE(Figures(records).find(c.text), std::string::npos) << Figures(records);
    }
}

// Twenty records on each of the days.
std::vector<int32_t> TwentyOn(const std::vector<int32_t>& days) {
    std::vector<int32_t> all;
    for (int32_t day : days) {
        all.insert(all.end(), 20, day);
    }
    return all;
}

TEST(StatisticsFigures, PerDayMeansAreOverTheDaysThatTheDatedRecordsSpan) {
    struct Case {
        const char* name;
        std::vector<int32_t> days; // one dated record on each, as days before today
        const char* text;
    };
    const Case cases[] = {
        {"two days at 20 a day", TwentyOn({1, 0}), "20.0 over the last 2 days;"},
        {"today only", {0, 0, 0}, "3.0 today;"},
        {"the last week from its first day", {6, 6, 0}, "0.4 over the last 7 days;"},
        {"into the week before", {9, 9, 9, 0}, "0.1 over the last 7 days, 1.0 over the 3 days before;"},
        {"the week before's last day", {7, 7}, "0.0 over the last 7 days, 2.0 over the 1 day before;"},
    };
    for (const Case& c : cases) {
        HistoryRecords records;
        for (int32_t day : c.days) {
            ASSERT_TRUE(records.Append({50, At(kToday - day, 600), EntryKind::Smoke, false}));
        }
        ASSERT_TRUE(records.Append({50, kNoTime, EntryKind::Smoke, true})); // undated: no day
        // Each ends where the comparison with the first week begins.
        const std::string text = Figures(records);
        EXPECT_NE(text.find(std::string("Cigarettes a day, from dated records: ") + c.text), std::string::npos)
            << c.name << ": " << text;
    }
    // A record dated after today counts on today, and spans no day of its own.
    HistoryRecords ahead;
    Fill(ahead, {{50, At(kToday + 1, 30), EntryKind::Smoke, false}, {50, At(kToday, 30), EntryKind::Smoke, false}});
    EXPECT_NE(Figures(ahead).find("from dated records: 2.0 today;"), std::string::npos) << Figures(ahead);
}

TEST(StatisticsFigures, TheFirstWeekBesideTheLastFromTwoWeeksOn) {
    struct Case {
        int32_t datedDays;  // the first dated record is of today - (datedDays - 1)
        int firstWeek;      // cigarettes of its first 7 days
        int lastWeek;       // and of the last 7 days
        const char* text;   // how the line ends
    };
    const Case cases[] = {
        {21, 140, 84, "; your first week: 20.0 a day, now 8.0 fewer a day (-40 %)"},
        {21, 70, 77, "; your first week: 10.0 a day, now 1.0 more a day (+10 %)"},
        {14, 35, 35, "; your first week: 5.0 a day, the same now"}, // two weeks: the first one compared
        {200, 3, 4, "; your first week: 0.4 a day, now 0.1 more a day (+33 %)"},
        {30, 1400, 1399, "; your first week: 200.0 a day, now 0.1 fewer a day (under 1 %)"},
        {13, 35, 35, "; the comparison with your first week starts after two weeks"},
        {1, 1, 1, "; the comparison with your first week starts after two weeks"},
    };
    for (const Case& c : cases) {
        const int32_t first = kToday - c.datedDays + 1;
        HistoryRecords records;
        ASSERT_TRUE(records.Append({50, kNoTime, EntryKind::Smoke, true})); // undated: on no day
        for (int i = 0; i < c.firstWeek; ++i) {
            ASSERT_TRUE(records.Append({50, At(first + i % 7, 600), EntryKind::Smoke, true}));
        }
        if (c.datedDays >= 14) {
            for (int i = 0; i < c.lastWeek; ++i) {
                // One of them dated after today, which counts on today.
                const int32_t day = i == 0 ? kToday + 1 : kToday - i % 7;
                ASSERT_TRUE(records.Append({50, At(day, 600), i % 3 ? EntryKind::Cheat : EntryKind::Smoke, false}));
            }
        }
        const std::string line = LineOf(Figures(records), "Cigarettes a day");
        const std::string end = c.text;
        EXPECT_TRUE(line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0)
            << c.datedDays << " days: " << line;
    }
}

TEST(StatisticsFigures, TheForecastCountsOnTheRuleAtThePaceOfTheLastTwoWeeks) {
    struct Case {
        int32_t interval;
        int smokes; // Smoke! records in the 14 days before today
        int32_t ceiling;
        const char* line;
    };
    const Case cases[] = {
        {65, 14, kCeiling, "At your pace of 1.0 Smoke! a day, the interval reaches 2 hours around Tue 16 Feb and "
                           "3 hours around Sat 17 Apr."},
        // 280 / 3 is 93.3 days, and 1120 / 3 is 373.3: each rounded up, the second a year away.
        {100, 3, kCeiling, "At your pace of 0.2 Smoke! a day, the interval reaches 2 hours around Sat 27 Mar and "
                           "3 hours around Sat 1 Jan 2028."},
        {110, 7, kCeiling, "At your pace of 0.5 Smoke! a day, the interval reaches 2 hours around Tue 12 Jan and "
                           "3 hours around Wed 12 May."},
        {94, 1, kCeiling, "At your pace of 0.1 Smoke! a day, the interval reaches 2 hours around Wed 22 Dec and "
                          "3 hours around Wed 10 Apr 2030."},
        // Whole hours above the interval: from 0 the first is one hour, from 120 it is three.
        {0, 28, kCeiling, "At your pace of 2.0 Smoke! a day, the interval reaches 1 hour around Fri 22 Jan and "
                          "2 hours around Sun 21 Feb."},
        {-40, 28, kCeiling, "At your pace of 2.0 Smoke! a day, the interval reaches 1 hour around Fri 22 Jan and "
                            "2 hours around Sun 21 Feb."},
        {120, 14, kCeiling, "At your pace of 1.0 Smoke! a day, the interval reaches 3 hours around Sun 21 Feb and "
                            "4 hours around Thu 22 Apr."},
        // The interval stops at its ceiling.
        {100, 14, 150, "At your pace of 1.0 Smoke! a day, the interval reaches 2 hours around Tue 12 Jan and its "
                       "ceiling of 150 minutes around Thu 11 Feb."},
        {100, 14, 110, "At your pace of 1.0 Smoke! a day, the interval reaches its ceiling of 110 minutes around "
                       "Sat 2 Jan."},
        // A ceiling at the top of 32 bits: the next whole hour, in minutes, lies past it.
        {INT32_MAX - 2, 14, INT32_MAX, "At your pace of 1.0 Smoke! a day, the interval reaches its ceiling of "
                                       "2147483647 minutes around Fri 25 Dec."},
        {kCeiling, 14, kCeiling, "No forecast of the interval: it is at its ceiling of 9999999 minutes."},
        {kCeiling + 1, 14, kCeiling, "No forecast of the interval: it is at its ceiling of 9999999 minutes."},
        {100, 0, kCeiling, "No forecast of the interval: no Smoke! in the 14 days before today."},
    };
    for (const Case& c : cases) {
        HistoryRecords records;
        for (int i = 0; i < c.smokes; ++i) {
            ASSERT_TRUE(records.Append({50, At(kToday - 1 - i % 14, 600), EntryKind::Smoke, false}));
        }
        // None of these counts: today's, those of 15 days ago, a Cheat and a Bulk, no time.
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(records.Append({50, At(kToday - 15, 600 + i), EntryKind::Smoke, false}));
            ASSERT_TRUE(records.Append({50, At(kToday, 600 + i), EntryKind::Smoke, false}));
            ASSERT_TRUE(records.Append({50, At(kToday + 1, 600 + i), EntryKind::Smoke, false}));
        }
        ASSERT_TRUE(records.Append({50, At(kToday - 3, 600), EntryKind::Cheat, false}));
        ASSERT_TRUE(records.Append({50, At(kToday - 3, 600), EntryKind::Bulk, false}));
        ASSERT_TRUE(records.Append({50, kNoTime, EntryKind::Smoke, false}));
        const std::string text = Figures(records, kToday, c.interval, c.ceiling);
        EXPECT_EQ(LineOf(text, c.smokes > 0 && c.interval < c.ceiling ? "At your pace" : "No forecast"), c.line)
            << c.interval << ", " << c.smokes << ": " << text;
        EXPECT_EQ(text.back(), '\n');
    }
}

TEST(StatisticsFigures, ForecastDaysNameTheYearFromAYearAhead) {
    const struct {
        int32_t ahead;
        const char* text;
    } days[] = {{0, "Wed 23 Dec"}, {1, "Thu 24 Dec"}, {9, "Fri 1 Jan"}, {364, "Wed 22 Dec"}, {365, "Thu 23 Dec 2027"},
                {1680, "Wed 30 Jul 2031"}};
    for (const auto& d : days) {
        char text[kForecastDaySize];
        FormatForecastDay(kToday + d.ahead, kToday, text);
        EXPECT_STREQ(text, d.text) << d.ahead;
    }
    char before1970[kForecastDaySize];
    FormatForecastDay(-1, -30, before1970);
    EXPECT_STREQ(before1970, "Wed 31 Dec");
}

TEST(StatisticsFigures, NeverOverflowTheBuffer) {
    HistoryRecords records;
    Fill(records, {{INT32_MAX, At(kToday, 0), EntryKind::Smoke, false},
                   {INT32_MAX, At(kToday, 1), EntryKind::Cheat, false}});
    const std::string full = Figures(records);
    for (size_t size : {size_t{1}, size_t{2}, size_t{40}, full.size(), full.size() + 1}) {
        std::vector<char> buffer(size + 8, '#');
        FormatFigures(records, kToday, 100, kCeiling, buffer.data(), size);
        EXPECT_EQ(std::string(buffer.data()), full.substr(0, size - 1)) << size;
        EXPECT_EQ(std::string(buffer.data() + size, 8), "########") << size;
    }
    char untouched = '#';
    FormatFigures(records, kToday, 100, kCeiling, &untouched, 0);
    EXPECT_EQ(untouched, '#');
}

TEST(StatisticsDays, CountCalendarDaysOnTheLocalClock) {
    HistoryRecords records;
    Fill(records, {
        // Across midnight: a minute before it and the minute of it fall on two days.
        {60, At(kToday - 1, 1439), EntryKind::Smoke, false},
        {1, At(kToday, 0), EntryKind::Smoke, false},
        // Summer time begins: 01:59 at +01:00, then 03:10 at +02:00, an hour and a minute
        // later, on the same day; and it ends: 02:50 at +02:00, then 02:20 at +01:00.
        {60, At(kToday - 3, 119, 60), EntryKind::Smoke, false},
        {71, At(kToday - 3, 190, 120), EntryKind::Cheat, false},
        {60, At(kToday - 5, 170, 120), EntryKind::Smoke, false},
        {30, At(kToday - 5, 140, 60), EntryKind::Bulk, false},
        // A far offset does not move a record off its local day.
        {30, At(kToday - 5, 1439, -720), EntryKind::Smoke, false},
        {30, At(kToday - 5, 0, 840), EntryKind::Smoke, false},
        // Before the days, and without a time: none counted.
        {30, At(kToday - 7, 1439), EntryKind::Smoke, false},
        {30, kNoTime, EntryKind::Smoke, false},
        // Dated after today (made further east, or before the clock was set back): today's.
        {30, At(kToday + 1, 0), EntryKind::Smoke, false},
        {30, At(kToday + 400, 0), EntryKind::Smoke, false},
    });
    uint32_t counts[7];
    CountPerDay(records, kToday, counts, 7);
    // Oldest first, today the last.
    const uint32_t expected[7] = {0, 4, 0, 2, 0, 1, 3};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(counts[i], expected[i]) << "day today - " << 6 - i;
    }
}

TEST(StatisticsDays, DaysBefore1970CountToo) {
    HistoryRecords records;
    Fill(records, {{30, {-1, 0}, EntryKind::Smoke, false}, {30, {-1440, 0}, EntryKind::Smoke, false},
                   {30, {-1441, 0}, EntryKind::Smoke, false}});
    uint32_t counts[2];
    CountPerDay(records, -1, counts, 2);
    EXPECT_EQ(counts[0], 1u); // 1969-12-30 23:59
    EXPECT_EQ(counts[1], 2u); // 1969-12-31, its first and last minute
}

TEST(StatisticsMovingAverage, IsTheMeanOfEachGapAndUpToNineteenBefore) {
    std::vector<int32_t> gaps;
    for (int i = 0; i < 60; ++i) {
        gaps.push_back((i * 37) % 101 + (i == 30 ? 100000 : 0));
    }
    MovingAverage average;
    for (size_t i = 0; i < gaps.size(); ++i) {
        const size_t first = i >= 19 ? i - 19 : 0;
        double sum = 0;
        for (size_t j = first; j <= i; ++j) {
            sum += gaps[j];
        }
        ASSERT_DOUBLE_EQ(average.Add(gaps[i]), sum / static_cast<double>(i - first + 1)) << i;
    }
}

TEST(StatisticsMovingAverage, HoldsTheLargestGapsWithoutOverflow) {
    MovingAverage average;
    for (int i = 0; i < 25; ++i) {
        EXPECT_DOUBLE_EQ(average.Add(INT32_MAX), static_cast<double>(INT32_MAX));
    }
}
