// The interval timer's part of the program-wide record: the minute counter and the clock that
// it follows.
#pragma once

#include <cstdint>

#include "timer/CounterClock.h"

struct TimerState {
    uint32_t minutesElapsed = 0;        // minutes since the last recorded cigarette
    CounterClock counterClock = {};     // the clock time counted into minutesElapsed
};

// The timer's part of AppState (app/AppState.h), which holds the one instance.
extern TimerState& g_timer;
