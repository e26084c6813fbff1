// The history data file: loading it into the history list at start-up, appending to it at the end.
#include "history/HistoryFile.h"

#include <commctrl.h>
#include <shlwapi.h>
#include <cstdio>
#include <cstring>

#include "history/DataFileFormat.h"
#include "history/DataPaths.h"
#include "history/DocumentsFolder.h"
#include "history/HistoryList.h"
#include "res/resource.h"
#include "shell/AppState.h"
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

// The records that this save appends: from the first row that no earlier save of the run
// wrote, every row when the file was missing, else the rows made in this run ("#").
void CollectRecords(HWND window, bool writeAll, int from, int count, ByteBuffer* out) {
    HWND list = GetDlgItem(window, IDC_HISTORY);
    char tag[kPathBufferSize];
    char minutes[kPathBufferSize];
    char kind[kPathBufferSize];
    auto cell = [list](int row, int subItem, char* text) {
        text[0] = '\0';
        LVITEMA item = {};
        item.iSubItem = subItem;
        item.pszText = text;
        item.cchTextMax = kPathBufferSize;
        SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    };
    for (int row = from; row < count; ++row) {
        if (!writeAll) {
            cell(row, 0, tag);
            if (tag[0] != '#') {
                continue;
            }
        }
        cell(row, 1, minutes);
        cell(row, 2, kind);
        AppendRecord(out, minutes, kind);
    }
}

bool WriteAll(HANDLE file, const char* bytes, size_t size) {
    while (size > 0) {
        const DWORD chunk = size > 0x100000 ? 0x100000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, bytes, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        bytes += written;
        size -= written;
    }
    return true;
}

void CutBack(HANDLE file, LARGE_INTEGER length) {
    SetFilePointerEx(file, length, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
}

enum class AppendResult { Done, OpenFailed, WriteFailed };

// Appends the records in one step: if any byte of them cannot be written, the file is cut
// back to the length it had, so a failed save leaves no partial record behind. The first
// record starts a line of its own even when the file's last line has no line end.
AppendResult AppendRecords(const DataPath& path, const ByteBuffer& records) {
    if (!path.fits || records.Failed()) {
        return records.Failed() ? AppendResult::WriteFailed : AppendResult::OpenFailed;
    }
    HANDLE file = CreateFileA(path.text, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return AppendResult::OpenFailed;
    }
    if (records.Size() == 0) {
        return CloseHandle(file) ? AppendResult::Done : AppendResult::WriteFailed;
    }
    LARGE_INTEGER length = {};
    bool ok = GetFileSizeEx(file, &length) != FALSE;
    int lastByte = -1;
    if (ok && length.QuadPart > 0) {
        LARGE_INTEGER last;
        last.QuadPart = length.QuadPart - 1;
        unsigned char byte = 0;
        DWORD got = 0;
        ok = SetFilePointerEx(file, last, nullptr, FILE_BEGIN) && ReadFile(file, &byte, 1, &got, nullptr) && got == 1;
        lastByte = byte;
    }
    if (ok) {
        const char* lineEnd = LineEndBefore(lastByte);
        ok = SetFilePointerEx(file, length, nullptr, FILE_BEGIN) && WriteAll(file, lineEnd, std::strlen(lineEnd)) &&
             WriteAll(file, records.Data(), records.Size()) && FlushFileBuffers(file);
        if (!ok) {
            CutBack(file, length);
        }
    }
    if (!CloseHandle(file)) {
        if (ok) {
            // The close lost what the writes had buffered: take back whatever did arrive.
            file = CreateFileA(path.text, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                CutBack(file, length);
                CloseHandle(file);
            }
        }
        return AppendResult::WriteFailed;
    }
    return ok ? AppendResult::Done : AppendResult::WriteFailed;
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
        AddHistoryBatchEntry(batch, record.kind, record.minutes, true);
    }
    EndHistoryBatch(batch);
    CloseHandle(file);
    if (status != RecordStatus::End) {
        HandleCorruption(window, status); // a failing read ends the load as a broken line does
        return;
    }

    int32_t interval = 0;
    if (average.Interval(g_app.intervalCeiling, &interval)) {
        g_app.defaultInterval = interval;
        char text[kNumberBufferSize];
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(interval));
        SetWindowTextA(GetDlgItem(window, IDC_INTERVAL), text);
    }
    ShowModifiedTime(window);
}

void SaveHistory(HWND window) {
    if (!EnsureDocumentsFolder(window)) {
        return;
    }
    CreateDataFolder();
    const DataPath path = DataFilePath();
    HANDLE probe = OpenForReading(path, 0);
    const bool writeAll = probe == INVALID_HANDLE_VALUE;
    if (!writeAll) {
        CloseHandle(probe);
    }

    const int count = static_cast<int>(SendMessageA(GetDlgItem(window, IDC_HISTORY), LVM_GETITEMCOUNT, 0, 0));
    ByteBuffer records;
    CollectRecords(window, writeAll, g_app.savedRowCount, count, &records);

    char question[kPathBufferSize + 160];
    bool firstAttempt = true;
    for (;;) {
        const AppendResult result = AppendRecords(path, records);
        if (result == AppendResult::Done) {
            g_app.savedRowCount = count;
            return;
        }
        if (firstAttempt && result == AppendResult::OpenFailed) {
            std::snprintf(question, sizeof question,
                          "ERROR - could not save history data to '%s'.\n\nExplore to the problem?", path.text);
            if (Ask(window, question)) {
                ExploreTo(path);
            }
        }
        firstAttempt = false;
        std::snprintf(question, sizeof question,
                      "ERROR - could not save history data to '%s'.\n\nRetry?\n\n"
                      "[WARNING: Data may be lost if this problem is not resolved]",
                      path.text);
        if (!Ask(window, question)) {
            return;
        }
        CreateDataFolder();
    }
}
