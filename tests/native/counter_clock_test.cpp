// The counter following the clock, and the notification icon's tip.
#include <gtest/gtest.h>

#include <cstring>

#include "timer/CounterClock.h"
#include "timer/TrayText.h"

namespace {

constexpr int32_t kCeiling = 9999999;
constexpr uint64_t kMinute = 60000;

// Steps of one run: the clock reads `nowMs`, then a tick (1) or a resume's catch-up (0).
struct Step { uint64_t nowMs; int tick; uint32_t counterAfter; };

void RunSteps(const char* name, uint64_t startMs, std::initializer_list<Step> steps) {
    SCOPED_TRACE(name);
    CounterClock clock;
    RestartCounting(&clock, startMs);
    uint32_t counter = 0;
    int n = 0;
    for (const Step& s : steps) {
        counter = FollowClock(&clock, s.nowMs, counter, s.tick != 0, kCeiling);
        EXPECT_EQ(counter, s.counterAfter) << "step " << n;
        ++n;
    }
}

TEST(CounterClock, FollowsTheClockAndNeverFallsBehindOrGoesBack) {
    const uint64_t t0 = 5000; // the clock need not start at 0
    RunSteps("ticks on time", t0, {{t0 + kMinute, 1, 1}, {t0 + 2 * kMinute, 1, 2}, {t0 + 3 * kMinute + 500, 1, 3}});
    RunSteps("early ticks still add a minute, and the clock later catches up without counting twice", t0,
        {{t0 + 10, 1, 1}, {t0 + 20, 1, 2}, {t0 + 2 * kMinute + 1, 1, 3}, {t0 + 4 * kMinute, 1, 4}});
    RunSteps("a late tick catches up at once", t0, {{t0 + kMinute, 1, 1}, {t0 + 7 * kMinute + 59999, 1, 7}});
    RunSteps("a resume after an hour's sleep catches up with no minimum step", t0,
        {{t0 + kMinute, 1, 1}, {t0 + 61 * kMinute + 30000, 0, 61}, {t0 + 62 * kMinute, 1, 62}});
    RunSteps("a resume within the minute adds nothing", t0, {{t0 + kMinute, 1, 1}, {t0 + kMinute + 50000, 0, 1}});
    RunSteps("a clock set back counts nothing, then counts on from where it stands", t0,
        {{t0 + 10 * kMinute, 1, 10}, {t0 + 2 * kMinute, 1, 11}, {t0 + 2 * kMinute, 0, 11},
         {t0 + 3 * kMinute, 1, 12}, {t0 + 15 * kMinute, 1, 23}});
    RunSteps("the clock's whole minutes past a counter that ran ahead", t0,
        {{t0 + 1, 1, 1}, {t0 + 2, 1, 2}, {t0 + 3, 1, 3}, {t0 + 3 * kMinute, 1, 4}, {t0 + 5 * kMinute, 1, 5}});
}

TEST(CounterClock, RestartCountsFromTheNewZero) {
    CounterClock clock;
    RestartCounting(&clock, 0);
    EXPECT_EQ(FollowClock(&clock, 50 * kMinute, 0, false, kCeiling), 50u);
    RestartCounting(&clock, 50 * kMinute);
    EXPECT_EQ(FollowClock(&clock, 52 * kMinute, 0, true, kCeiling), 2u);
}

TEST(CounterClock, StopsAtTheCeiling) {
    CounterClock clock;
    RestartCounting(&clock, 0);
    // Thirty years asleep, far beyond the ceiling's minutes and 32 bits of milliseconds.
    EXPECT_EQ(FollowClock(&clock, 30ull * 365 * 24 * 60 * kMinute, 0, false, kCeiling), static_cast<uint32_t>(kCeiling));
    EXPECT_EQ(FollowClock(&clock, 30ull * 365 * 24 * 60 * kMinute, kCeiling, true, kCeiling),
              static_cast<uint32_t>(kCeiling));
    RestartCounting(&clock, 0);
    EXPECT_EQ(FollowClock(&clock, 1, 4294967295u, true, kCeiling), static_cast<uint32_t>(kCeiling));
}

TEST(TrayText, TipShowsTheWaitOrThatSmokeIsAllowed) {
    struct Case { bool allowed; uint32_t minutes; int32_t interval; const char* tip; };
    const Case cases[] = {
        {false, 12, 45, "Quellar v1.27\n12 of 45 minutes"},
        {false, 0, 9999999, "Quellar v1.27\n0 of 9999999 minutes"},
        {false, 3, -5, "Quellar v1.27\n3 of -5 minutes"},
        {true, 46, 46, "Quellar v1.27\nSmoke! is allowed (46 minutes)"},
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
