// Undo: the last press of the run can be taken back for a while after it.
#include "timer/Undo.h"

#include <cstring>

#include "common/FormatText.h"
#include "common/Product.h"
#include "history/DataPaths.h"
#include "history/HistoryFile.h"
#include "history/HistoryList.h"
#include "history/HistoryState.h"
#include "res/resource.h"
#include "shell/ShellState.h"
#include "shell/Tray.h"
#include "shell/WideText.h"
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
        undo.expired = true;
    }
    return undo.offered;
}

void ShowUndoState(HWND window) { ShowUndoItem(GetMenu(window)); }

void Tell(HWND window, const char* text) { ShowMessage(window, text, MB_ICONWARNING | MB_OK); }

void TellRefused(HWND window, TakeBackResult result) {
    const DataPath path = DataFilePath();
    const char* why = result == TakeBackResult::Changed ? "was changed since the entry was saved"
                      : result == TakeBackResult::Gone  ? "could not be found"
                                                        : "could not be changed";
    char text[sizeof(Utf8Path) + 160];
    FormatText(text, sizeof text, "ERROR - could not undo: history data file '%s' %s.\n\nNothing was undone.",
               Utf8Of(path.text).text, why);
    Tell(window, text);
}

PressUndo::Controls ReadControls(HWND window) {
    PressUndo::Controls controls;
    ReadInterval(window, controls.interval);
    controls.smokeOn = ControlEnabled(window, IDC_SMOKE);
    controls.cheatOn = ControlEnabled(window, IDC_CHEAT);
    controls.intervalOn = ControlEnabled(window, IDC_INTERVAL);
    return controls;
}

bool SameButtons(const PressUndo::Controls& a, const PressUndo::Controls& b) {
    return a.smokeOn == b.smokeOn && a.cheatOn == b.cheatOn && a.intervalOn == b.intervalOn;
}

// Puts back what the press changed, the interval box's text and the state of the three
// controls each only while it is still as the press left it: an interval typed or a Reset
// Controls since the press stays. The three controls go back together, so that they are always
// in one of their states.
void RestoreControls(HWND window, const PressUndo& undo) {
    const PressUndo::Controls now = ReadControls(window);
    const PressUndo::Controls& before = undo.before;
    const PressUndo::Controls& after = undo.after;
    if (std::strcmp(before.interval, after.interval) != 0 && std::strcmp(now.interval, after.interval) == 0) {
        WriteIntervalText(window, before.interval);
    }
    if (!SameButtons(before, after) && SameButtons(now, after)) {
        EnableControl(window, IDC_SMOKE, before.smokeOn);
        EnableControl(window, IDC_CHEAT, before.cheatOn);
        EnableControl(window, IDC_INTERVAL, before.intervalOn);
    }
}

} // namespace

void BeginPress(HWND window, EntryKind kind) {
    PressUndo& undo = g_timer.undo;
    undo.offered = false;
    undo.expired = false;
    undo.pressing = true;
    undo.kind = kind;
    undo.firstRecord = g_history.history.Count();
    undo.insertedBefore = g_history.insertedRecords;
    undo.pressMs = UptimeMilliseconds();
    undo.counterBefore = g_timer.minutesElapsed;
    undo.before = ReadControls(window);
    undo.balloonOwedBefore = g_shell.balloonOwed;
    undo.waitEndedSince = false;
    ShowUndoState(window);
}

void EndPress(HWND window) {
    PressUndo& undo = g_timer.undo;
    if (!undo.pressing) {
        return;
    }
    undo.pressing = false;
    undo.offered = true;
    undo.after = ReadControls(window);
    ShowUndoState(window);
}

void ForgetPress(HWND window) {
    g_timer.undo.offered = false;
    g_timer.undo.expired = false;
    g_timer.undo.pressing = false;
    ShowUndoState(window);
}

void NoteWaitEnded() { g_timer.undo.waitEndedSince = true; }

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
        if (undo.expired) {
            // Chosen from a menu that opened while the press could still be taken back.
            Tell(window, "Could not undo: the last entry is more than ten minutes old, and can no longer be taken "
                         "back.\n\nNothing was undone.");
        }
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
    const UndoneCounter undone = CounterAfterUndo(undo.counterBefore, undo.pressMs, now, g_history.intervalCeiling);
    SetCounter(window, now, undone.counter, undone.intoMinuteMs);
    RestoreControls(window, undo);
    // Minutes that passed since the press may have ended the wait, as a tick would have found.
    const bool waitEnds = ApplyDueTest(window);
    const bool over = ControlEnabled(window, IDC_SMOKE);

    // The balloon is as it would be had the press never happened, and none is shown twice: a
    // wait that is not over owes none; one over before the press gets back the balloon that
    // the press dropped; one that ended since gets its balloon now, unless a wait that ended
    // after the press already brought one.
    const bool dropped = over && undo.before.smokeOn && undo.balloonOwedBefore;
    const bool endsNow = over && waitEnds && !undo.waitEndedSince;
    if (!over || (undo.before.smokeOn && !undo.balloonOwedBefore)) {
        ForgetTrayBalloon();
    }
    RefreshTray(window);
    if (dropped || endsNow) {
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
    const char* name = UndoItemText(offered, g_timer.undo.kind);
    const UINT state = offered ? MF_ENABLED : MF_GRAYED;
    // The menu bar's item also shows its shortcut key, after a tab: that stays.
    char text[64] = {};
    GetMenuStringA(menu, ID_UNDO, text, sizeof text, MF_BYCOMMAND);
    const char* shortcut = std::strchr(text, '\t');
    char item[96];
    FormatText(item, sizeof item, "%s%s", name, shortcut ? shortcut : "");
    ModifyMenuA(menu, ID_UNDO, MF_BYCOMMAND | MF_STRING | state, ID_UNDO, item);
}
