// The history's figures for the Statistics window; window-free.
#pragma once

#include <cstddef>
#include <cstdint>

#include "history/HistoryRecords.h"

// The figures as lines of text for the window, into a buffer of the given size. `today` is
// the local calendar day (LocalDay) on which the window shows them.
void FormatFigures(const HistoryRecords& records, int32_t today, char* text, size_t size);
