// The DPI at which the shell draws the notification area. The file defines nothing else that
// other files use, so a test exe that links its own ShellDpi never pulls it in.
#include "shell/ShellDpi.h"

#include <windows.h>

#include "common/PathText.h"
#include "shell/Dpi.h"

namespace {

// A library of Windows by its full path in the system folder, so that a file of the same name
// beside the program is never loaded in its place.
HMODULE LoadSystemLibrary(const char* name) {
    PathText path;
    const UINT length = GetSystemDirectoryW(path.text, kLongestPath + 1);
    if (length == 0 || length > kLongestPath) {
        return nullptr;
    }
    path.fits = true;
    AppendToPath(&path, "\\");
    AppendToPath(&path, name);
    return path.fits ? LoadLibraryW(path.text) : nullptr;
}

using DpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

// Windows 8.1 and later keep a DPI per monitor (shcore's GetDpiForMonitor); null before it.
DpiForMonitor FindDpiForMonitor() {
    HMODULE shcore = LoadSystemLibrary("shcore.dll");
    return shcore ? reinterpret_cast<DpiForMonitor>(reinterpret_cast<void (*)()>(GetProcAddress(shcore, "GetDpiForMonitor")))
                  : nullptr;
}

} // namespace

int ShellDpi() {
    // Without a DPI per monitor, the screen's one DPI is the shell's too.
    static const DpiForMonitor dpiForMonitor = FindDpiForMonitor();
    if (dpiForMonitor) {
        const POINT origin = {0, 0};
        UINT x = 0;
        UINT y = 0;
        if (SUCCEEDED(dpiForMonitor(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), 0, &x, &y)) && y > 0) {
            return static_cast<int>(y);
        }
    }
    return WindowDpi(nullptr);
}
