// File > Export History...: the history written as a spreadsheet's file where the user chooses.
#include "history/HistoryExport.h"

#include <commdlg.h>
#include <shlwapi.h>

#include "common/FormatText.h"
#include "common/Product.h"
#include "history/DataPaths.h"
#include "history/HistoryCsv.h"
#include "history/HistoryFile.h"
#include "history/HistoryState.h"
#include "shell/WideText.h"

namespace {

constexpr size_t kMessageSize = sizeof(Utf8Path) + 1024; // one path, the sentences and a reason

// A warning whose text names `path`: `format` takes it (in UTF-8) at its first %s, and then
// the texts `more` and `last` where it has room for them.
void Warn(HWND window, const char* format, const PathChar* path, const char* more = "", const char* last = "") {
    char text[kMessageSize];
    FormatText(text, sizeof text, format, Utf8Of(path).text, more, last);
    ShowMessage(window, text, MB_ICONWARNING | MB_OK);
}

// The system's own words for an error ("There is not enough space on the disk."), in UTF-8
// for a message, without the line end that they come with.
struct Reason {
    char text[512];
};
Reason ReasonFor(DWORD error) {
    wchar_t wide[256];
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, wide,
                                  sizeof wide / sizeof wide[0], nullptr);
    while (length > 0 && (wide[length - 1] == L'\r' || wide[length - 1] == L'\n' || wide[length - 1] == L' ')) {
        --length;
    }
    wide[length] = L'\0';
    Reason reason;
    if (length == 0 ||
        WideCharToMultiByte(CP_UTF8, 0, wide, -1, reason.text, sizeof reason.text, nullptr, nullptr) == 0) {
        FormatText(reason.text, sizeof reason.text, "Windows error %lu.", static_cast<unsigned long>(error));
    }
    return reason;
}

// "ERROR - could not export history data to '<path>'." and the reason that the system gave.
void WarnNotExported(HWND window, const PathChar* path, DWORD error) {
    Warn(window, "ERROR - could not export history data to '%s'.\n\n%s", path, ReasonFor(error).text);
}

void WarnDataFileUnreadable(HWND window, const DataPath& path, DWORD error) {
    Warn(window, "ERROR - could not export history data: history data file '%s' could not be read.%s%s", path.text,
         path.fits ? "\n\n" : TooLongNote(path), path.fits ? ReasonFor(error).text : "");
}

// The folder part of `path`: the path without its last element.
void FolderOf(const PathChar* path, PathChar (&folder)[kLongestPath + 1]) {
    lstrcpynW(folder, path, kLongestPath + 1);
    PathRemoveFileSpecW(folder);
}

// ---- Quellar's own files ------------------------------------------------------------------

