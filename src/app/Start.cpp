// The process's first code, in place of the run-time library's start-up: Quellar's programs
// need nothing of what that prepares (arguments split into argv, thread-local variables, a
// handler of floating-point faults, data imported from DLLs patched in at run time, which the
// link refuses). It runs the static constructors, calls WinMain, runs the static destructors,
// and ends the process with WinMain's status. The programs' WinMain reads neither its command
// line nor its show command (the main window is made hidden, and a second start is told by
// the mutex), so it is given an empty line and the default. The C library (msvcrt.dll) sets
// itself up when it is loaded. The floating-point unit stays as Windows starts every thread:
// 53-bit rounding, as the native builds compute.
#include <windows.h>

// The link lays the static constructors out as a table: -1, the constructors, then a null.
extern "C" void (*__CTOR_LIST__[])();

namespace {

// The static destructors, in the order that their objects were made.
void (*g_destructors[8])();
int g_destructorCount = 0;

} // namespace

// The compiler registers here the destructor of each static object that it has made.
extern "C" int atexit(void (*destructor)()) {
    if (g_destructorCount == sizeof g_destructors / sizeof g_destructors[0]) {
        return -1;
    }
    g_destructors[g_destructorCount++] = destructor;
    return 0;
}

extern "C" void WinMainCRTStartup() {
    // Run last to first, as the compiler expects of this table.
    int count = 0;
    while (__CTOR_LIST__[count + 1] != nullptr) {
        ++count;
    }
    for (; count > 0; --count) {
        __CTOR_LIST__[count]();
    }
    char noArguments[] = "";
    const int status = WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWDEFAULT);
    while (g_destructorCount > 0) {
        g_destructors[--g_destructorCount]();
    }
    ExitProcess(static_cast<UINT>(status));
}
