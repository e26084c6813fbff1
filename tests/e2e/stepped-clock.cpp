// The clock of the Quellar.exe that the end-to-end tests start when minutes must pass: the
// system's uptime plus the milliseconds that the test has added since. The test keeps them in
// a shared block whose name it puts in QUELLAR_TEST_CLOCK before the start.
#include <windows.h>

#include "timer/UptimeClock.h"

namespace {

const volatile ULONGLONG* AddedByTheTest() {
    char name[128] = {};
    const DWORD length = GetEnvironmentVariableA("QUELLAR_TEST_CLOCK", name, sizeof name);
    if (length == 0 || length >= sizeof name) {
        return nullptr;
    }
    HANDLE block = OpenFileMappingA(FILE_MAP_READ, FALSE, name);
    if (block == nullptr) {
        return nullptr;
    }
    return static_cast<const volatile ULONGLONG*>(MapViewOfFile(block, FILE_MAP_READ, 0, 0, sizeof(ULONGLONG)));
}

} // namespace

uint64_t UptimeMilliseconds() {
    static const volatile ULONGLONG* added = AddedByTheTest();
    return GetTickCount() + (added != nullptr ? *added : 0); // a test ends long before it wraps
}
