// Files and registry values of the throw-away Wine prefix.
#include "Prefix.h"

#include <gtest/gtest.h>

namespace qt {

// Sets up the files, folders and registry values that the Wine tests start from and reads back
// what a program left there. Paths stay in the process's code page until Wide converts them for
// finding, reading and writing files. SetRegString adds the terminator and hands over to
// SetRegBytes, which reports its own failures to GoogleTest. RunUnix leans on ReadFileBytes, whose
// reading starts to succeed once the shell has put its status file in place.
void SetDocumentsValue(const std::string& folder) {
    SetRegString(HKEY_CURRENT_USER, kShellFoldersKey, "Personal", folder);
    SetRegString(HKEY_CURRENT_USER, kUserShellFoldersKey, "Personal", folder);
}

std::string MakeTempFolder(const std::string& name) {
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    std::string base = std::string(temp) + "quellar-tests";
    CreateDirectoryA(base.c_str(), nullptr);
    static int serial = 0;
    // The process id keeps test programs apart and the counter keeps calls within one apart: in
    // process 312 a first call for "a" gives a-312-1.
    std::string folder = base + "\\" + name + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial);
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

std::wstring Wide(const std::string& text) {
    // Length -1 makes the call count the terminating null too: "ab" gives 3, so the string gets 2
    // characters and the second call's null lands on the string's own terminator.
    const int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(size > 0 ? size - 1 : 0, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], size);
    return wide;
}

std::string Narrow(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, &narrow[0], size, nullptr, nullptr);
    return narrow;
}

bool FileExists(const std::string& path) {
    return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool ReadFileBytes(const std::string& path, std::string* bytes) {
    // Sharing for writing lets a file be read while another program still has it open. When the
    // open fails, *bytes keeps its old content.
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    bytes->clear();
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        bytes->append(buffer, got);
    }
    CloseHandle(file);
    return true;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    // A short write counts as a failure, even when the call itself succeeded.
    return ok && written == bytes.size();
}

void SetRegString(HKEY root, const char* key, const char* name, const std::string& value, DWORD type) {
    // Registry strings are stored with their null, so "abc" goes in as 4 bytes.
    SetRegBytes(root, key, name, value.c_str(), static_cast<DWORD>(value.size() + 1), type);
}

void SetRegBytes(HKEY root, const char* key, const char* name, const void* data, DWORD size, DWORD type) {
    HKEY handle = nullptr;
    // ASSERT_EQ returns from this function at once, as there is no key to write to or close. The
    // EXPECT_EQ below carries on after a failure, so that the key is still closed.
    ASSERT_EQ(RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr), ERROR_SUCCESS) << key;
    EXPECT_EQ(RegSetValueExA(handle, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS) << name;
    RegCloseKey(handle);
}

void DeleteRegValue(HKEY root, const char* key, const char* name) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(root, key, 0, KEY_WRITE, &handle) == ERROR_SUCCESS) {
        RegDeleteValueA(handle, name);
        RegCloseKey(handle);
    }
}

std::string RegDwordText(HKEY root, const char* key, const char* name) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(root, key, 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) {
        return "none";
    }
    DWORD type = 0, value = 0, size = sizeof value;
    const LONG result = RegQueryValueExA(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(handle);
    return result != ERROR_SUCCESS ? "none" : type == REG_DWORD ? std::to_string(value) : "bad type";
}

bool RunUnix(const std::string& command) {
    // Named by the moment as well as the process: process ids are per Wine server, so the test
    // runs of two prefixes on one machine would share a name.
    static int serial = 0;
    LARGE_INTEGER now = {};
    QueryPerformanceCounter(&now);
    const std::string status = "/tmp/quellar-unix-" + std::to_string(GetCurrentProcessId()) + "-" +
                               std::to_string(now.QuadPart) + "-" + std::to_string(++serial);
    // The braces put the whole command under one redirection. The status is written under a .tmp
    // name and then renamed, so the polling below cannot read a file that is still empty.
    std::string line = "Z:\\bin\\sh -c \"{ " + command + "; } >/dev/null 2>&1; echo $? >" + status + ".tmp; mv " + status +
                       ".tmp " + status + "\"";
    STARTUPINFOA startup = {sizeof startup};
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
        return false;
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    std::string windowsStatus = "Z:" + status;
    for (char& c : windowsStatus) {
        if (c == '/') {
            c = '\\';
        }
    }
    std::string code;
    // At most 3000 waits of 10 ms, about 30 seconds. After that code is still empty, which
    // compares as a failure.
    for (int i = 0; i < 3000 && !ReadFileBytes(windowsStatus, &code); ++i) {
        Sleep(10);
    }
    DeleteFileA(windowsStatus.c_str());
    return code == "0\n";
}

} // namespace qt
