// The history list: the list-view control that shows the history's records (g_history.history).
// It holds no rows of its own: it asks the main window for each cell that it shows.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <cstddef>
#include <cstdint>

#include "common/EntryKind.h"
#include "common/RecordTime.h"

// Sets full-row selection and inserts the four columns (tag, minutes, kind, when).
void SetUpHistoryList(HWND window);
// Sizes the list's columns for a new DPI of the main window (`window`), whose template scales
// the list itself.
void FollowHistoryListDpi(HWND window, int dpi);

// Appends one record, shown as the row: tag "#n" (made in this run) or ">n" (loaded), "%ldm",
// and the kind name; scrolls toward the end and makes the row the selected and focused one.
void AddHistoryEntry(HWND window, EntryKind kind, int32_t minutes, bool loaded, RecordTime time = kNoTime);

// Adding many records at once. AddHistoryBatchEntry appends a record as AddHistoryEntry does,
// but the list learns of the batch's records only at EndHistoryBatch, which leaves it as the
// same rows added one by one would: the last row selected and focused, and scrolled into view.
struct HistoryBatch {
    HWND list;     // looked up once: finding a child window is not cheap under every system
    int firstRow;  // index of the batch's first row
};
HistoryBatch BeginHistoryBatch(HWND window);
void AddHistoryBatchEntry(const HistoryBatch& batch, EntryKind kind, int32_t minutes, bool loaded,
                          RecordTime time = kNoTime);
void EndHistoryBatch(const HistoryBatch& batch);

// Puts a record that the data file already holds before the record at `index`, as a loaded
// row (">"); the rows after it move down one, and the newest row stays the selected one.
// g_history.insertedRecords counts such records, for those who keep a record's place.
void InsertHistoryEntry(HWND window, size_t index, EntryKind kind, int32_t minutes, RecordTime time);

// Removes the last `count` records and their rows, and gives back their numbers; the last row
// left becomes the selected and focused one. The data file is not touched.
void RemoveLastHistoryEntries(HWND window, size_t count);

// Removes every record and numbers the next one 1 again; no record is then one that a save of
// this run has written. The data file is not touched.
void ClearHistoryList(HWND window);

// Fills in a cell that the list asks for (LVN_GETDISPINFO, in either character set). False
// for any other notification.
bool ShowHistoryCell(const NMHDR* header);

// Answers a search of the list for a row by its text (LVN_ODFINDITEM, in either character
// set, as typing into the list or another program's LVM_FINDITEM asks it): the row whose tag
// is the text, or starts with it for a partial search, or -1 for none. False for any other
// notification.
bool FindHistoryRow(const NMHDR* header, LRESULT* row);
