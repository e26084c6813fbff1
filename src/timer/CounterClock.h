// How the minute counter follows a clock that runs through sleep; window-free.
#pragma once

#include <cstdint>

#include "common/EntryKind.h"
#include "common/RecordTime.h"

// The minute timer's period while its ticks fall on the clock's whole minutes.
inline constexpr uint32_t kMinuteMs = 60000;

// A span of clock time as its whole minutes and the milliseconds left over. One division gives
// both: on this 32-bit target each 64-bit division or remainder is a call into the run-time
// library.
struct MinutesAndRest {
    uint64_t minutes;
    uint32_t restMs; // below kMinuteMs
};
MinutesAndRest SplitIntoMinutes(uint64_t ms);

// The clock time counted since the counter was last set to 0. Only the clock's forward steps
// count, so a clock that is set back adds nothing and takes nothing away.
struct CounterClock {
    uint64_t lastReadMs = 0;  // the clock when it was last read
    uint64_t countedMs = 0;   // milliseconds counted since the counter was set to 0
    // The timer was set to fall once at the clock's next whole minute, and needs its plain
    // period back when it does.
    bool realigning = false;
};

// The counter was set to 0 with the clock reading `nowMs`. The timer is left as it is (Bulk
// Smoke does not touch it); a press that restarts it with the plain period says so too.
void RestartCounting(CounterClock* clock, uint64_t nowMs);
inline void PlainPeriodRestarted(CounterClock* clock) { clock->realigning = false; }
// The counter was set to `counter` with the clock reading `nowMs`, `intoMinuteMs` into the
// counter's present minute (so that the timer's ticks stay in step with it): the clock counts
// on from those minutes, and a catch-up after a resume adds only what comes after them.
void StartCountingFrom(CounterClock* clock, uint64_t nowMs, uint32_t counter, uint32_t intoMinuteMs);

// How a start goes on from the history. While the load set a starting interval and the wait
// that the file's newest record began has not ended (its whole UTC minutes to now, G, have not
// passed that interval, as the due test counts), the wait goes on: the counter starts at G and
// the buttons are as that record's press left them (after Smoke!, Cheat is offered; after
// Cheat, neither; a Bulk record changes none). Otherwise a start is as it always was, the
// counter at 0 and the start state: the history sets no interval, the wait ended while the
// program was not running, or the newest record is untimed, in the future or older than the
// ceiling. Minutes after a wait that ended meanwhile therefore never reach the interval rules.
enum class StartButtons { Start, AfterSmoke, AfterCheat };
struct StartFrom {
    uint32_t counter;
    StartButtons buttons;
};
StartFrom StartFromHistory(bool intervalSet, int32_t interval, bool hasNewest, const RecordTime& newest,
                           EntryKind newestKind, const RecordTime& now, int32_t intervalCeiling);

struct ClockStep {
    uint32_t counter;      // the counter after this reading
    uint32_t timerDelayMs; // set the minute timer to fire after this long; 0 leaves it as it is
};

// The counter after the clock reads `nowMs`, at a `tick` of the minute timer or at a catch-up
// after a resume: the whole minutes that the clock counted (a tick up to a second early counts
// its minute), never above the ceiling and never going back. A tick that is not on the clock's
// whole minute, and every resume, set the timer to fall at the clock's next whole minute; the
// tick that falls there gives the timer its plain period back.
ClockStep FollowClock(CounterClock* clock, uint64_t nowMs, uint32_t counter, bool tick, int32_t intervalCeiling);

// The 32-bit millisecond count of a system without the 64-bit one wraps every 49.7 days;
// each reading below the one before is one wrap (the counter reads it at least once a
// minute). An equal reading is no wrap.
struct TickCountWidening {
    uint32_t last = 0;
    uint64_t wraps = 0;
};
uint64_t WidenTickCount(TickCountWidening* widening, uint32_t now);
