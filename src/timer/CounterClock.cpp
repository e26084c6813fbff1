// How the minute counter follows a clock that runs through sleep.
#include "timer/CounterClock.h"

#include "timer/IntervalRules.h"

namespace {

// A timer message may come a little before its minute is whole; one this early still counts
// that minute, and one this late still falls on it.
constexpr uint32_t kTickToleranceMs = 1000;

} // namespace

MinutesAndRest SplitIntoMinutes(uint64_t ms) {
    const uint64_t minutes = ms / kMinuteMs;
    return {minutes, static_cast<uint32_t>(ms - minutes * kMinuteMs)};
}

void RestartCounting(CounterClock* clock, uint64_t nowMs) {
    clock->lastReadMs = nowMs;
    clock->countedMs = 0;
}

void StartCountingFrom(CounterClock* clock, uint64_t nowMs, uint32_t counter, uint32_t intoMinuteMs) {
    clock->lastReadMs = nowMs;
    clock->countedMs = static_cast<uint64_t>(counter) * kMinuteMs + intoMinuteMs % kMinuteMs;
}

StartFrom StartFromHistory(bool intervalSet, int32_t interval, bool hasNewest, const RecordTime& newest,
                           EntryKind newestKind, const RecordTime& now, int32_t intervalCeiling) {
    const StartFrom asAlways = {0, StartButtons::Start};
    if (!intervalSet || !hasNewest || !HasTime(newest) || !HasTime(now)) {
        return asAlways;
    }
    const int64_t minutes = MinutesBetween(newest, now);
    if (minutes < 0 || minutes >= intervalCeiling || IntervalHasPassed(interval, static_cast<uint32_t>(minutes))) {
        return asAlways;
    }
    const StartButtons buttons = newestKind == EntryKind::Smoke   ? StartButtons::AfterSmoke
                                 : newestKind == EntryKind::Cheat ? StartButtons::AfterCheat
                                                                  : StartButtons::Start;
    return {static_cast<uint32_t>(minutes), buttons};
}

ClockStep FollowClock(CounterClock* clock, uint64_t nowMs, uint32_t counter, bool tick, int32_t intervalCeiling) {
    if (nowMs > clock->lastReadMs) {
        clock->countedMs += nowMs - clock->lastReadMs;
    }
    clock->lastReadMs = nowMs;

    // The counter takes the whole minutes that the clock counted, never more and never fewer,
    // and never goes back. A tick up to the tolerance early counts its minute, and otherwise
    // only what the clock counted: a timer that fires early (its period left short by a
    // catch-up, or started afresh while the counter was not) adds nothing until the clock has
    // counted the whole minute.
    const MinutesAndRest counted = SplitIntoMinutes(clock->countedMs);
    const bool earlyTick = tick && counted.restMs >= kMinuteMs - kTickToleranceMs;
    const uint64_t clockMinutes = counted.minutes + (earlyTick ? 1 : 0);
    const uint32_t ceiling = static_cast<uint32_t>(intervalCeiling > 0 ? intervalCeiling : 0);
    // Cut at the ceiling first, so that the clock's minutes fit the counter's 32 bits.
    const uint32_t clockCounter = clockMinutes < ceiling ? static_cast<uint32_t>(clockMinutes) : ceiling;
    uint32_t next = counter > clockCounter ? counter : clockCounter;
    next = next < ceiling ? next : ceiling;

    // A tick within the tolerance of one of the clock's whole minutes is in step: the timer
    // keeps its period, or gets the plain period back once a realignment has put it on the
    // minute. Any other tick (one in the first second after the counter was set back included:
    // the timer's phase is then the old one), and every resume, moves the timer to the clock's
    // next whole minute, once.
    if (tick && clockMinutes > 0 && (counted.restMs < kTickToleranceMs || earlyTick)) {
        const bool wasRealigning = clock->realigning;
        clock->realigning = false;
        return {next, wasRealigning ? kMinuteMs : 0};
    }
    clock->realigning = true;
    return {next, kMinuteMs - counted.restMs};
}

uint64_t WidenTickCount(TickCountWidening* widening, uint32_t now) {
    if (now < widening->last) {
        ++widening->wraps;
    }
    widening->last = now;
    return (widening->wraps << 32) | now;
}
