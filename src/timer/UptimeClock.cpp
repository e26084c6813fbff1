// The clock that the minute counter follows.
#include "timer/UptimeClock.h"

#include <windows.h>

namespace {

using TickCount64 = ULONGLONG(WINAPI*)();

// Windows before Vista lacks the 64-bit count; its 32-bit count wraps every 49.7 days, so the
// wraps are counted here (the counter reads the clock at least once a minute).
uint64_t WidenedTickCount() {
    static DWORD last = 0;
    static uint64_t wraps = 0;
    const DWORD now = GetTickCount();
    if (now < last) {
        ++wraps;
    }
    last = now;
    return (wraps << 32) | now;
}

} // namespace

uint64_t UptimeMilliseconds() {
    static const TickCount64 tickCount64 = reinterpret_cast<TickCount64>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetTickCount64")));
    return tickCount64 != nullptr ? tickCount64() : WidenedTickCount();
}
