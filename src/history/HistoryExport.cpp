// File > Export History...: the history written as a spreadsheet's file where the user chooses.
#include "history/HistoryExport.h"

#include <commdlg.h>
#include <shlwapi.h>

#include <cstdio>

#include "common/Product.h"
#include "history/HistoryCsv.h"
#include "history/HistoryState.h"
#include "shell/WideText.h"

namespace {

// The bytes go to a new temporary file beside the chosen one, which then takes the chosen
// name in one step: a write that fails half-way (a full disk, a file that a spreadsheet holds
// open) leaves any earlier file of that name as it was, and no part-written one.
bool WriteWholeFile(const wchar_t* path, const ByteBuffer& bytes) {
    wchar_t folder[kLongestPath + 1];
    lstrcpynW(folder, path, kLongestPath + 1);
    PathRemoveFileSpecW(folder);
    wchar_t temporary[kLongestPath + 1];
    if (GetTempFileNameW(folder, L"qlr", 0, temporary) == 0) {
        return false;
    }
    bool written = false;
    HANDLE file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD done = 0;
        written = WriteFile(file, bytes.Data(), static_cast<DWORD>(bytes.Size()), &done, nullptr) &&
                  done == bytes.Size();
        written = CloseHandle(file) && written;
    }
    if (written && MoveFileExW(temporary, path, MOVEFILE_REPLACE_EXISTING)) {
        return true;
    }
    DeleteFileW(temporary);
    return false;
}

} // namespace

void ExportHistory(HWND window) {
    SYSTEMTIME today;
    GetLocalTime(&today);
    // The file is asked for in UTF-16, so that a folder in any language can be chosen, up to
    // Windows' own limit.
    wchar_t path[kLongestPath + 1];
    wsprintfW(path, L"Quellar-history-%04u-%02u-%02u.csv", today.wYear, today.wMonth, today.wDay);

    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window;
    dialog.lpstrFilter = L"Comma-separated values (*.csv)\0*.csv\0All files (*.*)\0*.*\0";
    dialog.lpstrFile = path;
    dialog.nMaxFile = kLongestPath + 1;
    dialog.lpstrInitialDir = g_history.documentsValid ? g_history.documentsPath : nullptr;
    dialog.lpstrDefExt = L"csv";
    dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&dialog)) {
        return; // cancelled
    }

    ByteBuffer bytes;
    AppendHistoryCsv(&bytes, g_history.history);
    if (bytes.Failed() || !WriteWholeFile(path, bytes)) {
        char text[sizeof(Utf8Path) + 64];
        std::snprintf(text, sizeof text, "ERROR - could not export history data to '%s'.", Utf8Of(path).text);
        ShowMessage(window, text, MB_ICONWARNING | MB_OK);
    }
}
