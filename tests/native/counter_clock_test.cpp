// The counter following the clock, and the notification icon's tip.
#include <gtest/gtest.h>

#include <cstring>

#include "timer/CounterClock.h"
#include "timer/TrayText.h"

namespace {

constexpr int32_t kCeiling = 9999999;
constexpr uint64_t kMinute = 60000;

// Steps of one run: the clock reads `nowMs`, then a tick, a resume's catch-up, or a Bulk Smoke
// (the counter set to 0, the timer left as it is); the counter after it, and the delay that
// the minute timer is set to (0: left as it was).
enum What { kTick, kResume, kBulk };
struct Step { uint64_t nowMs; What what; uint32_t counterAfter; uint32_t timerAfter; };

void RunSteps(const char* name, uint64_t startMs, std::initializer_list<Step> steps) {
    SCOPED_TRACE(name);
    CounterClock clock;
    RestartCounting(&clock, startMs);
    uint32_t counter = 0;
    int n = 0;
    for (const Step& s : steps) {
        ClockStep step = {0, 0};
        if (s.what == kBulk) {
            RestartCounting(&clock, s.nowMs);
        } else {
            step = FollowClock(&clock, s.nowMs, counter, s.what == kTick, kCeiling);
        }
        counter = step.counter;
        EXPECT_EQ(step.counter, s.counterAfter) << "step " << n;
        EXPECT_EQ(step.timerDelayMs, s.timerAfter) << "step " << n;
        if (step.timerDelayMs == kMinute) {
            PlainPeriodRestarted(&clock); // as the window does when it sets the plain period
        }
        ++n;
    }
}

TEST(CounterClock, FollowsTheClockAndNeverRunsAheadOrGoesBack) {
    const uint64_t t0 = 5000; // the clock need not start at 0
    const uint64_t m = kMinute;
    RunSteps("ticks on time leave the timer alone", t0,
        {{t0 + m, kTick, 1, 0}, {t0 + 2 * m, kTick, 2, 0}, {t0 + 3 * m + 500, kTick, 3, 0}, {t0 + 4 * m - 900, kTick, 4, 0}});
    RunSteps("a tick before its minute is whole adds nothing and moves the timer onto the minute", t0,
        {{t0 + 10, kTick, 0, m - 10}, {t0 + m, kTick, 1, m}, {t0 + 2 * m - 1500, kTick, 1, 1500}, {t0 + 2 * m, kTick, 2, m},
         {t0 + 3 * m, kTick, 3, 0}});
    RunSteps("a late tick catches up at once and moves the timer onto the clock's next minute", t0,
        {{t0 + m, kTick, 1, 0}, {t0 + 7 * m + 45000, kTick, 7, 15000}, {t0 + 8 * m, kTick, 8, m}, {t0 + 9 * m, kTick, 9, 0},
         {t0 + 15 * m + 300, kTick, 15, 0}});
    RunSteps("after a resume, the overdue tick adds no minute that the clock has not counted", t0,
        {{t0 + m, kTick, 1, 0}, {t0 + 61 * m + 30000, kResume, 61, 30000}, {t0 + 61 * m + 50000, kTick, 61, 10000},
         {t0 + 62 * m + 20, kTick, 62, m}, {t0 + 63 * m + 20, kTick, 63, 0}});
    RunSteps("a resume within the minute adds nothing but still moves the timer", t0,
        {{t0 + m, kTick, 1, 0}, {t0 + m + 50000, kResume, 1, 10000}});
    // The timer keeps the short delay of a resume's realignment when Bulk Smoke sets the
    // counter back; its ticks, 30 s apart, add only the minutes that the clock counted.
    RunSteps("a resume, then Bulk Smoke before the timer fell on the minute", t0,
        {{t0 + 61 * m + 30000, kResume, 61, 30000}, {t0 + 61 * m + 45000, kBulk, 0, 0},
         {t0 + 62 * m, kTick, 0, 45000}, {t0 + 62 * m + 45000, kTick, 1, m}, {t0 + 63 * m + 45000, kTick, 2, 0},
         {t0 + 64 * m + 45000, kTick, 3, 0}});
    RunSteps("Bulk Smoke 50 s after a tick", t0,
        {{t0 + m, kTick, 1, 0}, {t0 + m + 50000, kBulk, 0, 0}, {t0 + 2 * m, kTick, 0, 50000},
         {t0 + 2 * m + 50000, kTick, 1, m}, {t0 + 3 * m + 50000, kTick, 2, 0}});
    RunSteps("a clock set back counts nothing, then counts on from where it stands", t0,
        {{t0 + 10 * m, kTick, 10, 0}, {t0 + 2 * m, kTick, 10, 0}, {t0 + 2 * m, kResume, 10, m},
         {t0 + 3 * m, kTick, 11, 0}, {t0 + 4 * m, kTick, 12, 0}, {t0 + 15 * m, kTick, 23, 0}});
}

// Whatever the ticks and resumes, and however early or late each comes, the counter never
// shows a minute that the clock has not counted (less the second's tolerance), and never lags
// a whole minute behind it once a tick or resume came.
TEST(CounterClock, NeverAheadOfTheClockWhateverTheTicks) {
    CounterClock clock;
    RestartCounting(&clock, 0);
    uint32_t counter = 0;
    uint64_t now = 0;
    uint32_t seed = 12345;
    for (int i = 0; i < 5000; ++i) {
        seed = seed * 1103515245u + 12345u;
        now += (seed >> 8) % 90000; // 0 to 90 s between readings
        if ((seed & 0xff) == 7) {
            RestartCounting(&clock, now);
            counter = 0;
            continue;
        }
        const bool tick = (seed & 3) != 0;
        const ClockStep step = FollowClock(&clock, now, counter, tick, kCeiling);
        ASSERT_LE(step.counter, (clock.countedMs + 1000) / kMinute) << "reading " << i;
        ASSERT_GE(step.counter, clock.countedMs / kMinute) << "reading " << i;
        ASSERT_GE(step.counter, counter) << "reading " << i;
        counter = step.counter;
        if (step.timerDelayMs == kMinute) {
            PlainPeriodRestarted(&clock);
        }
    }
}

TEST(CounterClock, RestartCountsFromTheNewZero) {
    CounterClock clock;
    RestartCounting(&clock, 0);
    EXPECT_EQ(FollowClock(&clock, 50 * kMinute, 0, false, kCeiling).counter, 50u);
    RestartCounting(&clock, 50 * kMinute);
    EXPECT_TRUE(clock.realigning) << "a restart of the counter alone leaves the timer's short delay";
    EXPECT_EQ(FollowClock(&clock, 51 * kMinute, 0, true, kCeiling).counter, 1u);
}

TEST(CounterClock, StopsAtTheCeiling) {
    CounterClock clock;
    RestartCounting(&clock, 0);
    // Thirty years asleep, far beyond the ceiling's minutes and 32 bits of milliseconds.
    const uint64_t years = 30ull * 365 * 24 * 60 * kMinute;
    EXPECT_EQ(FollowClock(&clock, years, 0, false, kCeiling).counter, static_cast<uint32_t>(kCeiling));
    EXPECT_EQ(FollowClock(&clock, years, kCeiling, true, kCeiling).counter, static_cast<uint32_t>(kCeiling));
    RestartCounting(&clock, 0);
    EXPECT_EQ(FollowClock(&clock, 1, 4294967295u, true, kCeiling).counter, static_cast<uint32_t>(kCeiling));
    EXPECT_EQ(FollowClock(&clock, 2, 4294967295u, false, kCeiling).counter, static_cast<uint32_t>(kCeiling));
}

TEST(CounterClock, TheShortCountWidensByOneWrapPerStepBack) {
    TickCountWidening widening;
    struct Reading { uint32_t now; uint64_t widened; };
    const Reading readings[] = {
        {0, 0},
        {0, 0},                                  // equal readings, common at the count's coarse steps
        {4294967295u, 4294967295u},
        {4294967295u, 4294967295u},
        {5, (1ull << 32) + 5},                   // the count wrapped
        {5, (1ull << 32) + 5},
        {70000, (1ull << 32) + 70000},
        {3, (2ull << 32) + 3},                   // and again, however small the step back
    };
    for (const Reading& r : readings) {
        EXPECT_EQ(WidenTickCount(&widening, r.now), r.widened) << r.now;
    }
}

TEST(TrayText, TipShowsTheWaitOrThatSmokeIsAllowed) {
    struct Case { bool allowed; uint32_t minutes; int32_t interval; const char* tip; };
    const Case cases[] = {
        {false, 12, 45, "Quellar v1.27\n12 of 45 minutes"},
        {false, 0, 9999999, "Quellar v1.27\n0 of 9999999 minutes"},
        {false, 3, -5, "Quellar v1.27\n3 of -5 minutes"},
        {false, 0, 1, "Quellar v1.27\n0 of 1 minute"},
        {false, 1, -1, "Quellar v1.27\n1 of -1 minutes"},
        {true, 46, 46, "Quellar v1.27\nSmoke! is allowed (46 minutes)"},
        {true, 1, 0, "Quellar v1.27\nSmoke! is allowed (1 minute)"},
        {true, 0, 76, "Quellar v1.27\nSmoke! is allowed (0 minutes)"},
    };
    for (const Case& c : cases) {
        char tip[128];
        FormatTrayTip(c.allowed, c.minutes, c.interval, tip, sizeof tip);
        EXPECT_STREQ(tip, c.tip);
    }
    // The longest tip fits the record's 128 bytes; a short buffer is cut, never overrun.
    char tip[128];
    FormatTrayTip(false, 9999999, INT32_MIN, tip, sizeof tip);
    EXPECT_LT(std::strlen(tip), sizeof tip);
    char small[8];
    FormatTrayTip(false, 9999999, 9999999, small, sizeof small);
    EXPECT_STREQ(small, "Quellar");
}

} // namespace
