// The clocks that every in-process test exe links in place of the local ones: each record made
// gets the time that the test set, so the bytes that a save writes are known in advance, and
// the clock that the minute counter follows moves only when the test moves it.
#pragma once

#include <cstdint>
#include <string>

#include "common/RecordTime.h"

namespace qt {

// 2026-12-23T15:04+01:00: the time that every new record gets unless a test sets another.
extern const RecordTime kFixedTime;
extern const char kFixedTimeText[];

// While alive, the clock reads `time` and then moves on by `stepMinutes` at every reading, so
// that records made by separate readings differ; the fixed time comes back at the end.
class ClockAt {
public:
    explicit ClockAt(RecordTime time, int stepMinutes = 0);
    ~ClockAt();
    ClockAt(const ClockAt&) = delete;
    ClockAt& operator=(const ClockAt&) = delete;
};

// A record as a save writes it, with the fixed time: Saved("3", 'S') is
// "3 2026-12-23T15:04+01:00\r\nS\r\n".
std::string Saved(const std::string& minutes, char kind);

// The milliseconds that UptimeMilliseconds reads. Tick moves it on by a minute before each
// timer message, as the real timer's minute would; a test may move it as it likes.
extern uint64_t g_uptimeMs;

} // namespace qt
