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

// Removes every row and numbers the next one 1 again. The data file is not touched.
void ClearHistoryList(HWND window);
