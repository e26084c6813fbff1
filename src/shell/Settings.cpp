// The one per-user setting, kept in the registry: whether the icon shows balloons.
#include "shell/Settings.h"

#include <windows.h>

#include "common/Product.h"

namespace {

constexpr wchar_t kBalloonsValue[] = L"Balloons";

} // namespace

bool ReadBalloonSetting() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return true;
    }
    DWORD type = 0;
    DWORD value = 1;
    DWORD size = sizeof value;
    const LONG result = RegQueryValueExW(key, kBalloonsValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // Anything but a well-formed number keeps the default.
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) {
        return true;
    }
    return value != 0;
}

void WriteBalloonSetting(bool on) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return; // the choice still holds for this run
    }
    const DWORD value = on ? 1 : 0;
    RegSetValueExW(key, kBalloonsValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}
