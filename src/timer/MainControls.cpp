// The main window's controls as the interval rules and the commands see them: the interval
// box, the three controls' states, the status line, and the notification icon that follows them.
#include "timer/MainControls.h"

#include <cstring>

#include "common/FormatText.h"
#include "common/NumberText.h"
#include "history/HistoryState.h"
#include "res/resource.h"
#include "shell/ShellState.h"
#include "shell/Tray.h"
#include "timer/IntervalRules.h"
#include "timer/TimerState.h"
#include "timer/TrayText.h"
#include "timer/UptimeClock.h"

HWND MainControl(HWND window, int control) {
    MainControlHandles& known = g_timer.controls;
    if (known.window != window) {
        known = {window, GetDlgItem(window, IDC_INTERVAL), GetDlgItem(window, IDC_SMOKE), GetDlgItem(window, IDC_CHEAT),
                 GetDlgItem(window, IDC_STATUS)};
    }
    switch (control) {
    case IDC_INTERVAL:
        return known.interval;
    case IDC_SMOKE:
        return known.smoke;
    case IDC_CHEAT:
        return known.cheat;
    case IDC_STATUS:
        return known.status;
    default:
        return GetDlgItem(window, control);
    }
}

void EnableControl(HWND window, int control, bool enabled) {
    HWND handle = MainControl(window, control);
    // A disabled control keeps the focus that it had, and then nothing takes Tab: the focus
    // moves on first, to the next control that is enabled, as the dialog manager moves it.
    if (!enabled && handle && GetFocus() == handle) {
        FocusNextControl(window, handle);
    }
    EnableWindow(handle, enabled ? TRUE : FALSE);
}

void FocusNextControl(HWND window, HWND from) {
    HWND next = GetNextDlgTabItem(window, from, FALSE);
    if (next && next != from) {
        SendMessageA(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
    }
}

bool ControlEnabled(HWND window, int control) {
    return IsWindowEnabled(MainControl(window, control)) != FALSE;
}

int32_t ReadInterval(HWND window, char (&text)[kNumberBufferSize]) {
    text[0] = '\0';
    GetWindowTextA(MainControl(window, IDC_INTERVAL), text, kNumberBufferSize);
    return ReadNumberText(text);
}

namespace {

bool g_writingInterval = false;

} // namespace

void WriteIntervalText(HWND window, const char* text) {
    g_writingInterval = true;
    SetWindowTextA(MainControl(window, IDC_INTERVAL), text);
    g_writingInterval = false;
}

void WriteInterval(HWND window, int32_t interval) {
    char text[kNumberBufferSize];
    FormatText(text, sizeof text, "%ld", static_cast<long>(interval));
    WriteIntervalText(window, text);
}

bool WritingInterval() {
    return g_writingInterval;
}

void UpdateStatusLine(HWND window) {
    char text[kPathBufferSize];
    FormatStatusLine(g_timer.minutesElapsed, g_history.intervalCeiling, text, sizeof text);
    SetWindowTextA(MainControl(window, IDC_STATUS), text);
}

void SetCounter(HWND window, uint64_t nowMs, uint32_t counter, uint32_t intoMinuteMs) {
    g_timer.minutesElapsed = counter;
    StartCountingFrom(&g_timer.counterClock, nowMs, counter, intoMinuteMs);
    UpdateStatusLine(window);
}

void RestartCounter(HWND window) {
    ForgetTrayBalloon(); // a new wait begins
    SetCounter(window, UptimeMilliseconds(), 0, 0);
}

void RefreshTray(HWND window) {
    char text[kNumberBufferSize];
    const int32_t interval = ReadInterval(window, text);
    const bool smokeAllowed = ControlEnabled(window, IDC_SMOKE);
    char tip[sizeof g_shell.trayTip];
    FormatTrayTip(smokeAllowed, g_timer.minutesElapsed, interval, tip, sizeof tip);
    ShowTrayState(smokeAllowed, tip);
}

void ResetControls(HWND window) {
    EnableControl(window, IDC_SMOKE, true);
    EnableControl(window, IDC_CHEAT, false);
    EnableControl(window, IDC_INTERVAL, true);
}

// The due test and the box following the counter, as every tick applies them. True when this
// tick ends the wait: Smoke! was disabled and is enabled now. Later minutes of the same
// interval find it enabled already.
bool ApplyDueTest(HWND window) {
    char text[kNumberBufferSize];
    const int32_t interval = ReadInterval(window, text);
    if (!IntervalHasPassed(interval, g_timer.minutesElapsed)) {
        return false;
    }
    const bool waitEnds = !ControlEnabled(window, IDC_SMOKE);
    ResetControls(window);

    // The box follows the counter; keep a caret that sat after the last digit after it.
    char counter[kNumberBufferSize];
    FormatText(counter, sizeof counter, "%ld", static_cast<long>(g_timer.minutesElapsed));
    HWND box = MainControl(window, IDC_INTERVAL);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    uint32_t selStart = start;
    uint32_t selEnd = end;
    ShiftSelection(std::strlen(text), std::strlen(counter), &selStart, &selEnd);
    WriteIntervalText(window, counter);
    SendMessageA(box, EM_SETSEL, selStart, selEnd);
    return waitEnds;
}
