// The history's figures for the Statistics window; window-free.
#include "history/Statistics.h"

#include <cstdio>

void FormatFigures(const HistoryRecords& records, int32_t /*today*/, char* text, size_t size) {
    std::snprintf(text, size, "Records: %lu", static_cast<unsigned long>(records.Count()));
}
