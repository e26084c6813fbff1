// AppState: the one program-wide record, alive for the whole process. Each subsystem owns its
// part and reaches it through the part's own reference (g_shell, g_timer, g_history,
// g_statistics), so no subsystem depends on the record as a whole; start-up and the tests see
// every field through g_app.
#pragma once

#include "history/HistoryState.h"
#include "shell/ShellState.h"
#include "stats/StatisticsState.h"
#include "timer/TimerState.h"

struct AppState : ShellState, TimerState, HistoryState, StatisticsState {
    AppState();
};

extern AppState g_app;
