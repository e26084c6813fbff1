// The history data file: loading it into the history list at start-up, appending to it as rows are made.
#include "history/HistoryFile.h"

#include <commctrl.h>
#include <shlwapi.h>
#include <cstring>

#include "common/FormatText.h"
#include "history/DataFileFormat.h"
#include "history/DataPaths.h"
#include "history/DocumentsFolder.h"
#include "history/HistoryList.h"
#include "history/HistoryState.h"
#include "history/SaveQuestions.h"
#include "res/resource.h"
#include "shell/Explorer.h"
#include "shell/LocalClock.h"
#include "shell/WideText.h"

namespace {

// The texts are UTF-8, so that a path in them shows whatever the code page.
void Warn(HWND window, const char* text) { ShowMessage(window, text, MB_ICONWARNING | MB_OK); }

// A path longer than Windows allows fails as Windows fails it.
HANDLE OpenPath(const DataPath& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
    if (!path.fits) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(path.text, access, share, nullptr, disposition, flags, nullptr);
}

// Opens a file of the program's to add to it or cut it back: others may read it meanwhile, but
// not write.
HANDLE OpenForAppend(const DataPath& path, DWORD disposition) {
    return OpenPath(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, disposition, FILE_ATTRIBUTE_NORMAL);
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

// The rows loaded so far go, and the data file that the load read stays as it is; its copy
// beside it shows what the load found.
void HandleCorruption(HWND window, RecordStatus status, const DataPath& file) {
    const DataPath backup = BackupFilePath();
    const DataPath part = ComposePartPath(backup);
    // The part's path is the longest of the three: when it fits, so do the others.
    const bool copied = part.fits && PutInPlace(part, backup, CopyFileW(file.text, part.text, FALSE) != FALSE);
    const char* corrupted = status == RecordStatus::DataError ? "ERROR - history data corrupted [data]."
                                                              : "ERROR - history data corrupted [structure].";
    if (copied) {
        Warn(window, corrupted);
    } else {
        // The user is told that no copy shows what the load found, and why when the path is the reason.
        char text[sizeof(Utf8Path) + 160];
        FormatText(text, sizeof text, "%s\n\nCould not copy the file to '%s'.%s", corrupted, Utf8Of(backup.text).text,
                   TooLongNote(part));
        Warn(window, text);
    }
    ClearHistoryList(window);
}

// `written`: the loaded file's last write time, or null when the file system would not tell it.
void ShowModifiedTime(HWND window, const FILETIME* written) {
    char text[96];
    const char* shown = "Last (Read) Data Modified Time: UNKNOWN";
    SYSTEMTIME utc;
    SYSTEMTIME local;
    if (written != nullptr && FileTimeToSystemTime(written, &utc) &&
        SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
        FormatText(text, sizeof text, "Last (Read) Data Modified Time:\n%02d/%02d/%d  %02d:%02d", local.wYear,
                   local.wMonth, local.wDay, local.wHour, local.wMinute);
        shown = text;
    }
    SetDlgItemTextA(window, IDC_FILE_MODIFIED, shown);
}

void CreateDataFolder() {
    const DataPath folder = DataFolderPath();
    if (folder.fits) {
        CreateDirectoryW(folder.text, nullptr); // usually there already; other failures show at the open
    }
}

// The records that an append writes: every record for a file that holds none of them, else
// those made in this run from `first` on.
void CollectRecords(bool wholeHistory, size_t first, ByteBuffer* out) {
    const HistoryRecords& history = g_history.history;
    for (size_t i = wholeHistory ? 0 : first; i < history.Count(); ++i) {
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

// The file's length in bytes; 0 when it cannot be told, which the result then says.
bool SizeOf(HANDLE file, uint64_t* size) {
    LARGE_INTEGER length = {};
    const bool sized = GetFileSizeEx(file, &length) != FALSE;
    *size = static_cast<uint64_t>(length.QuadPart);
    return sized;
}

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

// A file that is not there at all, as opposed to one that is there but cannot be opened.
bool IsGone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// Whether nothing is at the path any more, as the file system says when asked afresh.
bool SurelyGone(const DataPath& path) {
    return GetFileAttributesW(path.text) == INVALID_FILE_ATTRIBUTES && IsGone(GetLastError());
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
// at the end of the cuts file, under a line that says when. The cuts file is only added to: a
// write that fails takes its own bytes back, and what a kill leaves is at worst a part of one
// cut, which the next cut's line, on a line of its own, sets apart.
bool KeepCut(HANDLE file, uint64_t from, uint64_t to) {
    const DataPath cuts = CutsFilePath();
    char bytes[2 + 96 + kLongestTail + 2];
    if (to - from > kLongestTail) {
        return false;
    }
    HANDLE out = OpenForAppend(cuts, OPEN_ALWAYS);
    if (out == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    uint64_t end = 0;
    unsigned char lastByte = '\n';
    bool ok = SizeOf(out, &end) && (end == 0 || ReadAllAt(out, end - 1, &lastByte, 1));
    char time[kRecordTimeLength + 1] = "";
    FormatRecordTime(CurrentRecordTime(), time);
    int length = FormatText(bytes, 2 + 96, "%s--- cut from the end of Quellar.dta %s\r\n", LineEndBefore(lastByte), time);
    ok = ok && ReadAllAt(file, from, bytes + length, static_cast<DWORD>(to - from));
    length += static_cast<int>(to - from);
    std::memcpy(bytes + length, "\r\n", 2);
    length += 2;
    if (ok) {
        ok = WriteAllAt(out, end, bytes, static_cast<size_t>(length)) && FlushFileBuffers(out);
        if (!ok) {
            CutTo(out, end);
        }
    }
    ok = CloseHandle(out) && ok;
    if (!ok && !existed) {
        DeleteFileW(cuts.text); // made only for this cut
    }
    return ok;
}

// CutsFailed: the cuts file could not take the bytes that the append had to cut away.
enum class AppendResult { Done, OpenFailed, WriteFailed, CutsFailed };

// Whether some record is still to be written: in the history, or held since a Clear History.
bool RecordsWaiting() {
    return g_history.history.Count() != g_history.savedRowCount || g_history.heldRecords.Size() > 0 ||
           g_history.refusedRecords.Size() > 0;
}

// Everything that an append owes the file: the records held since a Clear History, the
// history's, and the records that the history was too full to take, which came after all of
// them. False when memory ran out on the way.
bool CollectOwedRecords(const AppendDecision& owed, ByteBuffer* out) {
    out->Append(g_history.heldRecords.Data(), g_history.heldRecords.Size());
    CollectRecords(owed.whole, owed.firstRecord, out);
    out->Append(g_history.refusedRecords.Data(), g_history.refusedRecords.Size());
    return !out->Failed() && !g_history.heldRecords.Failed() && !g_history.refusedRecords.Failed();
}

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
    uint64_t size = 0;
    bool arrived = false;
    if (SizeOf(file, &size) && size >= begin && size - begin <= length) {
        // The bytes there from `begin` on, compared with the first as many of this append's.
        const uint64_t there = size - begin;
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

// Reads the last bytes that the mark keeps, to compare them with it; false when there is no
// mark or they cannot be read.
bool ReadMarkedEnd(HANDLE file, uint64_t size, unsigned char* last) {
    const DataFileMark& mark = g_history.dataFiles.mark;
    return mark.set && size >= sizeof mark.last && ReadAllAt(file, size - sizeof mark.last, last, sizeof mark.last);
}

// What an append finds in the data file open at the path (`created`: it made the file just now),
// for DecideAppend; `last` takes the bytes that the mark compares. Asking for the identity costs
// more than the rest of a press's append under some systems: a file that ends as this run's
// last append left it needs no asking. False when the file's size could not be read.
bool Examine(HANDLE file, bool created, unsigned char* last, FoundFile* found) {
    const DataFileMark& mark = g_history.dataFiles.mark;
    uint64_t length = 0;
    const bool sized = SizeOf(file, &length);
    *found = {created, FileIdentity{}, length, WriteTimeOf(file),
              sized && ReadMarkedEnd(file, length, last) ? last : nullptr};
    found->identity = !created && EndAsLastLeft(mark, *found) ? mark.identity : IdentityOf(file);
    return sized;
}

// After a failed write into a file that this append created: it goes, and until the file system
// says that it is gone, the whole history stays owed to it (a folder may let files be made but
// not removed, and still report the removal done).
void GiveUpCreatedFile(const DataPath& path, const FileIdentity& identity) {
    DeleteFileW(path.text);
    NoteUnfilledFile(&g_history.dataFiles, identity, SurelyGone(path));
}

// An append that went in whole: the file holds the history's first `count` records and every
// record held or refused before them; `mark` is its end, or none.
AppendResult Saved(const FileIdentity& identity, size_t count, const DataFileMark& mark) {
    NoteAppended(&g_history.dataFiles, identity, count, mark);
    g_history.savedRowCount = count;
    g_history.heldRecords.Clear();
    g_history.refusedRecords.Clear();
    return AppendResult::Done;
}

// Appends the records that the file at the path has not got, in one step, holding the file
// against other writers meanwhile: first those held since a Clear History, then the history's.
// The file found decides what it gets (DecideAppend): the whole history when it holds none of
// it, every record that it lacks when this run knows it, else the records still waiting. The
// file's end is first made ready (PlanAppend) unless it is as this run's own last append left
// it: bytes to be cut away go to the cuts file, and a last record that only lacked its line end
// joins the history. If any byte of the records cannot then be written, the file is cut back to
// where this append's own bytes began, so a failed save leaves no partial record behind and
// takes nobody else's bytes; a file that the append created itself goes again.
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
    unsigned char last[sizeof g_history.dataFiles.mark.last];
    FoundFile found;
    bool ok = Examine(file, created, last, &found);
    const uint64_t length = found.size;
    const AppendDecision owed = DecideAppend(g_history.dataFiles, found, g_history.savedRowCount);
    ByteBuffer records;
    ok = CollectOwedRecords(owed, &records) && ok;
    if (ok && records.Size() == 0) {
        // Nothing to write: the file is left as it is (a new one stays empty).
        if (!CloseHandle(file)) {
            return AppendResult::WriteFailed;
        }
        const DataFileMark mark = SameFile(g_history.dataFiles.mark.identity, found.identity) ? g_history.dataFiles.mark
                                                                                              : DataFileMark{};
        return Saved(found.identity, count, mark);
    }

    AppendPlan plan = {true, length, length, "", false, {}};
    if (ok && owed.planEnd) {
        ok = SeekTo(file, 0);
        FileSource source = {file, 0};
        plan = PlanAppend(ByteSource{&source, FileSource::Read});
        ok = ok && plan.readable && plan.size == length;
    }
    if (ok && plan.writeAt < plan.size && !KeepCut(file, plan.writeAt, plan.size)) {
        CloseHandle(file);
        return AppendResult::CutsFailed;
    }
    g_history.dataFiles.mark.set = false;
    const size_t lineEndLength = std::strlen(plan.lineEnd);
    if (ok) {
        ok = (plan.writeAt == plan.size || CutTo(file, plan.writeAt)) &&
             WriteAllAt(file, plan.writeAt, plan.lineEnd, lineEndLength) &&
             WriteAllAt(file, plan.writeAt + lineEndLength, records.Data(), records.Size());
        if (!ok) {
            CutTo(file, plan.writeAt);
        }
    }
    const uint64_t end = plan.writeAt + lineEndLength + records.Size();
    // The end that the append leaves, once its bytes are in: every record ends in at least four
    // bytes of its own.
    DataFileMark mark = {ok, found.identity, end, ok ? StampWriteTime(file) : 0, {}};
    if (ok) {
        std::memcpy(mark.last, records.Data() + records.Size() - sizeof mark.last, sizeof mark.last);
    }
    if (!CloseHandle(file) && ok) {
        // The close may have lost what the writes had buffered.
        mark.set = false;
        ok = ArrivedDespiteFailedClose(path, plan.writeAt, plan.lineEnd, records);
    }
    if (!ok) {
        if (created) {
            GiveUpCreatedFile(path, found.identity);
        }
        return AppendResult::WriteFailed;
    }
    AppendedSpan span = {true, found.identity, plan.writeAt, end, plan.lineEnd};
    if (plan.completes) {
        // The record that the line end completed is in the file before this append's records.
        const DataRecord& record = plan.completed;
        InsertHistoryEntry(window, owed.firstRecord, record.kind, record.minutes, record.time);
        NoteRecordInserted(&g_history.dataFiles, owed.firstRecord);
        count = g_history.history.Count();
        // That line end belongs to the completed record, not to this append: what an undo may
        // take back are the records alone.
        span.begin += lineEndLength;
        span.lineEnd = "";
    }
    g_history.lastAppend = span;
    return Saved(found.identity, count, mark);
}

// Removes the part that a copy to `path` left, if any.
void RemovePartOf(const DataPath& path) {
    const DataPath part = ComposePartPath(path);
    if (part.fits) {
        DeleteFileW(part.text);
    }
}

// The parts that a copy which a kill stopped half-way leaves behind (a cuts file was once copied
// whole for each cut, and such a part could grow large): only this program makes files of these
// names, and no copy is under way at the start.
void RemoveLeftovers() {
    RemovePartOf(BackupFilePath());
    RemovePartOf(CutsFilePath());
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

HANDLE OpenToRead(const DataPath& path) {
    return OpenPath(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN);
}

int FileSource::Read(void* context, char* buffer, int capacity) {
    FileSource& source = *static_cast<FileSource*>(context);
    DWORD got = 0;
    if (!ReadFile(source.file, buffer, static_cast<DWORD>(capacity), &got, nullptr)) {
        source.error = GetLastError();
        return -1;
    }
    return static_cast<int>(got);
}

FileIdentity IdentityOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info)) {
        return FileIdentity{};
    }
    return {true, info.dwVolumeSerialNumber, static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
}

void LoadHistory(HWND window) {
    if (!EnsureDocumentsFolder(window)) {
        return;
    }
    RemoveLeftovers();
    const DataPath path = DataFilePath();
    if (!path.fits) {
        // Not the first start that the message below means: the file cannot be reached at all.
        char text[sizeof(Utf8Path) + 160];
        FormatText(text, sizeof text, "ERROR - could not open history data file '%s'.%s", Utf8Of(path.text).text,
                   kPathTooLongNote);
        Warn(window, text);
        return;
    }
    HANDLE file = OpenToRead(path);
    if (file == INVALID_HANDLE_VALUE) {
        Warn(window, "ERROR - could not open history data file.");
        return;
    }

    FileSource source = {file, 0};
    DataFileReader reader(ByteSource{&source, FileSource::Read});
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
    const FileIdentity identity = IdentityOf(file);
    FILETIME written;
    const bool timed = GetFileTime(file, nullptr, nullptr, &written) != FALSE;
    CloseHandle(file);
    if (status != RecordStatus::End) {
        HandleCorruption(window, status, path); // a failing read ends the load as a broken line does
        NoteLoadedFile(&g_history.dataFiles, identity, 0);
        return;
    }
    g_history.savedRowCount = g_history.history.Count();
    NoteLoadedFile(&g_history.dataFiles, identity, g_history.savedRowCount);
    g_history.newestInFile = any;
    g_history.newestRecord = newest;

    int32_t interval = 0;
    if (average.Interval(g_history.intervalCeiling, &interval)) {
        g_history.defaultInterval = interval;
        g_history.startingIntervalSet = true;
        SetDlgItemInt(window, IDC_INTERVAL, static_cast<UINT>(interval), TRUE);
    }
    ShowModifiedTime(window, timed ? &written : nullptr);
}

namespace {

// Names the file that a save could not write (and why, when its path is too long), then asks,
// one question at a time; `noEndsTheSave` when a No gives up the save at the program's end.
bool AskAboutFailedSave(HWND window, const DataPath& failed, const char* ask, bool noEndsTheSave) {
    char question[sizeof(Utf8Path) + 240];
    FormatText(question, sizeof question, "ERROR - could not save history data to '%s'.%s\n\n%s",
               Utf8Of(failed.text).text, TooLongNote(failed), ask);
    return AskSaveQuestion(window, question, MB_ICONWARNING | MB_YESNO, noEndsTheSave) == IDYES;
}

// One save of the rows that no save of this run wrote, asking while it fails whether to retry.
// At the program's end (`final`) No loses those rows, and a later end of the run (the quit
// after a log-off) then asks nothing. While the program runs, No keeps them for the next save,
// and a stretch of failing saves asks only at its first; the saves after that try quietly until
// one succeeds. A file that cannot be opened is first offered to Explore, once for each file
// until a save succeeds.
void Save(HWND window, bool final) {
    const DataPath path = DataFilePath();
    // A save that comes while another one asks (a press from the icon's menu) tries quietly.
    const bool mayAsk = !SaveQuestionOpen() && (final ? !g_history.finalSaveDeclined : !g_history.saveFailureShown);
    const unsigned endSaves = g_history.endSaves;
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
        const DataPath failed = cuts ? CutsFilePath() : path;
        const unsigned asked = cuts ? 2u : 1u;
        // Explorer cannot show a path that is too long either.
        if (result != AppendResult::WriteFailed && failed.fits && (g_history.exploreAsked & asked) == 0) {
            g_history.exploreAsked |= asked;
            if (AskAboutFailedSave(window, failed, "Explore to the problem?", false)) {
                ExploreTo(failed);
            }
            if (g_history.endSaves != endSaves) {
                return; // the end of the session came while this asked, and its save took over
            }
        }
        const bool retry = AskAboutFailedSave(
            window, failed,
            final ? "Retry?\n\n[WARNING: Data may be lost if this problem is not resolved]"
                  : "Retry?\n\n[NOTE: Unsaved data is kept, and saved with the next entry or at exit]",
            final);
        if (g_history.endSaves != endSaves) {
            return;
        }
        if (!retry) {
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
    // The end of the session may come while a save asks (inside its box): this save waits for
    // that answer, and then goes on in that save's place, which asks no more.
    ++g_history.endSaves;
    if (SaveQuestionOpen() && WaitForSaveAnswer()) {
        g_history.finalSaveDeclined = true; // that No gave up the save at the end
    }
    if (g_history.finalSaveDeclined) {
        // Given up at an earlier end of this run: one more quiet try, no question.
        if (DocumentsFolderUsable()) {
            Save(window, true);
        }
        return;
    }
    if (EnsureDocumentsFolder(window, true)) {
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

void HoldPendingHistory() {
    CollectRecords(false, g_history.savedRowCount, &g_history.heldRecords);
    // The records that the history could not take came after it, and stay after it.
    g_history.heldRecords.Append(g_history.refusedRecords.Data(), g_history.refusedRecords.Size());
    g_history.refusedRecords.Clear();
}

bool CollectWaitingRecords(HANDLE file, ByteBuffer* out) {
    // No file at the path: the one that a save made now would get the whole history.
    FoundFile found = {true, FileIdentity{}, 0, 0, nullptr};
    unsigned char last[sizeof g_history.dataFiles.mark.last];
    if (file != INVALID_HANDLE_VALUE) {
        Examine(file, false, last, &found);
        SeekTo(file, 0);
    }
    const AppendDecision owed = DecideAppend(g_history.dataFiles, found, g_history.savedRowCount);
    return CollectOwedRecords(owed, out);
}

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
    // Held against other writers from the check to the cut, so that nothing comes in between; a
    // path too long to open fails.
    HANDLE file = OpenForAppend(DataFilePath(), OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE) {
        return IsGone(GetLastError()) ? TakeBackResult::Gone : TakeBackResult::Failed;
    }
    // When the records were all that the append wrote, the line end that it put before them
    // goes too, and the file is again exactly as the append found it.
    const uint64_t recordsAt = span.end - records.Size();
    const bool wholeAppend = recordsAt == span.begin + lineEndLength;
    uint64_t size = 0;
    const bool unchanged = SameFile(IdentityOf(file), span.file) && SizeOf(file, &size) && size == span.end &&
                           HoldsAt(file, recordsAt, records.Data(), records.Size()) &&
                           (!wholeAppend || HoldsAt(file, span.begin, span.lineEnd, lineEndLength));
    // One truncation: a crash before it leaves the records whole, after it leaves none of them.
    const bool cut = unchanged && CutTo(file, wholeAppend ? span.begin : recordsAt);
    CloseHandle(file);
    if (!cut) {
        return unchanged ? TakeBackResult::Failed : TakeBackResult::Changed;
    }
    // The next append reads the file again: a write time that the cut left may be coarser than
    // another program's rewrite.
    g_history.dataFiles.mark.set = false;
    g_history.lastAppend.set = false;
    g_history.savedRowCount = first;
    return TakeBackResult::Done;
}
