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
#include "shell/LocalClock.h"
#include "shell/WideText.h"

namespace {

constexpr char kUnknownModified[] = "Last (Read) Data Modified Time: UNKNOWN";

// The texts are UTF-8, so that a path in them shows whatever the code page.
void Warn(HWND window, const char* text) { ShowMessage(window, text, MB_ICONWARNING | MB_OK); }

bool Ask(HWND window, const char* text) { return ShowMessage(window, text, MB_ICONWARNING | MB_YESNO) == IDYES; }

// A path longer than Windows allows fails as Windows fails it.
HANDLE OpenForReading(const DataPath& path, DWORD flags) {
    if (!path.fits) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(path.text, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, flags, nullptr);
}

int ReadFromFile(void* context, char* buffer, int capacity) {
    DWORD got = 0;
    if (!ReadFile(static_cast<HANDLE>(context), buffer, static_cast<DWORD>(capacity), &got, nullptr)) {
        return -1;
    }
    return static_cast<int>(got);
}

// Puts a copy built at `part` in the place of `target`, only once it was built whole, so that a
// kill or a failure leaves the old copy or the new one, never a part of either. A part that
// could not be built or moved goes.
bool PutInPlace(const DataPath& part, const DataPath& target, bool built) {
    if (built && MoveFileExW(part.text, target.text, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    DeleteFileW(part.text);
    return false;
}

// The rows loaded so far go, and the file stays as it is; its copy beside it shows what
// the load found.
void HandleCorruption(HWND window, RecordStatus status) {
    const DataPath file = DataFilePath();
    const DataPath backup = BackupFilePath();
    const DataPath part = ComposePartPath(backup);
    const bool copied = file.fits && part.fits && PutInPlace(part, backup, CopyFileW(file.text, part.text, FALSE) != FALSE);
    const char* corrupted = status == RecordStatus::DataError ? "ERROR - history data corrupted [data]."
                                                              : "ERROR - history data corrupted [structure].";
    if (copied) {
        Warn(window, corrupted);
    } else {
        // The user is told that no copy shows what the load found, and why when the path is the reason.
        DataPath named = backup;
        named.fits = backup.fits && part.fits;
        char text[sizeof(Utf8Path) + 160];
        std::snprintf(text, sizeof text, "%s\n\nCould not copy the file to '%s'.%s", corrupted, Utf8Of(named.text).text,
                      TooLongNote(named));
        Warn(window, text);
    }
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
        CreateDirectoryW(folder.text, nullptr); // usually there already; other failures show at the open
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

uint64_t WriteTimeOf(HANDLE file) {
    FILETIME written = {};
    if (!GetFileTime(file, nullptr, nullptr, &written)) {
        return 0;
    }
    return static_cast<uint64_t>(written.dwHighDateTime) << 32 | written.dwLowDateTime;
}

// Gives the file the present time as its last write time, set by this program, and gives that
// time back: closing the handle then leaves it alone, so that the next append can tell the file
// as this one left it from a file that another program wrote since. A file system that keeps
// coarser times gives back another, and the next append then reads the file to plan.
uint64_t StampWriteTime(HANDLE file) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    if (!SetFileTime(file, nullptr, nullptr, &now)) {
        return 0;
    }
    return static_cast<uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
}

// Remembers the file's end: its length, its write time and its last bytes (`last`, up to four).
void MarkEnd(uint64_t size, uint64_t writeTime, const void* last, DWORD lastLength) {
    DataFileMark& mark = g_history.dataFileMark;
    mark.set = true;
    mark.size = size;
    mark.writeTime = writeTime;
    mark.lastLength = lastLength;
    std::memcpy(mark.last, last, lastLength);
}

// The same for the file as a load found it, reading its last bytes.
void MarkEndOf(HANDLE file, uint64_t size) {
    unsigned char last[sizeof g_history.dataFileMark.last];
    const DWORD length = size < sizeof last ? static_cast<DWORD>(size) : static_cast<DWORD>(sizeof last);
    if (ReadAllAt(file, size - length, last, length)) {
        MarkEnd(size, WriteTimeOf(file), last, length);
    }
}

// Whether the file is provably as the mark left it, so that records go straight on at its end.
bool FileMatchesMark(HANDLE file, uint64_t size) {
    const DataFileMark& mark = g_history.dataFileMark;
    unsigned char last[sizeof mark.last];
    return mark.set && mark.size == size && ReadAllAt(file, size - mark.lastLength, last, mark.lastLength) &&
           EndMatchesMark(mark, size, WriteTimeOf(file), last);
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

// Keeps the bytes from `from` to `to` of the data file, which an append is about to cut away,
// in the cuts file: after every earlier cut, under a line that says when, never over them.
bool KeepCut(HANDLE file, uint64_t from, uint64_t to) {
    const DataPath cuts = CutsFilePath();
    const DataPath part = ComposePartPath(cuts);
    char bytes[96 + kLongestTail + 2];
    char time[kRecordTimeLength + 1] = "";
    FormatRecordTime(CurrentRecordTime(), time);
    const int header = std::snprintf(bytes, 96, "--- cut from the end of Quellar.dta %s\r\n", time);
    if (!part.fits || to - from > kLongestTail) {
        return false;
    }
    const size_t length = static_cast<size_t>(to - from);
    if (!ReadAllAt(file, from, bytes + header, static_cast<DWORD>(length))) {
        return false;
    }
    std::memcpy(bytes + header + length, "\r\n", 2);
    // The earlier cuts are copied first; there are none when the file is not there yet.
    const bool earlier = CopyFileW(cuts.text, part.text, FALSE) != FALSE;
    if (!earlier && GetLastError() != ERROR_FILE_NOT_FOUND) {
        return false;
    }
    HANDLE copy = CreateFileW(part.text, GENERIC_READ | GENERIC_WRITE, 0, nullptr, earlier ? OPEN_EXISTING : CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (copy == INVALID_HANDLE_VALUE) {
        return false;
    }
    LARGE_INTEGER size = {};
    bool ok = GetFileSizeEx(copy, &size) &&
              WriteAllAt(copy, static_cast<uint64_t>(size.QuadPart), bytes, static_cast<size_t>(header) + length + 2) &&
              FlushFileBuffers(copy);
    ok = CloseHandle(copy) && ok;
    return PutInPlace(part, cuts, ok);
}

// A file that is not there at all, as opposed to one that is there but cannot be opened.
bool IsGone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// Opens the data file to append to it: others may read it meanwhile, but not write.
HANDLE OpenForAppend(const DataPath& path, DWORD disposition) {
    if (!path.fits) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(path.text, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// CutsFailed: the cuts file could not take the bytes that the append had to cut away.
enum class AppendResult { Done, OpenFailed, WriteFailed, CutsFailed };

// Whether some record is still to be written: in the history, or held since a Clear History.
bool RecordsWaiting() { return g_history.history.Count() != g_history.savedRowCount || g_history.heldRecords.Size() > 0; }

// After a close that failed, looks at what reached the file. When all of this append's bytes
// are there, in place and last, they count as written, so that a retry writes none of them
// again; when only a first part of them is, that part is cut back to where the append began.
// Nothing else is ever cut: neither bytes that were there before nor another writer's.
bool ArrivedDespiteFailedClose(const DataPath& path, uint64_t begin, const char* lineEnd, const ByteBuffer& records) {
    HANDLE file = OpenForAppend(path, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const size_t lineEndLength = std::strlen(lineEnd);
    const uint64_t length = lineEndLength + records.Size();
    LARGE_INTEGER size = {};
    bool arrived = false;
    if (GetFileSizeEx(file, &size) && static_cast<uint64_t>(size.QuadPart) >= begin &&
        static_cast<uint64_t>(size.QuadPart) - begin <= length) {
        // The bytes there from `begin` on, compared with the first as many of this append's.
        const uint64_t there = static_cast<uint64_t>(size.QuadPart) - begin;
        const size_t inLineEnd = there < lineEndLength ? static_cast<size_t>(there) : lineEndLength;
        const bool ours = HoldsAt(file, begin, lineEnd, inLineEnd) &&
                          HoldsAt(file, begin + lineEndLength, records.Data(), static_cast<size_t>(there - inLineEnd));
        arrived = ours && there == length;
        if (ours && !arrived) {
            CutTo(file, begin);
        }
    }
    return CloseHandle(file) && arrived;
}

// Appends the records that no save of this run wrote, in one step, holding the file against
// other writers meanwhile: first those held since a Clear History, then the history's. The
// history goes in whole when the file is gone, and also into a file that an earlier append of
// this run created but could neither fill nor remove. The file's end is first made ready
// (PlanAppend): bytes to be cut away go to the cuts file, and a last record that only lacked
// its line end joins the history. If any byte of the records cannot then be written, the file
// is cut back to where this append's own bytes began, so a failed save leaves no partial
// record behind and takes nobody else's bytes; a file that the append created itself goes again.
AppendResult AppendPending(HWND window, const DataPath& path) {
    if (!path.fits) {
        return AppendResult::OpenFailed;
    }
    size_t count = g_history.history.Count();
    HANDLE file = OpenForAppend(path, OPEN_EXISTING);
    bool created = false;
    if (file == INVALID_HANDLE_VALUE && IsGone(GetLastError())) {
        CreateDataFolder();
        file = OpenForAppend(path, CREATE_NEW);
        created = file != INVALID_HANDLE_VALUE;
    } else if (file == INVALID_HANDLE_VALUE && !RecordsWaiting()) {
        return AppendResult::Done; // a file that is there holds every record already: nothing to say
    }
    if (file == INVALID_HANDLE_VALUE) {
        return AppendResult::OpenFailed;
    }
    const bool whole = created || g_history.wholeHistoryOwed;
    ByteBuffer records;
    records.Append(g_history.heldRecords.Data(), g_history.heldRecords.Size());
    CollectRecords(whole, &records);
    bool ok = !records.Failed() && !g_history.heldRecords.Failed();
    if (ok && records.Size() == 0) {
        // Nothing to write: the file is left as it is (a new one stays empty).
        if (!CloseHandle(file)) {
            return AppendResult::WriteFailed;
        }
        g_history.savedRowCount = count;
        g_history.wholeHistoryOwed = false;
        return AppendResult::Done;
    }

    // The file as this run left it needs no second look; any other is read whole to plan.
    LARGE_INTEGER size = {};
    ok = ok && GetFileSizeEx(file, &size);
    const uint64_t length = static_cast<uint64_t>(size.QuadPart);
    AppendPlan plan = {true, length, length, "", false, {}};
    if (ok && !FileMatchesMark(file, length)) {
        ok = SeekTo(file, 0);
        plan = PlanAppend(ByteSource{file, ReadFromFile});
        ok = ok && plan.readable && plan.size == length;
    }
    if (ok && plan.writeAt < plan.size && !KeepCut(file, plan.writeAt, plan.size)) {
        CloseHandle(file);
        return AppendResult::CutsFailed;
    }
    g_history.dataFileMark.set = false;
    const size_t lineEndLength = std::strlen(plan.lineEnd);
    if (ok) {
        ok = (plan.writeAt == plan.size || CutTo(file, plan.writeAt)) &&
             WriteAllAt(file, plan.writeAt, plan.lineEnd, lineEndLength) &&
             WriteAllAt(file, plan.writeAt + lineEndLength, records.Data(), records.Size());
        if (!ok) {
            CutTo(file, plan.writeAt);
        }
    }
    if (ok) {
        // Every record ends in at least four bytes of its own.
        const DWORD lastLength = sizeof g_history.dataFileMark.last;
        MarkEnd(plan.writeAt + lineEndLength + records.Size(), StampWriteTime(file),
                records.Data() + records.Size() - lastLength, lastLength);
    }
    if (!CloseHandle(file) && ok) {
        // The close may have lost what the writes had buffered.
        g_history.dataFileMark.set = false;
        ok = ArrivedDespiteFailedClose(path, plan.writeAt, plan.lineEnd, records);
    }
    if (!ok) {
        // A file made by this append holds nothing of the user's: it goes, and while it cannot,
        // the whole history stays owed to it.
        if (created && !DeleteFileW(path.text)) {
            g_history.wholeHistoryOwed = true;
        }
        return AppendResult::WriteFailed;
    }
    if (plan.completes) {
        // The record that the line end completed is in the file before this append's records.
        const DataRecord& record = plan.completed;
        InsertHistoryEntry(window, whole ? 0 : g_history.savedRowCount, record.kind, record.minutes, record.time);
        count = g_history.history.Count();
    }
    // A line end that completed the file's last record belongs to that record, not to this
    // append: what an undo may take back are the records alone.
    const uint64_t end = plan.writeAt + lineEndLength + records.Size();
    g_history.lastAppend = plan.completes ? AppendedSpan{true, plan.writeAt + lineEndLength, end, ""}
                                          : AppendedSpan{true, plan.writeAt, end, plan.lineEnd};
    g_history.savedRowCount = count;
    g_history.heldRecords = ByteBuffer();
    g_history.wholeHistoryOwed = false;
    return AppendResult::Done;
}

// Shows the file's place in Explorer: the file selected in its folder, then the data folder
// selected in the documents folder.
void ExploreTo(const DataPath& path) {
    StartExplorer("/select,", path.text);
    DataPath folder = path;
    PathRemoveFileSpecW(folder.text);
    StartExplorer("/select,", folder.text);
}

} // namespace

void LoadHistory(HWND window) {
    if (!EnsureDocumentsFolder(window)) {
        return;
    }
    const DataPath path = DataFilePath();
    HANDLE file = OpenForReading(path, FILE_FLAG_SEQUENTIAL_SCAN);
    if (file == INVALID_HANDLE_VALUE && !path.fits) {
        // Not the first start that the message below means: the file cannot be reached at all.
        char text[sizeof(Utf8Path) + 160];
        std::snprintf(text, sizeof text, "ERROR - could not open history data file '%s'.%s", Utf8Of(path.text).text,
                      TooLongNote(path));
        Warn(window, text);
        return;
    }
    if (file == INVALID_HANDLE_VALUE) {
        Warn(window, "ERROR - could not open history data file.");
        return;
    }

    DataFileReader reader(ByteSource{file, ReadFromFile});
    HistoryAverage average;
    DataRecord record;
    RecordStatus status;
    const HistoryBatch batch = BeginHistoryBatch(window);
    DataRecord newest = {};
    bool any = false;
    while ((status = reader.ReadRecord(&record)) == RecordStatus::Record) {
        average.Add(record.minutes);
        AddHistoryBatchEntry(batch, record.kind, record.minutes, true, record.time);
        newest = record;
        any = true;
    }
    EndHistoryBatch(batch);
    const char* lineEnd = nullptr;
    int tailLength = 0;
    if (status == RecordStatus::End && ReadTailRecord(reader, &record, &lineEnd, &tailLength)) {
        newest = record; // the last record, still without its line end
        any = true;
    }
    if (status == RecordStatus::End && reader.RecordsEnd() == reader.Offset()) {
        MarkEndOf(file, reader.Offset()); // appends can go straight on at the end
    }
    CloseHandle(file);
    if (status != RecordStatus::End) {
        HandleCorruption(window, status); // a failing read ends the load as a broken line does
        return;
    }
    g_history.savedRowCount = g_history.history.Count();
    g_history.newestInFile = any;
    g_history.newestRecord = newest;

    int32_t interval = 0;
    if (average.Interval(g_history.intervalCeiling, &interval)) {
        g_history.defaultInterval = interval;
        g_history.startingIntervalSet = true;
        char text[kNumberBufferSize];
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(interval));
        SetWindowTextA(GetDlgItem(window, IDC_INTERVAL), text);
    }
    ShowModifiedTime(window);
}

namespace {

// One save of the rows that no save of this run wrote, asking while it fails whether to retry.
// At the program's end (`final`) No loses those rows, and a later end of the run (the quit
// after a log-off) then asks nothing. While the program runs, No keeps them for the next save,
// and a stretch of failing saves asks only at its first; the saves after that try quietly until
// one succeeds. A file that cannot be opened is first offered to Explore, once for each file
// until a save succeeds.
void Save(HWND window, bool final) {
    const DataPath path = DataFilePath();
    const bool mayAsk = final ? !g_history.finalSaveDeclined : !g_history.saveFailureShown;
    char question[sizeof(Utf8Path) + 240];
    for (;;) {
        const AppendResult result = AppendPending(window, path);
        if (result == AppendResult::Done) {
            g_history.saveFailureShown = false;
            g_history.exploreAsked = 0;
            return;
        }
        if (!mayAsk) {
            return;
        }
        g_history.saveFailureShown = true;
        // The file named is the one that failed: the data file, or the cuts file.
        const bool cuts = result == AppendResult::CutsFailed;
        DataPath failed = cuts ? CutsFilePath() : path;
        if (cuts) {
            failed.fits = failed.fits && ComposePartPath(failed).fits; // the cut goes through its copy
        }
        const Utf8Path named = Utf8Of(failed.text);
        const unsigned asked = cuts ? 2u : 1u;
        // Explorer cannot show a path that is too long either.
        if (result != AppendResult::WriteFailed && failed.fits && (g_history.exploreAsked & asked) == 0) {
            g_history.exploreAsked |= asked;
            std::snprintf(question, sizeof question,
                          "ERROR - could not save history data to '%s'.\n\nExplore to the problem?", named.text);
            if (Ask(window, question)) {
                ExploreTo(failed);
            }
        }
        std::snprintf(question, sizeof question, "ERROR - could not save history data to '%s'.%s\n\nRetry?\n\n%s",
                      named.text, TooLongNote(failed),
                      final ? "[WARNING: Data may be lost if this problem is not resolved]"
                            : "[NOTE: Unsaved data is kept, and saved with the next entry or at exit]");
        if (!Ask(window, question)) {
            if (final) {
                g_history.finalSaveDeclined = true;
            }
            return;
        }
    }
}

// Whether the documents folder is usable, resolving it again by itself while it is not.
bool DocumentsFolderUsable() {
    if (!g_history.documentsValid) {
        ResolveDocumentsFolder();
    }
    return g_history.documentsValid;
}

} // namespace

void SaveHistory(HWND window) {
    if (g_history.finalSaveDeclined) {
        // Given up at an earlier end of this run: one more quiet try, no question.
        if (DocumentsFolderUsable()) {
            Save(window, true);
        }
        return;
    }
    if (EnsureDocumentsFolder(window)) {
        Save(window, true);
    } else {
        g_history.finalSaveDeclined = true;
    }
}

void SavePendingHistory(HWND window) {
    // An unusable documents folder was asked about at the start and is asked about at the end;
    // meanwhile the rows wait, and go out at the first save that finds it usable.
    if (RecordsWaiting() && DocumentsFolderUsable()) {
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
    HANDLE file = CreateFileW(path.text, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return IsGone(GetLastError()) ? TakeBackResult::Gone : TakeBackResult::Failed;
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
        StampWriteTime(file);   // as an append does, so that the next one knows the file again
        MarkEndOf(file, cutAt); // the file ends after a whole record, ready for the next append
    }
    CloseHandle(file);
    g_history.lastAppend.set = false;
    g_history.savedRowCount = first;
    return TakeBackResult::Done;
}
