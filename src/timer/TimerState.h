// The interval timer's part of the program-wide record: the minute counter and the clock that
// it follows.
#pragma once

#include <windows.h>
#include <cstdint>

#include "timer/CounterClock.h"

// The main window's controls that every minute reads or writes, found once: under some systems
// each lookup of a child window is a round trip to the window server, and the minute's work
// should cost no more than it must.
struct MainControlHandles {
    HWND window = nullptr;  // the main window that the handles belong to
    HWND interval = nullptr;
    HWND smoke = nullptr;
    HWND cheat = nullptr;
    HWND status = nullptr;
};

struct TimerState {
    uint32_t minutesElapsed = 0;        // minutes since the last recorded cigarette
    CounterClock counterClock = {};     // the clock time counted into minutesElapsed
    MainControlHandles controls = {};
};

// The timer's part of AppState (app/AppState.h), which holds the one instance.
extern TimerState& g_timer;
