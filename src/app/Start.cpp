// The process's first code, in place of the run-time library's start-up: Quellar's programs
// need nothing of what that prepares (arguments split into argv, thread-local variables, a
// handler of floating-point faults, data imported from DLLs patched in at run time, which the
// link refuses). It runs the static constructors, calls WinMain as Windows would, runs the
// static destructors, and ends the process with WinMain's status. The C library (msvcrt.dll) sets itself up when it is loaded.
// The floating-point unit stays as Windows starts every thread: 53-bit rounding, as the native
// builds compute.
#include <windows.h>

// The link lays the static constructors out as a table: -1, the constructors, then a null.
extern "C" void (*__CTOR_LIST__[])();

namespace {

// The static destructors, in the order that their objects were made.
void (*g_destructors[8])();
int g_destructorCount = 0;

// The command line after the program's name, as WinMain receives it.
char* ArgumentsOf(char* line) {
    const bool quoted = *line == '"';
    line += quoted;
    while (*line != '\0' && *line != (quoted ? '"' : ' ') && (quoted || *line != '\t')) {
        ++line;
    }
    line += quoted && *line == '"';
    while (*line == ' ' || *line == '\t') {
        ++line;
    }
    return line;
}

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
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    const int show = startup.dwFlags & STARTF_USESHOWWINDOW ? startup.wShowWindow : SW_SHOWDEFAULT;
    const int status = WinMain(GetModuleHandleA(nullptr), nullptr, ArgumentsOf(GetCommandLineA()), show);
    while (g_destructorCount > 0) {
        g_destructors[--g_destructorCount]();
    }
    ExitProcess(static_cast<UINT>(status));
}
