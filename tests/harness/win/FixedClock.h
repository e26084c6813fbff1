// The clock that every in-process test exe links in place of the local one: each record made
// gets the time that the test set, so the bytes that a save writes are known in advance.
#pragma once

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

} // namespace qt
