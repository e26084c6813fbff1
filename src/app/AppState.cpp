// The one instance of AppState, and each subsystem's view of its own part of it.
#include "app/AppState.h"

// Made at start-up rather than stored in the exe: nearly all of the record starts at zero, and
// a record that the program fills in as it starts lives in the zero-filled memory that the exe
// does not carry, where a record with a few initial values set would be carried whole.
AppState::AppState() = default;

AppState g_app;
ShellState& g_shell = g_app;
TimerState& g_timer = g_app;
HistoryState& g_history = g_app;
StatisticsState& g_statistics = g_app;
