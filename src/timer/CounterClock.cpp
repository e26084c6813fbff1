// How the minute counter follows a clock that runs through sleep.
#include "timer/CounterClock.h"

#include "timer/IntervalRules.h"

namespace {

// A tick this close after the clock's whole minute falls on it.
constexpr uint64_t kOnTheMinuteMs = 1000;

} // namespace

void RestartCounting(CounterClock* clock, uint64_t nowMs) {
    clock->lastReadMs = nowMs;
    clock->countedMs = 0;
    clock->realigning = false;
}

void StartCountingFrom(CounterClock* clock, uint64_t nowMs, uint32_t counter, uint32_t intoMinuteMs) {
    clock->lastReadMs = nowMs;
    clock->countedMs = static_cast<uint64_t>(counter) * kMinuteMs + intoMinuteMs % kMinuteMs;
}

uint32_t CounterAtStart(const RecordTime& newest, const RecordTime& now, int32_t intervalCeiling) {
    if (!HasTime(newest) || !HasTime(now)) {
        return 0;
    }
    const int64_t minutes = MinutesBetween(newest, now);
    const int64_t ceiling = intervalCeiling > 0 ? intervalCeiling : 0;
    return static_cast<uint32_t>(minutes < 0 ? 0 : minutes < ceiling ? minutes : ceiling);
}

ClockStep FollowClock(CounterClock* clock, uint64_t nowMs, uint32_t counter, bool tick, int32_t intervalCeiling) {
    if (nowMs > clock->lastReadMs) {
        clock->countedMs += nowMs - clock->lastReadMs;
    }
    clock->lastReadMs = nowMs;

    const uint64_t ceiling = static_cast<uint64_t>(intervalCeiling > 0 ? intervalCeiling : 0);
    const uint64_t wholeMinutes = clock->countedMs / kMinuteMs;
    const uint64_t clockMinutes = wholeMinutes < ceiling ? wholeMinutes : ceiling;
    if (tick && !clock->realigning) {
        const uint32_t next = AdvanceCounter(counter, intervalCeiling);
        if (clockMinutes <= next) {
            return {next, 0}; // in step: the timer keeps its period
        }
    }
    // A catch-up: the clock's minutes, and the timer set to fall at its next whole minute.
    uint64_t caughtUp = counter > clockMinutes ? counter : clockMinutes;
    caughtUp = caughtUp < ceiling ? caughtUp : ceiling;
    const uint64_t intoMinute = clock->countedMs % kMinuteMs;
    if (tick && clock->realigning && intoMinute < kOnTheMinuteMs) {
        clock->realigning = false; // this tick fell on the minute: the plain period from here
        return {static_cast<uint32_t>(caughtUp), kMinuteMs};
    }
    clock->realigning = true;
    return {static_cast<uint32_t>(caughtUp), static_cast<uint32_t>(kMinuteMs - intoMinute)};
}

uint64_t WidenTickCount(TickCountWidening* widening, uint32_t now) {
    if (now < widening->last) {
        ++widening->wraps;
    }
    widening->last = now;
    return (widening->wraps << 32) | now;
}
