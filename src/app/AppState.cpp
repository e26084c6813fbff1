// The one instance of AppState, and each subsystem's view of its own part of it.
#include "app/AppState.h"

AppState g_app;
ShellState& g_shell = g_app;
TimerState& g_timer = g_app;
HistoryState& g_history = g_app;
StatisticsState& g_statistics = g_app;
