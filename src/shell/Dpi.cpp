// The scale at which windows are drawn. The per-monitor functions arrived with Windows 8.1 and
// 10, after the oldest Windows that Quellar runs on, so they are looked up when first needed.
#include "shell/Dpi.h"

namespace {

template <typename Function>
Function User32Function(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("user32.dll"), name)));
}

// The one DPI of the screen, for Windows without a DPI per monitor.
int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) {
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : 96;
}

} // namespace

int WindowDpi(HWND window) {
    using DpiForWindow = UINT(WINAPI*)(HWND);
    static const DpiForWindow dpiForWindow = User32Function<DpiForWindow>("GetDpiForWindow");
    const UINT dpi = dpiForWindow && window ? dpiForWindow(window) : 0;
    return dpi > 0 ? static_cast<int>(dpi) : ScreenDpi();
}

int SmallIconSize(int dpi) {
    using MetricsForDpi = int(WINAPI*)(int, UINT);
    static const MetricsForDpi metricsForDpi = User32Function<MetricsForDpi>("GetSystemMetricsForDpi");
    if (metricsForDpi) {
        const int size = metricsForDpi(SM_CXSMICON, static_cast<UINT>(dpi));
        if (size > 0) {
            return size;
        }
    }
    // The metric of the screen's one DPI, scaled to the DPI asked for.
    return MulDiv(GetSystemMetrics(SM_CXSMICON), dpi, ScreenDpi());
}

RECT MonitorWorkArea(HWND window) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    RECT area = {};
    if (GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        area = monitor.rcWork;
    } else {
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    }
    return area;
}

void KeepDialogLayoutOnDpiChange(HWND dialog) {
    // DDC_DISABLE_RESIZE | DDC_DISABLE_CONTROL_RELAYOUT, of DIALOG_DPI_CHANGE_BEHAVIORS.
    constexpr int kKeepLayout = 0x0002 | 0x0004;
    using ChangeBehavior = BOOL(WINAPI*)(HWND, int, int);
    static const ChangeBehavior changeBehavior = User32Function<ChangeBehavior>("SetDialogDpiChangeBehavior");
    if (changeBehavior) {
        changeBehavior(dialog, kKeepLayout, kKeepLayout);
    }
}
