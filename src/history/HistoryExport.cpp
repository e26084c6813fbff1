// File > Export History...: the history written as a spreadsheet's file where the user chooses.
#include "history/HistoryExport.h"

#include <commdlg.h>
#include <shlwapi.h>

#include <cstdio>

#include "common/Product.h"
#include "history/DataPaths.h"
#include "history/HistoryCsv.h"
#include "history/HistoryFile.h"
#include "history/HistoryState.h"

namespace {

constexpr size_t kMessageSize = 2 * kPathBufferSize + 512;

void Warn(HWND window, const char* text) { MessageBoxA(window, text, kProductTitle, MB_ICONWARNING | MB_OK); }

// The system's own words for an error ("There is not enough space on the disk."), without the
// line end that they come with.
void DescribeError(DWORD error, char* text, DWORD size) {
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                  text, size, nullptr);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' ')) {
        --length;
    }
    if (length == 0) {
        std::snprintf(text, size, "Windows error %lu.", static_cast<unsigned long>(error));
    } else {
        text[length] = '\0';
    }
}

// "ERROR - could not export history data to '<path>'." and the reason that the system gave.
void WarnNotExported(HWND window, const char* path, DWORD error) {
    char reason[256];
    DescribeError(error, reason, sizeof reason);
    char text[kMessageSize];
    std::snprintf(text, sizeof text, "ERROR - could not export history data to '%s'.\n\n%s", path, reason);
    Warn(window, text);
}

void WarnDataFileUnreadable(HWND window, const char* path, DWORD error) {
    char reason[256];
    DescribeError(error, reason, sizeof reason);
    char text[kMessageSize];
    std::snprintf(text, sizeof text,
                  "ERROR - could not export history data: history data file '%s' could not be read.\n\n%s", path,
                  reason);
    Warn(window, text);
}

// ---- Quellar's own files ------------------------------------------------------------------

struct FileIdentity {
    DWORD volume;
    DWORD indexHigh;
    DWORD indexLow;
};

