// The counter following the clock, and the notification icon's tip.
#include <gtest/gtest.h>

#include <cstring>

#include "timer/CounterClock.h"
#include "timer/TrayText.h"

namespace {

constexpr int32_t kCeiling = 9999999;
constexpr uint64_t kMinute = 60000;

// Steps of one run: the clock reads `nowMs`, then a tick (1) or a resume's catch-up (0); the
// counter after it, and the delay that the minute timer is set to (0: left as it was).
struct Step { uint64_t nowMs; int tick; uint32_t counterAfter; uint32_t timerAfter; };

void RunSteps(const char* name, uint64_t startMs, std::initializer_list<Step> steps) {
    SCOPED_TRACE(name);
    CounterClock clock;
    RestartCounting(&clock, startMs);
    uint32_t counter = 0;
    int n = 0;
    for (const Step& s : steps) {
        const ClockStep step = FollowClock(&clock, s.nowMs, counter, s.tick != 0, kCeiling);
        counter = step.counter;
        EXPECT_EQ(step.counter, s.counterAfter) << "step " << n;
        EXPECT_EQ(step.timerDelayMs, s.timerAfter) << "step " << n;
        // Whatever the steps, the counter never runs ahead of the clock's whole minutes once
        // a catch-up has put the timer on them.
        if (clock.realigning) {
            EXPECT_LE(step.counter, clock.countedMs / kMinute) << "step " << n;
        }
        ++n;
    }
}

TEST(CounterClock, FollowsTheClockAndNeverFallsBehindOrGoesBack) {
    const uint64_t t0 = 5000; // the clock need not start at 0
    RunSteps("ticks on time leave the timer alone", t0,
        {{t0 + kMinute, 1, 1, 0}, {t0 + 2 * kMinute, 1, 2, 0}, {t0 + 3 * kMinute + 500, 1, 3, 0}});
    RunSteps("early ticks of a timer in step still add a minute", t0,
        {{t0 + 10, 1, 1, 0}, {t0 + 20, 1, 2, 0}, {t0 + 2 * kMinute + 1, 1, 3, 0}, {t0 + 4 * kMinute, 1, 4, 0}});
    RunSteps("a late tick catches up at once and moves the timer onto the clock's next minute", t0,
        {{t0 + kMinute, 1, 1, 0}, {t0 + 7 * kMinute + 45000, 1, 7, 15000}, {t0 + 8 * kMinute, 1, 8, kMinute},
         {t0 + 9 * kMinute, 1, 9, 0}});
    RunSteps("after a resume, the overdue tick adds no minute that the clock has not counted", t0,
        {{t0 + kMinute, 1, 1, 0}, {t0 + 61 * kMinute + 30000, 0, 61, 30000}, {t0 + 61 * kMinute + 50000, 1, 61, 10000},
         {t0 + 62 * kMinute + 20, 1, 62, kMinute}, {t0 + 63 * kMinute + 20, 1, 63, 0}});
    RunSteps("a tick that comes just short of the minute waits for it", t0,
        {{t0 + 30000, 0, 0, 30000}, {t0 + kMinute - 15, 1, 0, 15}, {t0 + kMinute + 1, 1, 1, kMinute}});
    RunSteps("a resume within the minute adds nothing but still moves the timer", t0,
        {{t0 + kMinute, 1, 1, 0}, {t0 + kMinute + 50000, 0, 1, 10000}});
    RunSteps("a clock set back counts nothing, then counts on from where it stands", t0,
        {{t0 + 10 * kMinute, 1, 10, kMinute}, {t0 + 2 * kMinute, 1, 10, kMinute}, {t0 + 2 * kMinute, 0, 10, kMinute},
         {t0 + 3 * kMinute, 1, 11, kMinute}, {t0 + 4 * kMinute, 1, 12, 0}, {t0 + 15 * kMinute, 1, 23, kMinute}});
}

TEST(CounterClock, RestartCountsFromTheNewZero) {
    CounterClock clock;
    RestartCounting(&clock, 0);
    EXPECT_EQ(FollowClock(&clock, 50 * kMinute, 0, false, kCeiling).counter, 50u);
    RestartCounting(&clock, 50 * kMinute);
    EXPECT_FALSE(clock.realigning) << "the press restarts the timer with its full period";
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
