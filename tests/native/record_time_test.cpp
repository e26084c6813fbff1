// A record's time: the calendar under it, and its text, written and read strictly.
#include <gtest/gtest.h>

#include <vector>

#include "common/RecordTime.h"

namespace {

TEST(RecordTime, TheCalendarCountsEveryDayOnceAcrossTheWholeRange) {
    // Anchors, then a walk over every day of the range: each day follows the one before it.
    EXPECT_EQ(DaysFromCivil({1970, 1, 1}), 0);
    EXPECT_EQ(DaysFromCivil({2026, 12, 23}), 20810);
    EXPECT_EQ(DaysFromCivil({kFirstRecordYear, 1, 1}), -719162);
    CivilDate expected{kFirstRecordYear, 1, 1};
    const int32_t last = DaysFromCivil({kLastRecordYear, 12, 31});
    for (int32_t days = DaysFromCivil(expected); days <= last; ++days) {
        const CivilDate date = CivilFromDays(days);
        ASSERT_TRUE(date.year == expected.year && date.month == expected.month && date.day == expected.day)
            << days << ": " << date.year << "-" << date.month << "-" << date.day;
        ASSERT_EQ(DaysFromCivil(date), days);
        if (++expected.day > DaysInMonth(expected.year, expected.month)) {
            expected.day = 1;
            if (++expected.month > 12) {
                expected.month = 1;
                ++expected.year;
            }
        }
    }
    EXPECT_EQ(expected.year, kLastRecordYear + 1);

    struct Leap { int32_t year; int february; };
    const Leap years[] = {{1900, 28}, {2000, 29}, {2023, 28}, {2024, 29}, {2100, 28}, {1600, 29}, {4, 29}, {1, 28}};
    for (const Leap& y : years) {
        EXPECT_EQ(DaysInMonth(y.year, 2), y.february) << y.year;
    }
}

TEST(RecordTime, TextReadsAndWritesExactlyOneForm) {
    struct Valid { const char* text; int32_t localMinutes; int offset; };
    const Valid valid[] = {
        {"2026-12-23T15:04+01:00", 29967304, 60},
        {"1970-01-01T00:00+00:00", 0, 0},
        {"1969-12-31T23:59-05:00", -1, -300},
        {"2000-02-29T12:00+05:30", 15863760, 330},  // a leap day of a century divisible by 400
        {"2024-02-29T23:59-00:30", 28487519, -30},
        {"1900-03-01T00:00+18:00", -36731520, 1080},
        {"0001-01-01T00:00-18:00", -1035593280, -1080},
        {"6052-12-31T23:59+00:00", 2147451839, 0},
    };
    for (const Valid& v : valid) {
        RecordTime time = kNoTime;
        ASSERT_TRUE(ParseRecordTime(v.text, &time)) << v.text;
        EXPECT_EQ(time.localMinutes, v.localMinutes) << v.text;
        EXPECT_EQ(time.offsetMinutes, v.offset) << v.text;
        char text[kRecordTimeLength + 1];
        ASSERT_TRUE(FormatRecordTime(time, text)) << v.text;
        EXPECT_STREQ(text, v.text);
    }

    const char* const malformed[] = {
        "1900-02-29T12:00+01:00", "2023-02-29T12:00+01:00", "2026-04-31T12:00+01:00", // days their month lacks
        "2026-13-01T12:00+01:00", "2026-00-10T12:00+01:00", "2026-12-00T12:00+01:00", "2026-12-32T12:00+01:00",
        "2026-12-23T24:00+01:00", "2026-12-23T23:60+01:00",
        "2026-12-23T15:04+18:01", "2026-12-23T15:04-18:01", "2026-12-23T15:04+19:00", "2026-12-23T15:04+01:60",
        "2026-12-23T15:04-00:00", // UTC has one form, "+00:00"
        "0000-12-31T23:59+00:00", "6053-01-01T00:00+00:00",
        "2026-12-23 15:04+01:00", "2026-12-23t15:04+01:00", "2026/12/23T15:04+01:00", "2026-12-23T15:04Z",
        "2026-12-23T15:04+0100", "2026-12-23T15:04:00+01:00", "2026-1-23T15:04+01:00", "+2026-12-23T15:04+01:0",
        " 2026-12-23T15:04+01:00", "2026-12-23T15:04+01:0", "2026-12-23T15:04+01:", "", "2026",
        "2026-12-23T1a:04+01:00", "2026-12-23T15:04+01:0x", "2026-12-23T15:04*01:00", "2026-12-23T15:04+01x00",
    };
    for (const char* text : malformed) {
        RecordTime time = {123, 45};
        EXPECT_FALSE(ParseRecordTime(text, &time)) << '"' << text << '"';
        EXPECT_EQ(time.localMinutes, 123) << text; // a refused text leaves the time alone
    }
    // Reading stops at the NUL that ends a shorter text: in a buffer of its exact size, the
    // sanitizer sees any read past it.
    const char shortText[] = "2026-12-23T15";
    const std::vector<char> exact(shortText, shortText + sizeof shortText);
    RecordTime time;
    EXPECT_FALSE(ParseRecordTime(exact.data(), &time));
}

TEST(RecordTime, OnlyTimesInRangeAreWritten) {
    const RecordTime refused[] = {
        kNoTime,
        {-1035593280 - 1, 0}, // the minute before 0001-01-01
        {2147451839 + 1, 0},  // the minute after 6052-12-31T23:59
        {INT32_MAX, 0},
        {0, 1081},
        {0, -1081},
    };
    for (const RecordTime& time : refused) {
        char text[kRecordTimeLength + 1] = "x";
        EXPECT_FALSE(FormatRecordTime(time, text)) << time.localMinutes << " " << time.offsetMinutes;
        EXPECT_STREQ(text, "");
    }
    EXPECT_FALSE(HasTime(MakeRecordTime({2026, 2, 29}, 0, 0, 0)));
    EXPECT_FALSE(HasTime(MakeRecordTime({2026, 12, 23}, 0, 0, 1081)));

    // Every time written reads back the same, across the range and the offsets.
    for (int64_t minutes = -1035593280; minutes <= 2147451839; minutes += 524287) {
        for (int offset : {-1080, -571, 0, 1, 345, 1080}) {
            const RecordTime time{static_cast<int32_t>(minutes), static_cast<int16_t>(offset)};
            char text[kRecordTimeLength + 1];
            ASSERT_TRUE(FormatRecordTime(time, text)) << minutes;
            RecordTime back = kNoTime;
            ASSERT_TRUE(ParseRecordTime(text, &back)) << text;
            ASSERT_EQ(back.localMinutes, time.localMinutes) << text;
            ASSERT_EQ(back.offsetMinutes, time.offsetMinutes) << text;
        }
    }
}

} // namespace
