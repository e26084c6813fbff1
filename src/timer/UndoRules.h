// How long the last press can be taken back, what the undo item reads, and the counter that
// an undo gives back; window-free.
#pragma once

#include <cstdint>

#include "common/EntryKind.h"

// The last press of the run can be taken back for this long after it.
constexpr uint64_t kUndoMs = 10 * 60000;

// Whether a press made with the clock at `pressMs` can still be taken back at `nowMs`. A clock
// that reads earlier than the press counts as no time passed.
bool UndoStillOffered(uint64_t pressMs, uint64_t nowMs);

// The undo item's text: named after the press it takes back ("Undo Smoke!", "Undo Cheat",
// "Undo Bulk Smoke"), or "Undo" alone when there is nothing to take back; U is its access key.
const char* UndoItemText(bool offered, EntryKind kind);

// The counter after an undo: the counter before the press, plus the whole minutes that the
// clock counted since the press, at most the ceiling; and the clock's time into the counter's
// present minute (the timer was restarted at the press, so its ticks fall on whole minutes
// after it).
struct UndoneCounter {
    uint32_t counter;
    uint32_t intoMinuteMs;
};
UndoneCounter CounterAfterUndo(uint32_t counterBefore, uint64_t pressMs, uint64_t nowMs, int32_t intervalCeiling);
