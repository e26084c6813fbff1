// The main window: the minute counter, the interval box, Smoke!, Cheat and the history list.
#include "timer/MainWindow.h"

#include <cstdio>
#include <cstring>

#include "history/HistoryFile.h"
#include "history/HistoryList.h"
#include "history/HistoryState.h"
#include "res/resource.h"
#include "shell/Dpi.h"
#include "shell/Dress.h"
#include "shell/LocalClock.h"
#include "shell/Settings.h"
#include "shell/SingleInstance.h"
#include "shell/ShellState.h"
#include "shell/Tray.h"
#include "shell/WideText.h"
#include "stats/StatisticsWindow.h"
#include "timer/Commands.h"
#include "timer/IntervalRules.h"
#include "timer/MainControls.h"
#include "timer/MinuteTimer.h"
#include "timer/TimerState.h"
#include "timer/TrayText.h"
#include "timer/Undo.h"
#include "timer/UptimeClock.h"

namespace {

// Starts the minute timer; a program that cannot count minutes has no purpose, so a refusal
// ends it through the normal shut-down.
void StartTimerOrQuit(HWND window, UINT periodMs = kMinuteMs) {
    if (periodMs == kMinuteMs) {
        PlainPeriodRestarted(&g_timer.counterClock);
    }
    if (!StartMinuteTimer(window, periodMs)) {
        ShowMessage(window, "FAILED: SetTimer(...)!\n\nExiting.", MB_ICONWARNING | MB_OK);
        PostQuitMessage(0);
    }
}

// A wait that the newest record began and that has not ended goes on across a restart: the
// counter shows the minutes that really passed since that record, and the buttons are as its
// press left them. Otherwise the start is as it always was (the counter keeps what it counted
// while a message of the load was open).
void StartFromNewestRecord(HWND window) {
    const StartFrom start =
        StartFromHistory(g_history.startingIntervalSet, g_history.defaultInterval, g_history.newestInFile,
                         g_history.newestRecord.time, g_history.newestRecord.kind, CurrentRecordTime(),
                         g_history.intervalCeiling);
    if (start.buttons == StartButtons::Start && start.counter == 0) {
        return;
    }
    if (start.buttons == StartButtons::AfterSmoke) {
        EnableControl(window, IDC_CHEAT, true);
    }
    if (start.buttons != StartButtons::Start) {
        EnableControl(window, IDC_INTERVAL, false);
    }
    SetCounter(window, UptimeMilliseconds(), start.counter, 0);
}

void OnInitDialog(HWND window) {
    DressDialog(window, "Main", false);
    EnableControl(window, IDC_SMOKE, false);
    EnableControl(window, IDC_CHEAT, false);
    WriteInterval(window, g_history.defaultInterval);
    SetUpHistoryList(window);
    g_history.changed = RefreshStatisticsWindow; // the open Statistics window follows the history
    StartTimerOrQuit(window);
    SetCounter(window, UptimeMilliseconds(), 0, 0);
    ShowWindow(window, SW_HIDE);
    g_shell.balloonsOn = ReadBalloonSetting();
    LoadHistory(window);
    StartFromNewestRecord(window);
    RefreshTray(window);
}

// A tick, or a catch-up after a resume: the counter follows the clock, so minutes spent asleep
// or behind a late timer message count at once, and the timer is moved to fall on the clock's
// minutes. A catch-up that finds no minute to add changes nothing else.
void OnTick(HWND window, bool tick) {
    FollowStatisticsDay();
    const ClockStep step = FollowClock(&g_timer.counterClock, UptimeMilliseconds(), g_timer.minutesElapsed, tick,
                                       g_history.intervalCeiling);
    if (step.timerDelayMs != 0) {
        StartTimerOrQuit(window, step.timerDelayMs);
    }
    if (!tick && step.counter == g_timer.minutesElapsed) {
        return;
    }
    g_timer.minutesElapsed = step.counter;
    FollowUndoTime(window);
    UpdateStatusLine(window);
    const bool waitEnds = ApplyDueTest(window);
    RefreshTray(window);
    if (waitEnds) {
        NoteWaitEnded();
        ShowTrayBalloon(kSmokeAllowedBalloon); // after the icon shows the new state
    }
}

// Smoke! and Cheat share their steps; only the new interval and the buttons differ.
void OnPress(HWND window, EntryKind kind) {
    BeginPress(window, kind);
    StopMinuteTimer(window);
    AddHistoryEntry(window, kind, static_cast<int32_t>(g_timer.minutesElapsed), false, CurrentRecordTime());

    char text[kNumberBufferSize];
    const int32_t interval = ReadInterval(window, text);
    const bool smoke = kind == EntryKind::Smoke;
    const uint32_t counter = g_timer.minutesElapsed;
    const int32_t ceiling = g_history.intervalCeiling;
    WriteInterval(window,
                  smoke ? IntervalAfterSmoke(interval, counter, ceiling) : IntervalAfterCheat(interval, counter, ceiling));
    // The button pressed and the interval box go off, and after Smoke! Cheat is offered (Smoke!
    // is always disabled while Cheat is enabled, so a Cheat leaves it alone). Controls are
    // disabled before Cheat is enabled: the focus of a disabled control moves on to the next
    // enabled one, never to the button that the same press enables (a second Space would record
    // a Cheat).
    EnableControl(window, smoke ? IDC_SMOKE : IDC_CHEAT, false);
    EnableControl(window, IDC_INTERVAL, false);
    if (smoke) {
        EnableControl(window, IDC_CHEAT, true);
    }

    RestartCounter(window);
    RefreshTray(window);
    SendMessageA(MainControl(window, IDC_INTERVAL), EM_SETSEL, 0, 0);
    StartTimerOrQuit(window);
    SavePendingHistory(window); // the new row reaches the file at once
    EndPress(window);
}

// The icon's Smoke! and Cheat do what the buttons do, and only while the buttons could be
// pressed: a menu opened before a tick changed the state may still offer one.
void OnMenuPress(HWND window, int button, EntryKind kind) {
    if (ControlEnabled(window, button)) {
        OnPress(window, kind);
    }
}

// A menu item enabled or greyed as its button is.
void FollowButton(HWND window, HMENU menu, UINT item, int button) {
    EnableMenuItem(menu, item, MF_BYCOMMAND | (ControlEnabled(window, button) ? MF_ENABLED : MF_GRAYED));
}

// A menu about to open: the icon's Smoke! and Cheat enabled and greyed as the two buttons are,
// and the undo item named after the press it takes back.
void PrepareMenu(HWND window, HMENU menu) {
    FollowButton(window, menu, ID_TRAY_SMOKE, IDC_SMOKE);
    FollowButton(window, menu, ID_TRAY_CHEAT, IDC_CHEAT);
    ShowUndoItem(menu);
    ShowUndoItem(GetMenu(window)); // the time may have run out since the last minute

}

// Closing the main window, by its close box or Escape, only hides it: the program lives on in
// the notification area. The Statistics window belongs with the main window.
void HideMainWindow(HWND window) {
    ShowWindow(window, SW_HIDE);
    CloseStatisticsWindow();
}

// An active main window keeps the focus on one of its controls, where Tab, Space and the
// arrows work: the system gives none to a window that was never active before, nor back to one
// whose dialog closed under a window manager that took the focus meanwhile.
void KeepFocusOnAControl(HWND window) {
    HWND focus = GetFocus();
    if (GetActiveWindow() == window && !(focus && IsChild(window, focus))) {
        FocusNextControl(window, nullptr);
    }
}

void OnCommand(HWND window, WORD id, WORD code) {
    switch (id) {
    case IDCANCEL:
        HideMainWindow(window); // Escape
        break;
    case IDC_INTERVAL:
        if (code == EN_CHANGE && !WritingInterval()) {
            RefreshTray(window); // the tip shows the interval as typed
        }
        if (code == EN_CHANGE) {
            RefreshStatisticsFigures(); // the forecast starts from the interval
        }
        break;
    case IDC_SMOKE:
        OnPress(window, EntryKind::Smoke);
        break;
    case IDC_CHEAT:
        OnPress(window, EntryKind::Cheat);
        break;
    case ID_TRAY_SMOKE:
        OnMenuPress(window, IDC_SMOKE, EntryKind::Smoke);
        break;
    case ID_TRAY_CHEAT:
        OnMenuPress(window, IDC_CHEAT, EntryKind::Cheat);
        break;
    default:
        HandleMenuCommand(window, id);
        break;
    }
}

// The end of the session: the history saved, the timer stopped, the quit posted.
void EndWithSession(HWND window) {
    SaveHistory(window);
    StopMinuteTimer(window);
    PostQuitMessage(0);
}

} // namespace

