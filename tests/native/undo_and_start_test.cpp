// How a start goes on from the newest record, the counter that an undo gives back, how
// long an undo is offered, and the history list's "When" text.
#include <gtest/gtest.h>

#include <string>

#include "common/RecordTime.h"
#include "timer/CounterClock.h"
#include "timer/UndoRules.h"

namespace {

// The highest count these tests pass to the counter functions. It serves both as an age that a
// record must not exceed and as the value where a restored counter stops.
constexpr int32_t kCeiling = 9999999;
// Clock readings here are in milliseconds, while counters and intervals are in whole minutes.
constexpr uint64_t kMinute = 60000;

// The offset is in minutes ahead of UTC, so 16:32 at 240 is the moment 12:32 UTC.
RecordTime At(int32_t year, int month, int day, int hour, int minute, int offset) {
    return MakeRecordTime({year, month, day}, hour, minute, offset);
}

// A start goes on with the wait that the newest record began only while that wait has not
// ended; every other start is as it always was.
TEST(StartFromHistory, AWaitGoesOnAcrossARestartAndOnlyAWait) {
    // This is 13:32 UTC, the moment from which the expected ages below are measured.
    const RecordTime now = At(2026, 12, 24, 14, 32, 60);
    // The result wherever no wait is carried on: the count begins at zero with the ordinary start
    // buttons.
    const StartFrom asAlways = {0, StartButtons::Start};
    struct Case {
        const char* name;
        bool intervalSet;
        int32_t interval;
        RecordTime newest;
        EntryKind kind;
        StartFrom start;
    };
    // Ages come from UTC moments, not wall clocks. For the summer time case, 01:30 at 120 is 23:30
    // UTC on 24 October; 61 days less 598 minutes later is now, so 87840 - 598 = 87242. The pair
    // with intervals 60 and 59 fixes the boundary: an age of 60 equal to the interval still goes
    // on, one minute more does not.
    const Case cases[] = {
        {"a Smoke! an hour ago: Cheat is offered", true, 167, At(2026, 12, 24, 13, 32, 60), EntryKind::Smoke,
         {60, StartButtons::AfterSmoke}},
        {"a Cheat an hour ago: neither button", true, 167, At(2026, 12, 24, 13, 32, 60), EntryKind::Cheat,
         {60, StartButtons::AfterCheat}},
        {"a Bulk batch an hour ago changes no button", true, 167, At(2026, 12, 24, 13, 32, 60), EntryKind::Bulk,
         {60, StartButtons::Start}},
        {"the same minute", true, 167, now, EntryKind::Smoke, {0, StartButtons::AfterSmoke}},
        {"written in another zone, counted in UTC", true, 167, At(2026, 12, 24, 16, 32, 240), EntryKind::Smoke,
         {60, StartButtons::AfterSmoke}},
        {"across the change back from summer time", true, 90000, At(2026, 10, 25, 1, 30, 120), EntryKind::Smoke,
         {87242, StartButtons::AfterSmoke}},
        {"at the interval, the wait has not ended yet", true, 60, At(2026, 12, 24, 13, 32, 60), EntryKind::Smoke,
         {60, StartButtons::AfterSmoke}},
        {"a minute past the interval: the wait ended", true, 59, At(2026, 12, 24, 13, 32, 60), EntryKind::Smoke, asAlways},
        {"a night off: 4320 minutes", true, 167, At(2026, 12, 21, 14, 32, 60), EntryKind::Smoke, asAlways},
        {"no starting interval from the history", false, 9999999, At(2026, 12, 24, 14, 22, 60), EntryKind::Smoke,
         asAlways},
        {"in the future", true, 167, At(2026, 12, 24, 14, 33, 60), EntryKind::Smoke, asAlways},
        {"in the future by a zone's lead only", true, 167, At(2026, 12, 24, 15, 0, 0), EntryKind::Smoke, asAlways},
        {"older than the ceiling", true, kCeiling, At(1990, 1, 1, 0, 0, 0), EntryKind::Smoke, asAlways},
        {"without a time", true, 167, kNoTime, EntryKind::Smoke, asAlways},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StartFrom start = StartFromHistory(c.intervalSet, c.interval, true, c.newest, c.kind, now, kCeiling);
        EXPECT_EQ(start.counter, c.start.counter);
        EXPECT_EQ(start.buttons, c.start.buttons);
    }
    // The same record gives 60 in the first case above, so a zero here can come only from the one
    // argument that differs.
    const RecordTime hourAgo = At(2026, 12, 24, 13, 32, 60);
    EXPECT_EQ(StartFromHistory(true, 167, false, hourAgo, EntryKind::Smoke, now, kCeiling).counter, 0u)
        << "an empty file";
    EXPECT_EQ(StartFromHistory(true, 167, true, hourAgo, EntryKind::Smoke, kNoTime, kCeiling).counter, 0u)
        << "a clock that gives no time";
}

// The counter is the starting minutes plus the whole minutes since the starting reading. Starting
// at minute 7 rather than 0 shows that the reading is subtracted: at minute 68 it is 500 + 61 =
// 561.
TEST(StartFromHistory, TheClockCountsOnFromTheStartingMinutes) {
    CounterClock clock;
    StartCountingFrom(&clock, 7 * kMinute, 500, 0);
    EXPECT_EQ(FollowClock(&clock, 8 * kMinute, 500, true, kCeiling).counter, 501u);
    // An hour asleep after that adds its hour to the starting minutes, not to zero.
    EXPECT_EQ(FollowClock(&clock, 68 * kMinute, 501, false, kCeiling).counter, 561u);
    // Counting on 40 s into a minute (as an undo does, from the press): 25 s later that minute
    // is whole, and a catch-up counts it.
    CounterClock after = {};
    StartCountingFrom(&after, 100 * kMinute, 75, 40000);
    // 40 s already gone plus 25 s make 65 s, which is one whole minute, so 75 becomes 76.
    EXPECT_EQ(FollowClock(&after, 100 * kMinute + 25000, 75, false, kCeiling).counter, 76u);
}

TEST(Undo, IsOfferedForTenMinutesAfterThePress) {
    // Three minutes in, so that the reading a minute before the press is still a valid unsigned
    // value.
    const uint64_t press = 3 * kMinute;
    EXPECT_TRUE(UndoStillOffered(press, press));
    EXPECT_TRUE(UndoStillOffered(press, press + 10 * kMinute - 1));
    // The limit is exclusive: 599999 ms after the press still counts, 600000 ms does not.
    EXPECT_FALSE(UndoStillOffered(press, press + 10 * kMinute));
    EXPECT_TRUE(UndoStillOffered(press, press - kMinute)) << "a clock before the press counts as no time passed";
    EXPECT_STREQ(UndoItemText(true, EntryKind::Smoke), "&Undo Smoke!");
    EXPECT_STREQ(UndoItemText(true, EntryKind::Cheat), "&Undo Cheat");
    EXPECT_STREQ(UndoItemText(true, EntryKind::Bulk), "&Undo Bulk Smoke");
    // With nothing to undo the kind is ignored, so a leftover Bulk must not show in the text.
    EXPECT_STREQ(UndoItemText(false, EntryKind::Bulk), "&Undo");
}

TEST(Undo, GivesBackTheCounterBeforeThePressPlusTheMinutesSince) {
    // Half a minute past a clock minute, so that counting by clock minutes instead of from the
    // press would fail: 59999 ms later a clock minute has turned, yet the counter must stay at 75.
    const uint64_t press = 100 * kMinute + 30000;
    struct Case { uint32_t before; uint64_t now; uint32_t counter; uint32_t intoMinuteMs; const char* name; };
    // The remainder is kept apart from the count. At the ceiling, 9999998 + 5 is cut to 9999999
    // while the 10 ms remain.
    const Case cases[] = {
        {75, press + 59999, 75, 59999, "within the first minute"},
        {75, press + 4 * kMinute, 79, 0, "on a whole minute"},
        {75, press + 4 * kMinute + 1234, 79, 1234, "into a minute"},
        {75, press - kMinute, 75, 0, "a clock before the press"},
        {kCeiling - 1, press + 5 * kMinute + 10, static_cast<uint32_t>(kCeiling), 10, "at the ceiling"},
    };
    for (const Case& c : cases) {
        const UndoneCounter undone = CounterAfterUndo(c.before, press, c.now, kCeiling);
        EXPECT_EQ(undone.counter, c.counter) << c.name;
        EXPECT_EQ(undone.intoMinuteMs, c.intoMinuteMs) << c.name;
    }
}

TEST(WhenText, DayMonthAndTimeWithTheYearOnlyForAnotherYear) {
    // Here year is the one to compare with, so a 1969 time shown against 1969 leaves its year out.
    struct Case { RecordTime time; int32_t year; const char* text; };
    // Hours and minutes are padded to two digits, days and years are not. The dates before 1970,
    // on a leap day and far ahead check that the weekday holds outside the usual range, and
    // kNoTime gives an empty text.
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
        // FormatWhen is given no length, so the buffer must have kWhenTextSize characters.
        char text[kWhenTextSize];
        FormatWhen(c.time, c.year, text);
        EXPECT_EQ(std::string(text), c.text);
    }
    // The time is the one recorded, on its own clock: the offset does not move it.
    char a[kWhenTextSize];
    char b[kWhenTextSize];
    FormatWhen(At(2026, 6, 1, 8, 0, 120), 2026, a);
    // These two moments are twelve hours apart in UTC (06:00 and 18:00), yet must read the same.
    FormatWhen(At(2026, 6, 1, 8, 0, -600), 2026, b);
    EXPECT_STREQ(a, b);
}

} // namespace