// The identity of a file or folder that is there; false when it is not (or cannot be asked).
bool IdentityOf(const char* path, FileIdentity* identity) {
    HANDLE file = CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = GetFileInformationByHandle(file, &information) != FALSE;
    CloseHandle(file);
    if (known) {
        *identity = {information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
    }
    return known;
}

bool SameIdentity(const FileIdentity& a, const FileIdentity& b) {
    return a.volume == b.volume && a.indexHigh == b.indexHigh && a.indexLow == b.indexLow;
}

bool SameFolder(const char* a, const char* b) {
    char folderA[kPathBufferSize];
    char folderB[kPathBufferSize];
    lstrcpynA(folderA, a, sizeof folderA);
    lstrcpynA(folderB, b, sizeof folderB);
    PathRemoveFileSpecA(folderA);
    PathRemoveFileSpecA(folderB);
    FileIdentity identityA;
    FileIdentity identityB;
    return IdentityOf(folderA, &identityA) && IdentityOf(folderB, &identityB) && SameIdentity(identityA, identityB);
}

// Whether `target` is `own` under any name: the same file when both are there, else the same
// name (in any case) in the same folder, however either path reaches it.
bool IsSameFile(const char* target, const DataPath& own) {
    if (!own.fits) {
        return false;
    }
    FileIdentity targetIdentity;
    FileIdentity ownIdentity;
    if (IdentityOf(target, &targetIdentity) && IdentityOf(own.text, &ownIdentity)) {
        return SameIdentity(targetIdentity, ownIdentity);
    }
    return lstrcmpiA(PathFindFileNameA(target), PathFindFileNameA(own.text)) == 0 && SameFolder(target, own.text);
}

// An export onto the data file, its backup or its cuts file would put a spreadsheet's text
// where Quellar reads its history.
bool IsQuellarsOwnFile(const char* target) {
    return IsSameFile(target, DataFilePath()) || IsSameFile(target, BackupFilePath()) ||
           IsSameFile(target, CutsFilePath());
}

// ---- Writing ------------------------------------------------------------------------------

struct DataFileSource {
    HANDLE file;
    DWORD error;
    static int Read(void* context, char* buffer, int capacity) {
        DataFileSource& source = *static_cast<DataFileSource*>(context);
        DWORD got = 0;
        if (!ReadFile(source.file, buffer, static_cast<DWORD>(capacity), &got, nullptr)) {
            source.error = GetLastError();
            return -1;
        }
        return static_cast<int>(got);
    }
};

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
DWORD ReplaceError(const char* path, DWORD error) {
    if (error != ERROR_ACCESS_DENIED) {
        return error;
    }
    HANDLE probe = CreateFileA(path, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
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
void WriteExport(HWND window, const char* path) {
    // The data file's records, then those that it has not got yet: all of the history,
    // whatever the list shows (after Clear History it shows none of the file's).
    const DataPath data = DataFilePath();
    DataFileSource source = {INVALID_HANDLE_VALUE, 0};
    bool gone = true; // no data file to read: the whole history is still to be written
    if (g_history.documentsValid) {
        if (data.fits) {
            source.file = CreateFileA(data.text, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        }
        const DWORD error = data.fits ? GetLastError() : ERROR_FILENAME_EXCED_RANGE;
        gone = source.file == INVALID_HANDLE_VALUE && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND);
        if (source.file == INVALID_HANDLE_VALUE && !gone) {
            WarnDataFileUnreadable(window, data.text, error);
            return;
        }
    }
    ByteBuffer waiting;
    const bool collected = CollectWaitingRecords(gone, &waiting);

    char folder[kPathBufferSize];
    lstrcpynA(folder, path, sizeof folder);
    PathRemoveFileSpecA(folder);
    char temporary[kPathBufferSize];
    FileSink sink = {INVALID_HANDLE_VALUE, 0};
    DWORD error = ERROR_NOT_ENOUGH_MEMORY;
    if (collected && GetTempFileNameA(folder, "qlr", 0, temporary) != 0) {
        sink.file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        error = GetLastError();
        if (sink.file == INVALID_HANDLE_VALUE) {
            DeleteFileA(temporary);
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

    ByteSource records = {&source, DataFileSource::Read};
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
    if (written && !MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING)) {
        written = false;
        error = ReplaceError(path, GetLastError());
    }
    if (written) {
        return;
    }
    DeleteFileA(temporary);
    if (status == CsvStatus::Corrupt) {
        char text[kMessageSize];
        std::snprintf(text, sizeof text,
                      "ERROR - could not export history data: history data file '%s' is corrupted.\n\n"
                      "Nothing was exported.",
                      data.text);
        Warn(window, text);
    } else if (status == CsvStatus::ReadFailed) {
        WarnDataFileUnreadable(window, data.text, source.error);
    } else {
        WarnNotExported(window, path, error);
    }
}

// The common Save As dialog, opening in `folder` (the system's choice when null) with `path`
// offered; `path` then holds the file chosen. False when the user cancelled.
bool AskForTarget(HWND window, const char* folder, char (&path)[kPathBufferSize]) {
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window;
    dialog.lpstrFilter = "Comma-separated values (*.csv)\0*.csv\0All files (*.*)\0*.*\0";
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.lpstrInitialDir = folder;
    dialog.lpstrDefExt = "csv";
    dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    return GetSaveFileNameA(&dialog) != FALSE;
}

} // namespace

void ExportHistory(HWND window) {
    char folder[kPathBufferSize] = {};
    if (g_history.documentsValid) {
        lstrcpynA(folder, g_history.documentsPath, sizeof folder);
    }
    char path[kPathBufferSize];
    for (;;) {
        SYSTEMTIME today;
        GetLocalTime(&today);
        std::snprintf(path, sizeof path, "Quellar-history-%04u-%02u-%02u.csv", today.wYear, today.wMonth,
                      today.wDay);
        if (!AskForTarget(window, folder[0] != '\0' ? folder : nullptr, path)) {
            return; // cancelled
        }
        if (!IsQuellarsOwnFile(path)) {
            break;
        }
        char text[kMessageSize];
        std::snprintf(text, sizeof text,
                      "ERROR - could not export history data to '%s': Quellar keeps its history in that file.\n\n"
                      "Choose another name.",
                      path);
        Warn(window, text);
        // The dialog again, in the folder that was chosen, with the usual name.
        lstrcpynA(folder, path, sizeof folder);
        PathRemoveFileSpecA(folder);
    }
    WriteExport(window, path);
}
