// The interval timer's part of the program-wide record: the minute counter and the clock that
// it follows.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "common/EntryKind.h"
#include "common/Product.h"
#include "timer/CounterClock.h"

// The last press of the run (Smoke!, Cheat or a Bulk Smoke batch) and what it changed, so that
// it can be taken back: its records are the history's from `firstRecord` on, and the controls
// are as they were just before it.
struct PressUndo {
    bool offered;                        // the press can still be taken back
    bool pressing;                       // a press has begun and is not yet complete
    EntryKind kind;
    size_t firstRecord;
    size_t insertedBefore;               // g_history.insertedRecords at the press: records put in before it move it on
    uint64_t pressMs;                    // the counter's clock at the press
    uint32_t counterBefore;
    // The interval box and the three controls just before the press, and as it left them.
    struct Controls {
        char interval[kNumberBufferSize];
        bool smokeOn;
        bool cheatOn;
        bool intervalOn;
    } before, after;
    bool expired;          // the time to take the press back ran out (a menu opened before may still offer it)
    bool balloonOwedBefore; // a balloon for the wait before the press was owed, which the press dropped
    bool waitEndedSince;   // a wait ended after the press, with its balloon
};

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
    PressUndo undo = {};                // the last press, while it can be taken back
};

// The timer's part of AppState (app/AppState.h), which holds the one instance.
extern TimerState& g_timer;
