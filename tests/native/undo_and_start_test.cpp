// The counter at start from the newest record's time, the counter that an undo gives back, how
// long an undo is offered, and the history list's "When" text.
#include <gtest/gtest.h>

#include <string>

#include "common/RecordTime.h"
#include "timer/CounterClock.h"
#include "timer/UndoRules.h"

namespace {

constexpr int32_t kCeiling = 9999999;
constexpr uint64_t kMinute = 60000;

RecordTime At(int32_t year, int month, int day, int hour, int minute, int offset) {
    return MakeRecordTime({year, month, day}, hour, minute, offset);
}

TEST(CounterAtStart, CountsWholeMinutesInUtc) {
    const RecordTime now = At(2026, 12, 24, 14, 32, 60);
    struct Case { const char* name; RecordTime newest; uint32_t counter; };
    const Case cases[] = {
        {"an hour old", At(2026, 12, 24, 13, 32, 60), 60},
        {"the same minute", now, 0},
        {"an hour old, written in another zone", At(2026, 12, 24, 16, 32, 240), 60},
        {"in summer time, counted across the change back", At(2026, 10, 25, 1, 30, 120), 87242},
        {"in the future", At(2026, 12, 24, 14, 33, 60), 0},
        {"in the future by a zone's lead only", At(2026, 12, 24, 15, 0, 0), 0},
        {"older than the ceiling", At(1990, 1, 1, 0, 0, 0), static_cast<uint32_t>(kCeiling)},
        {"without a time", kNoTime, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CounterAtStart(c.newest, now, kCeiling), c.counter) << c.name;
    }
    EXPECT_EQ(CounterAtStart(At(2026, 12, 24, 13, 32, 60), kNoTime, kCeiling), 0u) << "a clock that gives no time";
}

TEST(CounterAtStart, TheClockCountsOnFromTheStartingMinutes) {
    CounterClock clock;
    StartCountingFrom(&clock, 7 * kMinute, 500, 0);
    EXPECT_EQ(FollowClock(&clock, 8 * kMinute, 500, true, kCeiling).counter, 501u);
    // An hour asleep after that adds its hour to the starting minutes, not to zero.
    EXPECT_EQ(FollowClock(&clock, 68 * kMinute, 501, false, kCeiling).counter, 561u);
    // Counting on 40 s into a minute (as an undo does, from the press): 25 s later that minute
    // is whole, and a catch-up counts it.
    CounterClock after = {};
    StartCountingFrom(&after, 100 * kMinute, 75, 40000);
    EXPECT_EQ(FollowClock(&after, 100 * kMinute + 25000, 75, false, kCeiling).counter, 76u);
}

TEST(Undo, IsOfferedForTenMinutesAfterThePress) {
    const uint64_t press = 3 * kMinute;
    EXPECT_TRUE(UndoStillOffered(press, press));
    EXPECT_TRUE(UndoStillOffered(press, press + 10 * kMinute - 1));
    EXPECT_FALSE(UndoStillOffered(press, press + 10 * kMinute));
    EXPECT_TRUE(UndoStillOffered(press, press - kMinute)) << "a clock before the press counts as no time passed";
    EXPECT_STREQ(UndoItemText(true, EntryKind::Smoke), "&Undo Smoke!");
    EXPECT_STREQ(UndoItemText(true, EntryKind::Cheat), "&Undo Cheat");
    EXPECT_STREQ(UndoItemText(true, EntryKind::Bulk), "&Undo Bulk Smoke");
    EXPECT_STREQ(UndoItemText(false, EntryKind::Bulk), "&Undo");
}

TEST(Undo, GivesBackTheCounterBeforeThePressPlusTheMinutesSince) {
    const uint64_t press = 100 * kMinute + 30000;
    EXPECT_EQ(CounterAfterUndo(75, press, press + 59999, kCeiling), 75u);
    EXPECT_EQ(CounterAfterUndo(75, press, press + 4 * kMinute, kCeiling), 79u);
    EXPECT_EQ(CounterAfterUndo(75, press, press - kMinute, kCeiling), 75u) << "a clock before the press";
    EXPECT_EQ(CounterAfterUndo(kCeiling - 1, press, press + 5 * kMinute, kCeiling), static_cast<uint32_t>(kCeiling));
}

TEST(WhenText, DayMonthAndTimeWithTheYearOnlyForAnotherYear) {
    struct Case { RecordTime time; int32_t year; const char* text; };
    const Case cases[] = {
        {At(2026, 12, 24, 14, 32, 60), 2026, "Thu 24 Dec 14:32"},
        {At(2026, 12, 22, 9, 5, 0), 2026, "Tue 22 Dec 09:05"},
        {At(2025, 12, 24, 0, 0, -300), 2026, "Wed 24 Dec 2025 00:00"},
        {At(2027, 1, 1, 23, 59, 330), 2026, "Fri 1 Jan 2027 23:59"},
        {At(1970, 1, 1, 0, 0, 0), 2026, "Thu 1 Jan 1970 00:00"},
        {At(1969, 12, 31, 23, 59, 0), 1969, "Wed 31 Dec 23:59"},
        {At(2024, 2, 29, 12, 0, 0), 2024, "Thu 29 Feb 12:00"},
        {At(6052, 12, 31, 23, 59, 0), 2026, "Tue 31 Dec 6052 23:59"},
        {At(1, 1, 1, 0, 0, 0), 2026, "Mon 1 Jan 1 00:00"},
        {kNoTime, 2026, ""},
    };
    for (const Case& c : cases) {
        char text[kWhenTextSize];
        FormatWhen(c.time, c.year, text);
        EXPECT_EQ(std::string(text), c.text);
    }
    // The time is the one recorded, on its own clock: the offset does not move it.
    char a[kWhenTextSize];
    char b[kWhenTextSize];
    FormatWhen(At(2026, 6, 1, 8, 0, 120), 2026, a);
    FormatWhen(At(2026, 6, 1, 8, 0, -600), 2026, b);
    EXPECT_STREQ(a, b);
}

} // namespace
