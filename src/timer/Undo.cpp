// Undo: the last press of the run can be taken back for a while after it.
#include "timer/Undo.h"

#include <cstdio>
#include <cstring>

#include "common/Product.h"
#include "history/DataPaths.h"
#include "history/HistoryFile.h"
#include "history/HistoryList.h"
#include "history/HistoryState.h"
#include "res/resource.h"
#include "shell/Tray.h"
#include "timer/CounterClock.h"
#include "timer/MainControls.h"
#include "timer/TimerState.h"
#include "timer/TrayText.h"
#include "timer/UndoRules.h"
#include "timer/UptimeClock.h"

namespace {

// Whether the last press can still be taken back; its time runs out once and for all.
bool Offered() {
    PressUndo& undo = g_timer.undo;
    if (undo.offered && !UndoStillOffered(undo.pressMs, UptimeMilliseconds())) {
        undo.offered = false;
    }
    return undo.offered;
}

void ShowUndoState(HWND window) { ShowUndoItem(GetMenu(window)); }

void TellRefused(HWND window, TakeBackResult result) {
    const DataPath path = DataFilePath();
    char text[kPathBufferSize + 160];
    std::snprintf(text, sizeof text,
                  result == TakeBackResult::Changed
                      ? "ERROR - could not undo: history data file '%s' was changed since the entry was saved.\n\nNothing was undone."
                      : "ERROR - could not undo: history data file '%s' could not be changed.\n\nNothing was undone.",
                  path.text);
    MessageBoxA(window, text, kProductTitle, MB_ICONWARNING | MB_OK);
}

} // namespace

void BeginPress(HWND window, EntryKind kind) {
    PressUndo& undo = g_timer.undo;
    undo.offered = false;
    undo.pressing = true;
    undo.kind = kind;
    undo.firstRecord = g_history.history.Count();
    undo.insertedBefore = g_history.insertedRecords;
    undo.pressMs = UptimeMilliseconds();
    undo.counterBefore = g_timer.minutesElapsed;
    ReadInterval(window, undo.intervalBefore);
    undo.smokeOn = IsWindowEnabled(MainControl(window, IDC_SMOKE)) != FALSE;
    undo.cheatOn = IsWindowEnabled(MainControl(window, IDC_CHEAT)) != FALSE;
    undo.intervalOn = IsWindowEnabled(MainControl(window, IDC_INTERVAL)) != FALSE;
    ShowUndoState(window);
}

void EndPress(HWND window) {
    PressUndo& undo = g_timer.undo;
    if (!undo.pressing) {
        return;
    }
    undo.pressing = false;
    undo.offered = true;
    ShowUndoState(window);
}

void ForgetPress(HWND window) {
    g_timer.undo.offered = false;
    g_timer.undo.pressing = false;
    ShowUndoState(window);
}

void UndoLastPress(HWND window) {
    PressUndo& undo = g_timer.undo;
    // A record that the press's append completed in the file joined the history before the
    // press's own records, which moved on by one.
    undo.firstRecord += g_history.insertedRecords - undo.insertedBefore;
    undo.insertedBefore = g_history.insertedRecords;
    if (!Offered() || undo.firstRecord > g_history.history.Count()) {
        // Nothing to take back now; a press still under way (its save asking) stays to come.
        undo.offered = false;
        ShowUndoState(window);
        return;
    }
    // Records that reached the file leave it first; records still waiting for a save simply
    // never go.
    if (undo.firstRecord < g_history.savedRowCount) {
        const TakeBackResult result = TakeBackSavedRecords(undo.firstRecord);
        if (result != TakeBackResult::Done) {
            TellRefused(window, result);
            return;
        }
    }
    undo.offered = false;
    RemoveLastHistoryEntries(window, g_history.history.Count() - undo.firstRecord);

    // The counter counts on from before the press, as if it had never been set back to 0.
    const uint64_t now = UptimeMilliseconds();
    g_timer.minutesElapsed = CounterAfterUndo(undo.counterBefore, undo.pressMs, now, g_history.intervalCeiling);
    // The timer was restarted at the press, so its ticks fall on whole minutes after it.
    const uint32_t intoMinute = now > undo.pressMs ? static_cast<uint32_t>((now - undo.pressMs) % kMinuteMs) : 0;
    StartCountingFrom(&g_timer.counterClock, now, g_timer.minutesElapsed, intoMinute);
    UpdateStatusLine(window);
    WriteIntervalText(window, undo.intervalBefore);
    EnableControl(window, IDC_SMOKE, undo.smokeOn);
    EnableControl(window, IDC_CHEAT, undo.cheatOn);
    EnableControl(window, IDC_INTERVAL, undo.intervalOn);
    // Minutes that passed since the press may have ended the wait, as a tick would have found.
    const bool waitEnds = ApplyDueTest(window);
    RefreshTray(window);
    if (waitEnds) {
        ShowTrayBalloon(kSmokeAllowedBalloon);
    }
    ShowUndoState(window);
}

void FollowUndoTime(HWND window) {
    if (g_timer.undo.offered && !Offered()) {
        ShowUndoState(window);
    }
}

void ShowUndoItem(HMENU menu) {
    if (menu == nullptr || GetMenuState(menu, ID_UNDO, MF_BYCOMMAND) == static_cast<UINT>(-1)) {
        return;
    }
    const bool offered = Offered();
    // The menu bar's item also shows its shortcut key, after a tab: that stays.
    char text[64] = {};
    GetMenuStringA(menu, ID_UNDO, text, sizeof text, MF_BYCOMMAND);
    const char* shortcut = std::strchr(text, '\t');
    char item[96];
    std::snprintf(item, sizeof item, "%s%s", UndoItemText(offered, g_timer.undo.kind), shortcut ? shortcut : "");
    ModifyMenuA(menu, ID_UNDO, MF_BYCOMMAND | MF_STRING | (offered ? MF_ENABLED : MF_GRAYED), ID_UNDO, item);
}