// Returns FALSE for every message, handled or not, so the dialog manager never sets a
// default focus and every message also reaches the default handling; only the history list's
// search for a row gets its answer through the dialog's result.
INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog(window);
        break;
    case WM_TIMER:
        OnTick(window, true);
        break;
    case WM_POWERBROADCAST:
        if (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND || wParam == PBT_APMRESUMECRITICAL) {
            OnTick(window, false); // back from sleep: count the minutes it lasted now, not at the next tick
        }
        break;
    case WM_COMMAND:
        OnCommand(window, LOWORD(wParam), HIWORD(wParam));
        break;
    case WM_INITMENUPOPUP:
        PrepareMenu(window, reinterpret_cast<HMENU>(wParam));
        break;
    case WM_CLOSE:
        HideMainWindow(window);
        break;
    case WM_ACTIVATE:
        // The dialog manager gives back the focus after this procedure: look once it has.
        if (LOWORD(wParam) != WA_INACTIVE) {
            PostMessageA(window, WM_KEEPFOCUS, 0, 0);
        }
        break;
    case WM_KEEPFOCUS:
        KeepFocusOnAControl(window);
        break;

    case WM_TRAYNOTIFY:
        HandleTrayNotify(window, wParam, lParam);
        break;
    case WM_NOTIFY: {
        // Any process can send this message; one without its header is ignored.
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        LRESULT row = -1;
        if (header == nullptr || ShowHistoryCell(header)) {
            break;
        }
        if (FindHistoryRow(header, &row)) {
            // The one answer that the list reads back: unanswered, it would take row 0.
            SetWindowLongPtrA(window, DWLP_MSGRESULT, row);
            return TRUE;
        }
        break;
    }
    case WM_CONTEXTMENU:
        HandleListContextMenu(window, reinterpret_cast<HWND>(wParam), lParam);
        break;
    case kDpiChangedMessage:
        // The template scales the window and its controls; the list's columns, the caption's
        // icon and the notification icon's image follow here.
        FollowHistoryListDpi(window, LOWORD(wParam));
        FollowCaptionIconDpi(window, LOWORD(wParam));
        FollowTrayDpi();
        break;
    case WM_DISPLAYCHANGE:
        FollowTrayDpi();
        break;
    case WM_SYSCOLORCHANGE: {
        // A common control keeps the system's colours of its own: the history list learns of a
        // new scheme (high contrast, say) only from its parent, and some list views keep the
        // background that they started with even then, so the list is given the new colours.
        HWND list = GetDlgItem(window, IDC_HISTORY);
        SendMessageA(list, WM_SYSCOLORCHANGE, wParam, lParam);
        const LPARAM background = GetSysColor(COLOR_WINDOW);
        SendMessageA(list, LVM_SETBKCOLOR, 0, background);
        SendMessageA(list, LVM_SETTEXTBKCOLOR, 0, background);
        SendMessageA(list, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_WINDOWTEXT)));
        InvalidateRect(list, nullptr, TRUE);
        break;
    }
    case WM_QUERYENDSESSION:
        // Windows is ending the session, or (with ENDSESSION_CLOSEAPP) setup or the Restart
        // Manager asks the program to end so that its files can be replaced: keep the
        // history, and go without objecting.
        EndWithSession(window);
        break;
    case WM_ENDSESSION:
        // A forced log-off sends only this, with no query before it. A second save after the
        // query's writes nothing twice.
        if (wParam != FALSE) {
            EndWithSession(window);
        }
        break;
    case WM_QUIT:
        SaveHistory(window);
        StopMinuteTimer(window);
        break;
    default:
        // The shell restarted and lost the icon. Sent or posted, this copy is the window's
        // own, whatever loop dispatched it (a message box, dialog or menu may be open).
        if (message == TaskbarCreatedMessage()) {
            AddTrayIcon(false);
        } else if (message == ShowRunningCopyMessage()) {
            ShowMainWindow(window); // Quellar was started again
        }
        break;
    }
    return FALSE;
}
