// How long the last press can be taken back, what the undo item reads, and the counter that
// an undo gives back.
#include "timer/UndoRules.h"

#include "timer/CounterClock.h"

namespace {

uint64_t Since(uint64_t pressMs, uint64_t nowMs) { return nowMs > pressMs ? nowMs - pressMs : 0; }

} // namespace

bool UndoStillOffered(uint64_t pressMs, uint64_t nowMs) { return Since(pressMs, nowMs) < kUndoMs; }

const char* UndoItemText(bool offered, EntryKind kind) {
    if (!offered) {
        return "&Undo";
    }
    switch (kind) {
    case EntryKind::Smoke:
        return "&Undo Smoke!";
    case EntryKind::Cheat:
        return "&Undo Cheat";
    case EntryKind::Bulk:
        return "&Undo Bulk Smoke";
    }
    return "&Undo";
}

UndoneCounter CounterAfterUndo(uint32_t counterBefore, uint64_t pressMs, uint64_t nowMs, int32_t intervalCeiling) {
    const MinutesAndRest since = SplitIntoMinutes(Since(pressMs, nowMs));
    const uint64_t counter = counterBefore + since.minutes;
    const uint64_t ceiling = static_cast<uint64_t>(intervalCeiling > 0 ? intervalCeiling : 0);
    return {static_cast<uint32_t>(counter < ceiling ? counter : ceiling), since.restMs};
}
