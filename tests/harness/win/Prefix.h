// Files and registry values of the throw-away Wine prefix, shared by the in-process and the
// end-to-end harness.
#pragma once

#include <windows.h>

#include <string>

namespace qt {

constexpr char kShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr char kUserShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// A fresh empty folder (Windows path, no trailing backslash) under the prefix's temp folder.
std::string MakeTempFolder(const std::string& name);
// Paths in the harness are strings of this process's code page (UTF-8 where a test names
// folders in other languages); the file helpers below go through the wide functions, so that
// they reach paths of any length.
std::wstring Wide(const std::string& text);
std::string Narrow(const wchar_t* text);
bool FileExists(const std::string& path);
bool ReadFileBytes(const std::string& path, std::string* bytes);
bool WriteFileBytes(const std::string& path, const std::string& bytes);

// Registry helpers, for the throw-away prefix only.
void SetRegString(HKEY root, const char* key, const char* name, const std::string& value, DWORD type = REG_SZ);
void SetRegBytes(HKEY root, const char* key, const char* name, const void* data, DWORD size, DWORD type);
void DeleteRegValue(HKEY root, const char* key, const char* name);
// A DWORD value as text: its number, "none" when it is missing, "bad type" when it is no DWORD.
std::string RegDwordText(HKEY root, const char* key, const char* name);

// Runs a shell command on the Linux side (as root, for the tests on small file systems: mount,
// umount, chattr) and waits for it; true when it ended with 0. Wine starts Unix programs but
// gives no handle to wait on, so the command leaves its exit status in a file under /tmp.
bool RunUnix(const std::string& command);

// Sets the current user's "Personal" value under both Shell Folders and User Shell Folders
// (Wine rewrites the first from the second).
void SetDocumentsValue(const std::string& folder);

} // namespace qt
