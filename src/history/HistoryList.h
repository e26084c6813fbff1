// The history list: the list-view control that is the program's only in-memory history.
#pragma once

#include <windows.h>
#include <cstdint>

#include "history/EntryKind.h"

// Sets full-row selection and inserts the three columns (tag, minutes, kind).
void SetUpHistoryList(HWND window);

// Appends one row: tag "#n" (made in this run) or ">n" (loaded), "%ldm", and the kind name;
// scrolls toward the end and makes the row the selected and focused one.
void AddHistoryEntry(HWND window, EntryKind kind, int32_t minutes, bool loaded);

// Loading many rows at once. BeginHistoryBatch stops the list redrawing; AddHistoryBatchEntry
// appends a row exactly as AddHistoryEntry does but leaves scrolling and selection to
// EndHistoryBatch, which redraws and leaves the list as the same rows added one by one would:
// the last row selected and focused, and scrolled into view at the end.
struct HistoryBatch {
    HWND list;    // looked up once: finding a child window is not cheap under every system
    int firstRow; // index of the batch's first row
};
HistoryBatch BeginHistoryBatch(HWND window);
void AddHistoryBatchEntry(const HistoryBatch& batch, EntryKind kind, int32_t minutes, bool loaded);
void EndHistoryBatch(const HistoryBatch& batch);

// Removes every row and numbers the next one 1 again; no row is then one that a save of this
// run has written. The data file is not touched.
void ClearHistoryList(HWND window);
