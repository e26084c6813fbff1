// How the minute counter follows a clock that runs through sleep; window-free.
#pragma once

#include <cstdint>

#include "common/RecordTime.h"

// The clock time counted since the counter was last set to 0. Only the clock's forward steps
// count, so a clock that is set back adds nothing and takes nothing away.
struct CounterClock {
    uint64_t lastReadMs = 0;  // the clock when it was last read
    uint64_t countedMs = 0;   // milliseconds counted since the counter was set to 0
};

// The counter was set to 0 with the clock reading `nowMs`.
void RestartCounting(CounterClock* clock, uint64_t nowMs);
// The counter was set to `counter` with the clock reading `nowMs`: the clock counts on from
// those minutes, so a catch-up after a resume adds only what comes after them.
void StartCountingFrom(CounterClock* clock, uint64_t nowMs, uint32_t counter);

// The counter at start-up: the whole minutes from the newest record's time to `now`, at most
// the ceiling; 0 when either has no time, or for a record time in the future.
uint32_t CounterAtStart(const RecordTime& newest, const RecordTime& now, int32_t intervalCeiling);

// The counter after the clock reads `nowMs`: at least the whole minutes that the clock
// counted, never above the ceiling, and for a `tick` at least one minute more than `counter`
// (a catch-up after a resume adds only what the clock counted).
uint32_t FollowClock(CounterClock* clock, uint64_t nowMs, uint32_t counter, bool tick, int32_t intervalCeiling);
