// The fifteen link locations and their reading from the "Shell Folders" registry values.
#include "links/LinkLocations.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "common/Product.h"
#include "links/LinkPaths.h"
#include "res/resource.h"

const LinkRow kLinkRows[kLinkLocationCount] = {
    {L"Desktop", IDC_USER_DESKTOP, false, false},
    {L"Start Menu", IDC_USER_START_MENU, false, false},
    {L"Programs", IDC_USER_PROGRAMS, false, false},
    {L"Startup", IDC_USER_STARTUP, false, false},
    {L"AppData", IDC_USER_QUICK_LAUNCH, false, true},
    {L"Desktop", IDC_MACHINE_DESKTOP, true, false},
    {L"Start Menu", IDC_MACHINE_START_MENU, true, false},
    {L"Programs", IDC_MACHINE_PROGRAMS, true, false},
    {L"Startup", IDC_MACHINE_STARTUP, true, false},
    {L"AppData", IDC_MACHINE_QUICK_LAUNCH, true, true},
    {L"Common Desktop", IDC_COMMON_DESKTOP, true, false},
    {L"Common Start Menu", IDC_COMMON_START_MENU, true, false},
    {L"Common Programs", IDC_COMMON_PROGRAMS, true, false},
    {L"Common Startup", IDC_COMMON_STARTUP, true, false},
    {L"Common AppData", IDC_COMMON_QUICK_LAUNCH, true, true},
};

LinkLocation g_linkLocations[kLinkLocationCount] = {};

namespace {

// The order in which each hive's values are read: the user's five, and the machine's
// "Common" five before its own five.
constexpr int kUserReadOrder[] = {0, 1, 2, 3, 4};
constexpr int kMachineReadOrder[] = {10, 11, 12, 13, 14, 5, 6, 7, 8, 9};

// Reads one row's value, in UTF-16 as Windows keeps it. Only a REG_SZ of more than the
// terminator alone is accepted, and only when it ends within the buffer; a Quick Launch folder
// must also fit with its suffix. A refused reading leaves `path` as it was.
void ReadRow(HKEY key, int row) {
    LinkLocation& location = g_linkLocations[row];
    PathChar data[kLongestPath + 1] = {};
    DWORD type = 0;
    DWORD size = sizeof data;
    const LONG status = RegQueryValueExW(key, kLinkRows[row].value, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    location.valid = status == ERROR_SUCCESS && type == REG_SZ && size > sizeof data[0] &&
                     wmemchr(data, L'\0', kLongestPath + 1) != nullptr;
    if (!location.valid) {
        return;
    }
    const PathText folder = kLinkRows[row].quickLaunch ? ComposeQuickLaunchFolder(data) : MakePath(data);
    location.valid = folder.fits;
    if (location.valid) {
        std::memcpy(location.path, folder.text, (PathLength(folder.text) + 1) * sizeof folder.text[0]);
    }
}

void ReadHive(HKEY hive, const int* rows, size_t count) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(hive, kShellFoldersKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        ReadRow(key, rows[i]);
    }
    RegCloseKey(key);
}

} // namespace

void ReadLinkLocations() {
    ReadHive(HKEY_CURRENT_USER, kUserReadOrder, sizeof kUserReadOrder / sizeof kUserReadOrder[0]);
    ReadHive(HKEY_LOCAL_MACHINE, kMachineReadOrder, sizeof kMachineReadOrder / sizeof kMachineReadOrder[0]);
}
