// The user's documents folder, read from the registry, and the prompt shown while it is unusable.
#include "history/DocumentsFolder.h"

#include <shlwapi.h>
#include <cstring>

#include "common/FormatText.h"
#include "history/DataPaths.h"
#include "history/HistoryState.h"
#include "history/SaveQuestions.h"

namespace {

// The prompt: its first sentence, then (for a value longer than Windows allows) the reason, then the rest.
constexpr char kInvalidPrompt[] =
    "ERROR - 'My Documents' location invalid (could not read registry key).%s"
    "\n\nRetry?\n\n"
    "[WARNING: Data may be lost if this problem is not resolved]\n\n"
    "The relevant registry key is 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\Personal'.";

// Only a plain string of at least one character is taken, read in UTF-16 as Windows keeps it,
// so that a folder of 259 characters in any language fits. The value may have been stored
// without its terminator, so the last character that the read returned is made the terminator.
void ReadPersonalValue(HKEY key) {
    PathChar* value = g_history.documentsPath; // whatever a failed read leaves there is replaced
    DWORD size = sizeof g_history.documentsPath;
    DWORD type = 0;
    const LONG status = RegQueryValueExW(key, L"Personal", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    const DWORD length = size / sizeof value[0];
    g_history.documentsTooLong = status == ERROR_MORE_DATA && type == REG_SZ;
    if (status == ERROR_SUCCESS && type == REG_SZ && length > 1 && size <= sizeof g_history.documentsPath) {
        value[length - 1] = L'\0';
        g_history.documentsValid = true;
    } else {
        std::memcpy(g_history.documentsPath, L"BLEUGH", sizeof L"BLEUGH");
        g_history.documentsValid = false;
    }
}

} // namespace

void ResolveDocumentsFolder() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kShellFoldersKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        ReadPersonalValue(key);
        RegCloseKey(key);
    }
    if (!PathIsDirectoryW(g_history.documentsPath)) {
        g_history.documentsValid = false;
    }
}

bool EnsureDocumentsFolder(HWND window, bool forTheEnd) {
    while (!g_history.documentsValid) {
        char prompt[sizeof kInvalidPrompt + 80];
        FormatText(prompt, sizeof prompt, kInvalidPrompt, g_history.documentsTooLong ? kPathTooLongNote : "");
        if (AskSaveQuestion(window, prompt, MB_ICONWARNING | MB_YESNO, forTheEnd) != IDYES) {
            return false;
        }
        ResolveDocumentsFolder();
    }
    return true;
}

DataPath DataFolderPath() { return ComposeDataFolderPath(g_history.documentsPath); }
DataPath DataFilePath() { return ComposeDataFilePath(g_history.documentsPath); }
DataPath BackupFilePath() { return ComposeBackupFilePath(g_history.documentsPath); }
DataPath CutsFilePath() { return ComposeCutsFilePath(g_history.documentsPath); }