// Opens a file or folder that is there, for `access` alone, sharing it with every other use.
HANDLE OpenExisting(const PathChar* path, DWORD access) {
    return CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The identity of a file or folder that is there; not known when it is not (or cannot be asked).
FileIdentity IdentityAt(const PathChar* path) {
    HANDLE file = OpenExisting(path, FILE_READ_ATTRIBUTES);
    if (file == INVALID_HANDLE_VALUE) {
        return FileIdentity{};
    }
    const FileIdentity identity = IdentityOf(file);
    CloseHandle(file);
    return identity;
}

bool SameFolder(const PathChar* a, const PathChar* b) {
    PathChar folderA[kLongestPath + 1];
    PathChar folderB[kLongestPath + 1];
    FolderOf(a, folderA);
    FolderOf(b, folderB);
    const FileIdentity identityA = IdentityAt(folderA);
    return identityA.known && SameFile(identityA, IdentityAt(folderB));
}

// Whether `target` is `own` under any name: the same file when both are there, else the same
// name (in any case) in the same folder, however either path reaches it.
bool IsSameFile(const PathChar* target, const DataPath& own) {
    if (!own.fits) {
        return false;
    }
    const FileIdentity targetIdentity = IdentityAt(target);
    const FileIdentity ownIdentity = targetIdentity.known ? IdentityAt(own.text) : FileIdentity{};
    if (ownIdentity.known) {
        return SameFile(targetIdentity, ownIdentity);
    }
    return lstrcmpiW(PathFindFileNameW(target), PathFindFileNameW(own.text)) == 0 && SameFolder(target, own.text);
}

// An export onto the data file, its backup or its cuts file would put a spreadsheet's text
// where Quellar reads its history.
bool IsQuellarsOwnFile(const PathChar* target) {
    if (g_history.documentsPath[0] == 0) {
        return false; // no documents folder was ever found: Quellar has no files yet
    }
    const DataPath own[] = {DataFilePath(), BackupFilePath(), CutsFilePath()};
    for (const DataPath& path : own) {
        if (IsSameFile(target, path)) {
            return true;
        }
    }
    return false;
}

// ---- Writing ------------------------------------------------------------------------------

struct FileSink {
    HANDLE file;
    DWORD error;
    static bool Write(void* context, const char* bytes, size_t length) {
        FileSink& sink = *static_cast<FileSink*>(context);
        DWORD done = 0;
        if (!WriteFile(sink.file, bytes, static_cast<DWORD>(length), &done, nullptr)) {
            sink.error = GetLastError();
            return false;
        }
        if (done != length) {
            sink.error = ERROR_DISK_FULL;
            return false;
        }
        return true;
    }
};

// A file that another program holds open (a spreadsheet showing the last export) refuses to be
// replaced as if access were denied: that case is told as the file being in use.
DWORD ReplaceError(const PathChar* path, DWORD error) {
    if (error != ERROR_ACCESS_DENIED) {
        return error;
    }
    HANDLE probe = OpenExisting(path, DELETE);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        return error;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION ? ERROR_SHARING_VIOLATION : error;
}

// Writes the whole history to `path`. The text goes to a new temporary file beside the chosen
// one, which then takes the chosen name in one step: an export that fails half-way (a full
// disk, a file that a spreadsheet holds open) leaves any earlier file of that name as it was,
// and no part-written one. Every failure is told, with the system's reason.
void WriteExport(HWND window, const PathChar* path) {
    // The data file's records, then those that it has not got yet: all of the history,
    // whatever the list shows (after Clear History it shows none of the file's).
    const DataPath data = DataFilePath();
    FileSource source = {INVALID_HANDLE_VALUE, 0};
    // With no usable documents folder there is no file to read: the history is all there is.
    if (g_history.documentsValid) {
        source.file = OpenToRead(data);
        const DWORD error = GetLastError();
        if (source.file == INVALID_HANDLE_VALUE && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            WarnDataFileUnreadable(window, data, error);
            return;
        }
    }
    ByteBuffer waiting;
    const bool collected = CollectWaitingRecords(source.file, &waiting);

    PathChar folder[kLongestPath + 1];
    FolderOf(path, folder);
    PathChar temporary[kLongestPath + 1];
    FileSink sink = {INVALID_HANDLE_VALUE, 0};
    DWORD error = ERROR_NOT_ENOUGH_MEMORY;
    if (collected && GetTempFileNameW(folder, L"qlr", 0, temporary) != 0) {
        sink.file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        error = GetLastError();
        if (sink.file == INVALID_HANDLE_VALUE) {
            DeleteFileW(temporary);
        }
    } else if (collected) {
        error = GetLastError();
    }
    if (sink.file == INVALID_HANDLE_VALUE) {
        if (source.file != INVALID_HANDLE_VALUE) {
            CloseHandle(source.file);
        }
        WarnNotExported(window, path, error);
        return;
    }

    ByteSource records = {&source, FileSource::Read};
    const CsvStatus status = WriteHistoryCsv(source.file != INVALID_HANDLE_VALUE ? &records : nullptr,
                                             waiting.Data(), waiting.Size(), ByteSink{&sink, FileSink::Write});
    if (source.file != INVALID_HANDLE_VALUE) {
        CloseHandle(source.file);
    }
    bool written = status == CsvStatus::Done;
    error = sink.error;
    if (!CloseHandle(sink.file) && written) {
        written = false;
        error = GetLastError();
    }
    if (written && !MoveFileExW(temporary, path, MOVEFILE_REPLACE_EXISTING)) {
        written = false;
        error = ReplaceError(path, GetLastError());
    }
    if (written) {
        return;
    }
    DeleteFileW(temporary);
    if (status == CsvStatus::Corrupt) {
        Warn(window,
             "ERROR - could not export history data: history data file '%s' is corrupted.\n\n"
             "Nothing was exported.",
             data.text);
    } else if (status == CsvStatus::ReadFailed) {
        WarnDataFileUnreadable(window, data, source.error);
    } else {
        WarnNotExported(window, path, error);
    }
}

// The common Save As dialog, opening in `folder` (the system's choice when null) with `path`
// offered; `path` then holds the file chosen. False when the user cancelled.
// The dialog is the wide one, so that a folder in any language can be chosen, up to Windows'
// own limit.
bool AskForTarget(HWND window, const PathChar* folder, PathChar (&path)[kLongestPath + 1]) {
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window;
    dialog.lpstrFilter = L"Comma-separated values (*.csv)\0*.csv\0All files (*.*)\0*.*\0";
    dialog.lpstrFile = path;
    dialog.nMaxFile = kLongestPath + 1;
    dialog.lpstrInitialDir = folder;
    dialog.lpstrDefExt = L"csv";
    dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    return GetSaveFileNameW(&dialog) != FALSE;
}

} // namespace

void ExportHistory(HWND window) {
    // The documents folder first (a valid one is never empty), else the system's choice.
    const PathChar* folder = g_history.documentsValid ? g_history.documentsPath : nullptr;
    PathChar chosenFolder[kLongestPath + 1];
    PathChar path[kLongestPath + 1];
    for (;;) {
        SYSTEMTIME today;
        GetLocalTime(&today);
        wsprintfW(path, L"Quellar-history-%04u-%02u-%02u.csv", today.wYear, today.wMonth, today.wDay);
        if (!AskForTarget(window, folder, path)) {
            return; // cancelled
        }
        if (!IsQuellarsOwnFile(path)) {
            break;
        }
        Warn(window,
             "ERROR - could not export history data to '%s': Quellar keeps its history in that file.\n\n"
             "Choose another name.",
             path);
        // The dialog again, in the folder that was chosen, with the usual name.
        FolderOf(path, chosenFolder);
        folder = chosenFolder;
    }
    WriteExport(window, path);
}
