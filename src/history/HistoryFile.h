// The history data file: loading it into the history at start-up, appending to it as records are made.
#pragma once

#include <windows.h>
#include <cstddef>

#include "history/DataFileFormat.h"
#include "history/DataFileLedger.h"
#include "history/DataPaths.h"

// Opens a file of the program's to read it from start to end, while others may read and write
// it. A path longer than Windows allows fails as Windows fails it.
HANDLE OpenToRead(const DataPath& path);

// An open file as a DataFileReader's source, read from where it stands; `error` keeps the
// system's reason for a read that failed.
struct FileSource {
    HANDLE file;
    DWORD error;
    static int Read(void* context, char* buffer, int capacity);
};

// The identity of an open file: the same file keeps it under another name, and another file at
// the same path has another. Not known when the file system will not tell it.
FileIdentity IdentityOf(HANDLE file);

// Reads the data file into the list (rows tagged ">"), sets the starting interval from the
// average of the long gaps, and shows the file's last-modified time. Reports a missing or
// corrupt file; a corrupt one is copied whole to the backup (which then holds that copy and
// nothing else) and the list emptied.
void LoadHistory(HWND window);

// Appends to the data file the rows that the file found at its path has not got, as its
// identity tells (DecideAppend): this run's rows not yet written, every row when the file does
// not exist, the rows made meanwhile when it is a file that this run wrote or loaded before. A
// save whose write fails takes its bytes back, so the file holds all of its records or none. A
// kill can still stop a large save in the middle of its one write: every whole record of it then
// loads, and the next append moves the torn one to the cuts file. Failures ask whether to retry,
// and No loses the rows. The save at the program's end; after a No there, a later one asks
// nothing. Coming while another save's question is up, it waits for that answer first.
void SaveHistory(HWND window);

// The same save while the program runs, after new rows were made. A failure keeps the rows
// for the next save; only the first failure of a stretch asks, and No then means "later".
void SavePendingHistory(HWND window);

// Before Clear History empties the history: the records that no save has written yet are held
// apart, and the next save that succeeds writes them before the history's.
void HoldPendingHistory();

// The records that a save now would append to `file`, the data file open for reading (or
// INVALID_HANDLE_VALUE when none is at the path), in the data file's form: those held since a
// Clear History, then those of the history that the file has not got, as the save decides it
// for the file found, then those that the history was too full to take. The file is read from its start afterwards. False when memory ran out.
bool CollectWaitingRecords(HANDLE file, ByteBuffer* out);

// Takes the history's records from `first` to the last back out of the data file, where the
// last append of this run wrote them: the file is cut back by exactly their bytes (and the line
// end that the append put before them, when they were all it wrote), and only if those bytes
// are still the file's last. The history itself is left to the caller.
enum class TakeBackResult {
    Done,
    Changed, // the file no longer ends with those bytes: something else wrote to it since
    Gone,    // the file is not there (moved away or deleted)
    Failed,  // the file could not be opened or cut back
};
TakeBackResult TakeBackSavedRecords(size_t first);
