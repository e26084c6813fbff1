// The scale at which windows are drawn: the DPI of each monitor, the icon sizes that go with
// it, and each monitor's work area.
#pragma once

#include <windows.h>

// Sent to a window when the DPI of its monitor changes or it moves to a monitor of another
// DPI: the new DPI in the low word of wParam, the suggested window rectangle in lParam.
constexpr UINT kDpiChangedMessage = 0x02E0;

// The DPI of the monitor that `window` is on (96 at 100 %). Windows before 10 know one DPI
// for the whole screen, which stands in.
int WindowDpi(HWND window);

// The size, in pixels, at which the shell shows small icons at `dpi`: the notification area's
// (16 at 96, 24 at 144, 32 at 192).
int SmallIconSize(int dpi);

// A length of `at96` pixels at 96 DPI, at `dpi`.
inline int ScaleForDpi(int at96, int dpi) { return MulDiv(at96, dpi, 96); }

// The work area (the monitor without the task bar) of the monitor that holds most of
// `window`, or of the nearest one.
RECT MonitorWorkArea(HWND window);

// Asks for the per-monitor scaling of dialogs that Windows 10 gives to dialogs: their font
// and non-client area follow a DPI change, but their size and the controls' places are left
// to the window, which lays them out itself. Does nothing where Windows lacks it.
void KeepDialogLayoutOnDpiChange(HWND dialog);
