// The history data file: loading it into the history list at start-up, appending to it as rows are made.
#include "history/HistoryFile.h"

#include <commctrl.h>
#include <shlwapi.h>
#include <cstdio>
#include <cstring>

#include "history/DataFileFormat.h"
#include "history/DataPaths.h"
#include "history/DocumentsFolder.h"
#include "history/HistoryList.h"
#include "history/HistoryState.h"
#include "res/resource.h"
#include "shell/Explorer.h"

namespace {

constexpr char kUnknownModified[] = "Last (Read) Data Modified Time: UNKNOWN";

void Warn(HWND window, const char* text) {
    MessageBoxA(window, text, kProductTitle, MB_ICONWARNING | MB_OK);
}

bool Ask(HWND window, const char* text) {
    return MessageBoxA(window, text, kProductTitle, MB_ICONWARNING | MB_YESNO) == IDYES;
}

// A path that does not fit its buffer is treated as a file that cannot be opened.
HANDLE OpenForReading(const DataPath& path, DWORD flags) {
    if (!path.fits) {
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileA(path.text, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, flags, nullptr);
}

int ReadFromFile(void* context, char* buffer, int capacity) {
    DWORD got = 0;
    if (!ReadFile(static_cast<HANDLE>(context), buffer, static_cast<DWORD>(capacity), &got, nullptr)) {
        return -1;
    }
    return static_cast<int>(got);
}

// The rows loaded so far go, and the file stays as it is; its copy beside it shows what
// the load found.
void HandleCorruption(HWND window, RecordStatus status) {
    const DataPath file = DataFilePath();
    const DataPath backup = BackupFilePath();
    if (file.fits && backup.fits) {
        CopyFileA(file.text, backup.text, FALSE);
    }
    Warn(window, status == RecordStatus::DataError ? "ERROR - history data corrupted [data]."
                                                   : "ERROR - history data corrupted [structure].");
    ClearHistoryList(window);
}

void ShowModifiedTime(HWND window) {
    char text[96];
    std::strcpy(text, kUnknownModified);
    HANDLE file = OpenForReading(DataFilePath(), 0);
    if (file != INVALID_HANDLE_VALUE) {
        FILETIME written;
        SYSTEMTIME utc;
        SYSTEMTIME local;
        if (GetFileTime(file, nullptr, nullptr, &written) && FileTimeToSystemTime(&written, &utc) &&
            SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
            wsprintfA(text, "Last (Read) Data Modified Time:\n%02d/%02d/%d  %02d:%02d", local.wYear, local.wMonth,
                      local.wDay, local.wHour, local.wMinute);
        }
        CloseHandle(file);
    }
    SetWindowTextA(GetDlgItem(window, IDC_FILE_MODIFIED), text);
}

void CreateDataFolder() {
    const DataPath folder = DataFolderPath();
    if (folder.fits) {
        CreateDirectoryA(folder.text, nullptr); // usually there already; other failures show at the open
    }
}

// The records that this append writes: every record when the file was gone, else those made
// in this run from the first that no earlier save of the run wrote.
void CollectRecords(bool wholeHistory, ByteBuffer* out) {
    const HistoryRecords& history = g_history.history;
    for (size_t i = wholeHistory ? 0 : g_history.savedRowCount; i < history.Count(); ++i) {
        if (wholeHistory || !history[i].loaded) {
            AppendRecord(out, history[i]);
        }
    }
}

OVERLAPPED At(uint64_t offset) {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

// Writes every byte at the offset; each call says where, so no seek is needed.
bool WriteAllAt(HANDLE file, uint64_t offset, const char* bytes, size_t size) {
    while (size > 0) {
        const DWORD chunk = size > 0x100000 ? 0x100000 : static_cast<DWORD>(size);
        OVERLAPPED at = At(offset);
        DWORD written = 0;
        if (!WriteFile(file, bytes, chunk, &written, &at) || written == 0) {
            return false;
        }
        bytes += written;
        size -= written;
        offset += written;
    }
    return true;
}

bool ReadAllAt(HANDLE file, uint64_t offset, void* buffer, DWORD length) {
    OVERLAPPED at = At(offset);
    DWORD got = 0;
    return ReadFile(file, buffer, length, &got, &at) && got == length;
}

bool SeekTo(HANDLE file, uint64_t offset) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) != FALSE;
}

bool CutTo(HANDLE file, uint64_t length) { return SeekTo(file, length) && SetEndOfFile(file); }

// Remembers the file's end as it is now: its length and up to four last bytes.
void MarkEnd(uint64_t size, const char* last, DWORD length) {
    DataFileMark& mark = g_history.dataFileMark;
    mark.set = true;
    mark.size = size;
    mark.lastLength = length;
    std::memcpy(mark.last, last, length);
}

void MarkEndOf(HANDLE file, uint64_t size) {
    char last[sizeof g_history.dataFileMark.last];
    const DWORD length = size < sizeof last ? static_cast<DWORD>(size) : static_cast<DWORD>(sizeof last);
    if (ReadAllAt(file, size - length, last, length)) {
        MarkEnd(size, last, length);
    }
}

// Whether the file ends as the mark says, so that records go straight on at its end.
bool EndMatchesMark(HANDLE file, uint64_t size) {
    const DataFileMark& mark = g_history.dataFileMark;
    if (!mark.set || mark.size != size) {
        return false;
    }
    unsigned char last[sizeof mark.last];
    return ReadAllAt(file, size - mark.lastLength, last, mark.lastLength) &&
           std::memcmp(last, mark.last, mark.lastLength) == 0;
}

// Keeps the bytes that an append is about to cut from the file's end: the backup becomes a
// copy of the whole file as the append found it, as at a corruption.
bool BackUp(HANDLE file, uint64_t size) {
    const DataPath backup = BackupFilePath();
    if (!backup.fits || !SeekTo(file, 0)) {
        return false;
    }
    HANDLE copy = CreateFileA(backup.text, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (copy == INVALID_HANDLE_VALUE) {
        return false;
    }
    char chunk[16384];
    uint64_t copied = 0;
    DWORD got = 0;
    bool ok = true;
    while (ok && ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        ok = WriteAllAt(copy, copied, chunk, got);
        copied += got;
    }
    ok = ok && copied == size && FlushFileBuffers(copy);
    return CloseHandle(copy) && ok;
}

// A file that is not there at all, as opposed to one that is there but cannot be opened.
bool IsGone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

enum class AppendResult { Done, OpenFailed, WriteFailed };

// Whether some record is still to be written: in the history, or held since a Clear History.
bool RecordsWaiting() { return g_history.history.Count() != g_history.savedRowCount || g_history.heldRecords.Size() > 0; }

// Appends the records that no save of this run wrote, in one step, holding the file against
// other writers meanwhile: first those held since a Clear History, then the history's. The
// history goes in whole only when the file is gone. The file's end is first made ready (PlanAppend);
// if any byte of the records cannot then be written, the file is cut back to where this
// append's own bytes began, so a failed save leaves no partial record behind and takes
// nobody else's bytes.
AppendResult AppendPending(const DataPath& path) {
    if (!path.fits) {
        return AppendResult::OpenFailed;
    }
    const size_t count = g_history.history.Count();
    HANDLE file = CreateFileA(path.text, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool gone = file == INVALID_HANDLE_VALUE && IsGone(GetLastError());
    if (gone) {
        CreateDataFolder();
        file = CreateFileA(path.text, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    } else if (file == INVALID_HANDLE_VALUE && !RecordsWaiting()) {
        return AppendResult::Done; // a file that is there holds every record already: nothing to say
    }
    if (file == INVALID_HANDLE_VALUE) {
        return AppendResult::OpenFailed;
    }
    ByteBuffer records;
    records.Append(g_history.heldRecords.Data(), g_history.heldRecords.Size());
    CollectRecords(gone, &records);
    if (records.Failed() || g_history.heldRecords.Failed()) {
        CloseHandle(file);
        return AppendResult::WriteFailed;
    }
    if (records.Size() == 0) {
        if (!CloseHandle(file)) {
            return AppendResult::WriteFailed;
        }
        g_history.savedRowCount = count;
        return AppendResult::Done;
    }

    // The file as this run left it needs no second look; any other is read whole to plan.
    LARGE_INTEGER size = {};
    bool ok = GetFileSizeEx(file, &size) != FALSE;
    const uint64_t length = static_cast<uint64_t>(size.QuadPart);
    AppendPlan plan = {true, length, length, ""};
    if (ok && !EndMatchesMark(file, length)) {
        ok = SeekTo(file, 0);
        plan = PlanAppend(ByteSource{file, ReadFromFile});
        ok = ok && plan.readable && plan.size == length;
    }
    g_history.dataFileMark.set = false;
    if (ok && plan.writeAt < plan.size) {
        ok = BackUp(file, plan.size) && CutTo(file, plan.writeAt);
    }
    const size_t lineEndLength = std::strlen(plan.lineEnd);
    if (ok) {
        ok = WriteAllAt(file, plan.writeAt, plan.lineEnd, lineEndLength) &&
             WriteAllAt(file, plan.writeAt + lineEndLength, records.Data(), records.Size());
        if (!ok) {
            CutTo(file, plan.writeAt);
        }
    }
    const uint64_t end = plan.writeAt + lineEndLength + records.Size();
    if (!CloseHandle(file)) {
        if (ok) {
            // The close lost what the writes had buffered: take back whatever did arrive, unless
            // another writer came in between, whose bytes are not this append's to cut.
            file = CreateFileA(path.text, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                LARGE_INTEGER now = {};
                if (GetFileSizeEx(file, &now) && static_cast<uint64_t>(now.QuadPart) <= end) {
                    CutTo(file, plan.writeAt);
                }
                CloseHandle(file);
            }
        }
        return AppendResult::WriteFailed;
    }
    if (!ok) {
        return AppendResult::WriteFailed;
    }
    // Every record ends in at least four bytes of its own.
    const DWORD lastLength = sizeof g_history.dataFileMark.last;
    MarkEnd(end, records.Data() + records.Size() - lastLength, lastLength);
    g_history.lastAppend = {true, plan.writeAt, end, plan.lineEnd};
    g_history.savedRowCount = count;
    g_history.heldRecords = ByteBuffer();
    return AppendResult::Done;
}

// Whether the file holds exactly these bytes from `offset` on, read in pieces.
bool HoldsAt(HANDLE file, uint64_t offset, const char* bytes, size_t size) {
    char chunk[16384];
    while (size > 0) {
        const DWORD length = size > sizeof chunk ? static_cast<DWORD>(sizeof chunk) : static_cast<DWORD>(size);
        if (!ReadAllAt(file, offset, chunk, length) || std::memcmp(chunk, bytes, length) != 0) {
            return false;
        }
        offset += length;
        bytes += length;
        size -= length;
    }
    return true;
}

// Shows the file's place in Explorer: the file selected in its folder, then the data folder
// selected in the documents folder.
void ExploreTo(const DataPath& path) {
    StartExplorer("/select,\"%s\"", path.text);
    char folder[kPathBufferSize];
    std::memcpy(folder, path.text, sizeof folder);
    PathRemoveFileSpecA(folder);
    StartExplorer("/select,\"%s\"", folder);
}

} // namespace

void LoadHistory(HWND window) {
    if (!EnsureDocumentsFolder(window)) {
        return;
    }
    HANDLE file = OpenForReading(DataFilePath(), FILE_FLAG_SEQUENTIAL_SCAN);
    if (file == INVALID_HANDLE_VALUE) {
        Warn(window, "ERROR - could not open history data file.");
        return;
    }

    DataFileReader reader(ByteSource{file, ReadFromFile});
    HistoryAverage average;
    DataRecord record;
    RecordStatus status;
    const HistoryBatch batch = BeginHistoryBatch(window);
    while ((status = reader.ReadRecord(&record)) == RecordStatus::Record) {
        average.Add(record.minutes);
        AddHistoryBatchEntry(batch, record.kind, record.minutes, true, record.time);
    }
    EndHistoryBatch(batch);
    if (status == RecordStatus::End && reader.RecordsEnd() == reader.Offset()) {
        MarkEndOf(file, reader.Offset()); // appends can go straight on at the end
    }
    CloseHandle(file);
    if (status != RecordStatus::End) {
        HandleCorruption(window, status); // a failing read ends the load as a broken line does
        return;
    }
    g_history.savedRowCount = g_history.history.Count();

    int32_t interval = 0;
    if (average.Interval(g_history.intervalCeiling, &interval)) {
        g_history.defaultInterval = interval;
        char text[kNumberBufferSize];
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(interval));
        SetWindowTextA(GetDlgItem(window, IDC_INTERVAL), text);
    }
    ShowModifiedTime(window);
}

namespace {

// One save of the rows that no save of this run wrote, asking while it fails whether to retry.
// At the program's end (`final`) No loses those rows. While the program runs, No keeps them
// for the next save, and a stretch of failing saves asks only at its first; the saves after
// that try quietly until one succeeds.
void Save(HWND window, bool final) {
    const DataPath path = DataFilePath();
    const bool mayAsk = final || !g_history.saveFailureShown;
    bool explored = g_history.saveFailureShown;
    char question[kPathBufferSize + 160];
    for (;;) {
        const AppendResult result = AppendPending(path);
        if (result == AppendResult::Done) {
            g_history.saveFailureShown = false;
            return;
        }
        if (!mayAsk) {
            return;
        }
        g_history.saveFailureShown = true;
        if (!explored && result == AppendResult::OpenFailed) {
            std::snprintf(question, sizeof question,
                          "ERROR - could not save history data to '%s'.\n\nExplore to the problem?", path.text);
            if (Ask(window, question)) {
                ExploreTo(path);
            }
        }
        explored = true;
        std::snprintf(question, sizeof question, "ERROR - could not save history data to '%s'.\n\nRetry?\n\n%s",
                      path.text,
                      final ? "[WARNING: Data may be lost if this problem is not resolved]"
                            : "[NOTE: Unsaved data is kept, and saved with the next entry or at exit]");
        if (!Ask(window, question)) {
            return;
        }
    }
}

} // namespace

void SaveHistory(HWND window) {
    if (EnsureDocumentsFolder(window)) {
        Save(window, true);
    }
}

void SavePendingHistory(HWND window) {
    if (!RecordsWaiting()) {
        return;
    }
    // An unusable documents folder was asked about at the start and is asked about at the end;
    // meanwhile the rows wait.
    if (!g_history.documentsValid) {
        ResolveDocumentsFolder();
    }
    if (g_history.documentsValid) {
        Save(window, false);
    }
}

void HoldPendingHistory() { CollectRecords(false, &g_history.heldRecords); }

TakeBackResult TakeBackSavedRecords(size_t first) {
    const AppendedSpan span = g_history.lastAppend;
    ByteBuffer records;
    for (size_t i = first; i < g_history.history.Count(); ++i) {
        AppendRecord(&records, g_history.history[i]);
    }
    const size_t lineEndLength = span.set ? std::strlen(span.lineEnd) : 0;
    if (records.Failed()) {
        return TakeBackResult::Failed;
    }
    if (!span.set || records.Size() > span.end - span.begin - lineEndLength) {
        return TakeBackResult::Changed; // no append of this run wrote these records last
    }
    const DataPath path = DataFilePath();
    if (!path.fits) {
        return TakeBackResult::Failed;
    }
    // Held against other writers from the check to the cut, so that nothing comes in between.
    HANDLE file = CreateFileA(path.text, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return IsGone(GetLastError()) ? TakeBackResult::Changed : TakeBackResult::Failed;
    }
    // When the records were all that the append wrote, the line end that it put before them
    // goes too, and the file is again exactly as the append found it.
    const uint64_t recordsAt = span.end - records.Size();
    const bool wholeAppend = recordsAt == span.begin + lineEndLength;
    LARGE_INTEGER size = {};
    const bool unchanged = GetFileSizeEx(file, &size) && static_cast<uint64_t>(size.QuadPart) == span.end &&
                           HoldsAt(file, recordsAt, records.Data(), records.Size()) &&
                           (!wholeAppend || HoldsAt(file, span.begin, span.lineEnd, lineEndLength));
    if (!unchanged) {
        CloseHandle(file);
        return TakeBackResult::Changed;
    }
    // One truncation: a crash before it leaves the records whole, after it leaves none of them.
    const uint64_t cutAt = wholeAppend ? span.begin : recordsAt;
    if (!CutTo(file, cutAt)) {
        CloseHandle(file);
        return TakeBackResult::Failed;
    }
    g_history.dataFileMark.set = false;
    if (!wholeAppend || lineEndLength == 0) {
        MarkEndOf(file, cutAt); // the file ends after a whole record, ready for the next append
    }
    CloseHandle(file);
    g_history.lastAppend.set = false;
    g_history.savedRowCount = first;
    return TakeBackResult::Done;
}
