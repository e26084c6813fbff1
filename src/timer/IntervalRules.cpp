// The rules that move the counter and the interval, and the status-line text.
#include "timer/IntervalRules.h"

#include "common/FormatText.h"

namespace {

int32_t ClampToInt32(int64_t value) {
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

// One more than the interval, raised to the counter and cut at the ceiling. The raise compares
// unsigned, as the due test does: a negative value ranks above every counter and stays.
int32_t NextInterval(int32_t interval, uint32_t minutesElapsed, int32_t intervalCeiling) {
    if (interval >= intervalCeiling) {
        return intervalCeiling; // one more, and any counter it is raised to, is above the ceiling
    }
    const int32_t next = interval + 1; // at most the ceiling
    if (next >= 0 && static_cast<uint32_t>(next) < minutesElapsed) {
        // The ceiling is at least `next`, so it is not negative and compares unsigned too.
        return minutesElapsed < static_cast<uint32_t>(intervalCeiling) ? static_cast<int32_t>(minutesElapsed)
                                                                       : intervalCeiling;
    }
    return next;
}

} // namespace

uint32_t AdvanceCounter(uint32_t minutesElapsed, int32_t intervalCeiling) {
    uint32_t next = minutesElapsed + 1;
    if (next == 0 || next > static_cast<uint32_t>(intervalCeiling)) {
        next = static_cast<uint32_t>(intervalCeiling);
    }
    return next;
}

bool IntervalHasPassed(int32_t interval, uint32_t minutesElapsed) {
    return static_cast<uint32_t>(interval) < minutesElapsed;
}

int32_t IntervalAfterSmoke(int32_t interval, uint32_t minutesElapsed, int32_t intervalCeiling) {
    return NextInterval(interval, minutesElapsed, intervalCeiling);
}

int32_t IntervalAfterCheat(int32_t interval, uint32_t minutesElapsed, int32_t intervalCeiling) {
    int64_t next = 2 * static_cast<int64_t>(NextInterval(interval, minutesElapsed, intervalCeiling)) - minutesElapsed;
    if (next > intervalCeiling) {
        next = intervalCeiling;
    }
    return ClampToInt32(next);
}

void ShiftSelection(size_t oldLength, size_t newLength, uint32_t* start, uint32_t* end) {
    if (newLength > oldLength) {
        const uint32_t gained = static_cast<uint32_t>(newLength - oldLength);
        *start += gained;
        *end += gained;
    }
}

void FormatStatusLine(uint32_t minutesElapsed, int32_t intervalCeiling, char* buffer, size_t size) {
    if (static_cast<int32_t>(minutesElapsed) < intervalCeiling) {
        FormatText(buffer, size, "Minutes since last smoke... %ld", static_cast<long>(minutesElapsed));
    } else {
        FormatText(buffer, size, "WARNING: OVERFLOW! (PLEASE EXIT)");
    }
}

bool BulkCountAccepted(int32_t count) {
    return count >= 0 && count <= kLargestBulkCount;
}

int32_t BulkShare(uint32_t minutesElapsed, int32_t count) {
    if (count <= 0) {
        return 0;
    }
    return static_cast<int32_t>(minutesElapsed / static_cast<uint32_t>(count));
}
