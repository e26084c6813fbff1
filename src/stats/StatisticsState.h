// The Statistics window's part of the program-wide record: what the window keeps between its
// messages while it is open.
#pragma once

#include <windows.h>
#include <cstdint>

#include "stats/TypicalGaps.h"

constexpr int kStatisticsControls = 8;
struct StatisticsView {
    HWND window;                          // null while it is closed
    int32_t today;                        // the local day shown as today, as of the last refresh
    RECT client;                          // the client area as the template made it...
    RECT controls[kStatisticsControls];   // ...and each control's place in it, in template order
    int dpi;                              // the DPI at which those were measured
    ChartPeriod period = kAllHistory;     // what the gaps chart shows, kept while the program runs
    int gapColumns;                       // the gap chart's columns at its last drawing, 0 before it
};

struct StatisticsState {
    StatisticsView statistics = {};     // the Statistics window, which shows the history
};

// The Statistics window's part of AppState (app/AppState.h), which holds the one instance.
extern StatisticsState& g_statistics;
