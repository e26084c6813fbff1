// The window-free rules of the minute counter, the interval box and the status line.
#include <gtest/gtest.h>

#include <cstring>

#include "common/NumberText.h"
#include "timer/IntervalRules.h"

namespace {

constexpr int32_t kCeiling = 9999999;

TEST(NumberText, ReadsAsTheEditBoxesDo) {
    struct Case { const char* text; int32_t value; };
    const Case cases[] = {
        {"", 0}, {"abc", 0}, {"60", 60}, {"0060", 60}, {"  \t\n42", 42}, {"+7", 7}, {"-5", -5},
        {"3 word", 3}, {" 3", 3}, {"12abc34", 12}, {"- 5", 0}, {"+-5", 0}, {"\v\f\r9", 9},
        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        // Beyond 32 bits: the nearest limit, never a wrapped value.
        {"2147483648", INT32_MAX}, {"99999999999999999999999", INT32_MAX},
        {"-2147483649", INT32_MIN}, {"-99999999999999999999999", INT32_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadNumberText(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(IntervalRules, CounterStopsAtTheCeiling) {
    EXPECT_EQ(AdvanceCounter(0, kCeiling), 1u);
    EXPECT_EQ(AdvanceCounter(kCeiling - 1, kCeiling), static_cast<uint32_t>(kCeiling));
    EXPECT_EQ(AdvanceCounter(kCeiling, kCeiling), static_cast<uint32_t>(kCeiling));
}

TEST(IntervalRules, DueTestIsUnsigned) {
    EXPECT_FALSE(IntervalHasPassed(60, 60));
    EXPECT_TRUE(IntervalHasPassed(60, 61));
    EXPECT_TRUE(IntervalHasPassed(0, 1));
    EXPECT_FALSE(IntervalHasPassed(-1, kCeiling)); // a negative interval is never passed
    EXPECT_FALSE(IntervalHasPassed(kCeiling, kCeiling));
}

TEST(IntervalRules, SmokeAndCheat) {
    struct Case { int32_t interval; uint32_t counter; int32_t smoke; int32_t cheat; };
    const Case cases[] = {
        {75, 75, 76, 77},          // the box follows the counter, so Smoke! at 75 gives 76
        {60, 75, 75, 75},          // raised to the counter
        {76, 30, 77, 124},         // the worked example's Cheat: 2 x 77 - 30
        {100, 75, 101, 127},
        {10, 75, 75, 75},          // raised to the counter
        {76, 20, 77, 134},
        {76, 76, 77, 78},          // Cheat at a counter equal to the interval gives interval + 2
        {kCeiling - 10, 5, kCeiling - 9, kCeiling},  // far above the ceiling: cut
        {kCeiling, 0, kCeiling, kCeiling},
        {-5, 3, -4, -11},          // negative values stay negative, as the unsigned raise leaves them
        // No wrap-around: the largest typed values are cut at the ceiling, never negative.
        {INT32_MAX, 0, kCeiling, kCeiling},
        {INT32_MAX, 9999999, kCeiling, kCeiling},
        {INT32_MIN, 0, INT32_MIN + 1, INT32_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntervalAfterSmoke(c.interval, c.counter, kCeiling), c.smoke) << c.interval << " at " << c.counter;
        EXPECT_EQ(IntervalAfterCheat(c.interval, c.counter, kCeiling), c.cheat) << c.interval << " at " << c.counter;
    }
}

TEST(IntervalRules, SelectionMovesRightByTheDigitsGained) {
    struct Case { size_t oldLength, newLength; uint32_t start, end, wantStart, wantEnd; };
    const Case cases[] = {
        {2, 3, 2, 2, 3, 3},  // 99 -> 100 with the caret after the last digit
        {1, 2, 0, 1, 1, 2},  // 5 -> 12 with the whole text selected
        {4, 2, 4, 4, 4, 4},  // 0060 -> 61: shorter, left alone
        {2, 2, 1, 1, 1, 1},
        {0, 1, 0, 0, 1, 1},  // empty box -> 1
    };
    for (const Case& c : cases) {
        uint32_t start = c.start, end = c.end;
        ShiftSelection(c.oldLength, c.newLength, &start, &end);
        EXPECT_EQ(start, c.wantStart);
        EXPECT_EQ(end, c.wantEnd);
    }
}

TEST(IntervalRules, StatusLine) {
    char text[260];
    FormatStatusLine(0, kCeiling, text, sizeof text);
    EXPECT_STREQ(text, "Minutes since last smoke... 0");
    FormatStatusLine(kCeiling - 1, kCeiling, text, sizeof text);
    EXPECT_STREQ(text, "Minutes since last smoke... 9999998");
    FormatStatusLine(kCeiling, kCeiling, text, sizeof text);
    EXPECT_STREQ(text, "WARNING: OVERFLOW! (PLEASE EXIT)");
}

} // namespace
