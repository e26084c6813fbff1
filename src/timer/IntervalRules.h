// The rules that move the counter and the interval, and the status-line text; window-free.
#pragma once

#include <cstddef>
#include <cstdint>

// One minute tick: the counter rises by one and never passes the ceiling.
uint32_t AdvanceCounter(uint32_t minutesElapsed, int32_t intervalCeiling);

// The tick's due test. The comparison is unsigned, so a negative interval is never passed.
bool IntervalHasPassed(int32_t interval, uint32_t minutesElapsed);

// The interval after Smoke!: one more than the interval, at least the counter, at most the
// ceiling. Computed without wrap-around, so even the largest interval cannot turn negative.
int32_t IntervalAfterSmoke(int32_t interval, uint32_t minutesElapsed, int32_t intervalCeiling);

// The interval after Cheat: as after Smoke!, plus the minutes that were still to go.
int32_t IntervalAfterCheat(int32_t interval, uint32_t minutesElapsed, int32_t intervalCeiling);

// When the tick rewrites the interval box with a longer number, the selection moves right by
// the number of digits gained, so a caret after the last digit stays after it.
void ShiftSelection(size_t oldLength, size_t newLength, uint32_t* start, uint32_t* end);

// The status line for the counter, into a buffer of the given size.
void FormatStatusLine(uint32_t minutesElapsed, int32_t intervalCeiling, char* buffer, size_t size);

// Bulk Smoke takes at most this many cigarettes at once. A batch is kept as records and saved
// in one append, so its cost grows by about 0.3 microseconds per cigarette (the formatting of
// its lines) over the 20 to 30 ms that the dialog takes to close: the largest batch, from OK
// until it is saved, takes 25 to 50 ms under Wine after a history of 100,000 records, well
// under the tenth of a second beyond which a user notices the wait.
inline constexpr int32_t kLargestBulkCount = 10000;

// A count from 0 to kLargestBulkCount is accepted; 0 adds nothing but still resets the counter.
bool BulkCountAccepted(int32_t count);

// The minutes recorded for each cigarette of an accepted batch: the counter shared out
// evenly, the remainder dropped.
int32_t BulkShare(uint32_t minutesElapsed, int32_t count);
