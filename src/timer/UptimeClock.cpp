// The clock that the minute counter follows.
#include "timer/UptimeClock.h"

#include <windows.h>

#include "timer/CounterClock.h"

namespace {

using TickCount64 = ULONGLONG(WINAPI*)();

} // namespace

uint64_t UptimeMilliseconds() {
    static const TickCount64 tickCount64 = reinterpret_cast<TickCount64>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetTickCount64")));
    if (tickCount64 != nullptr) {
        return tickCount64();
    }
    static TickCountWidening widening; // Windows before Vista has only the 32-bit count
    return WidenTickCount(&widening, GetTickCount());
}
