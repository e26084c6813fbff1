// Undo: the last press of the run (Smoke!, Cheat or a Bulk Smoke batch) can be taken back for a
// while after it, from the Quellar menu and from the icon's menu.
#pragma once

#include <windows.h>

#include "common/EntryKind.h"

// Before a press changes anything: remembers the counter, the interval box and the controls.
// The press before can no longer be taken back.
void BeginPress(HWND window, EntryKind kind);
// Once the press is complete (its records added, and saved or left waiting): from now on it
// can be taken back.
void EndPress(HWND window);
// Nothing is left to take back (the history was cleared).
void ForgetPress(HWND window);

// The undo command: the press's records leave the history and the data file (or the records
// waiting for it), and the counter, the interval box, the buttons, the icon and the balloon
// become what they would be had the press never happened; what the user changed since (a
// typed interval, Reset Controls) stays. When the file cannot be cut back, or the time to take
// the press back ran out while a menu still offered it, nothing changes and the user is told why.
void UndoLastPress(HWND window);

// A wait ended after the press, and its balloon was raised: an undo brings no second one.
void NoteWaitEnded();

// At every minute: once the time for the undo has passed, its item reads "Undo", greyed.
void FollowUndoTime(HWND window);
// Brings a menu's undo item (if it has one) up to date as the menu opens.
void ShowUndoItem(HMENU menu);
