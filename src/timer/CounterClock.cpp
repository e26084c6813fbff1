// How the minute counter follows a clock that runs through sleep.
#include "timer/CounterClock.h"

#include "timer/IntervalRules.h"

namespace {

constexpr uint64_t kMinuteMs = 60000;

} // namespace

void RestartCounting(CounterClock* clock, uint64_t nowMs) {
    clock->lastReadMs = nowMs;
    clock->countedMs = 0;
}

void StartCountingFrom(CounterClock* clock, uint64_t nowMs, uint32_t counter) {
    clock->lastReadMs = nowMs;
    clock->countedMs = static_cast<uint64_t>(counter) * kMinuteMs;
}

uint32_t CounterAtStart(const RecordTime& newest, const RecordTime& now, int32_t intervalCeiling) {
    if (!HasTime(newest) || !HasTime(now)) {
        return 0;
    }
    const int64_t minutes = MinutesBetween(newest, now);
    const int64_t ceiling = intervalCeiling > 0 ? intervalCeiling : 0;
    return static_cast<uint32_t>(minutes < 0 ? 0 : minutes < ceiling ? minutes : ceiling);
}

uint32_t FollowClock(CounterClock* clock, uint64_t nowMs, uint32_t counter, bool tick, int32_t intervalCeiling) {
    if (nowMs > clock->lastReadMs) {
        clock->countedMs += nowMs - clock->lastReadMs;
    }
    clock->lastReadMs = nowMs;

    const uint32_t next = tick ? AdvanceCounter(counter, intervalCeiling) : counter;
    const uint64_t clockMinutes = clock->countedMs / kMinuteMs;
    if (clockMinutes <= next) {
        return next;
    }
    const uint64_t ceiling = static_cast<uint64_t>(intervalCeiling > 0 ? intervalCeiling : 0);
    return static_cast<uint32_t>(clockMinutes < ceiling ? clockMinutes : ceiling);
}
