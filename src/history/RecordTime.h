// The moment at which a record was made, to the minute, as the local clock showed it; window-free.
#pragma once

#include <cstdint>

// Minutes counted on the local clock from 1970-01-01 00:00, and that clock's lead over UTC at
// the time. The local minutes give the calendar day directly (minutes / 1440, rounded down),
// whatever summer time did meanwhile.
struct RecordTime {
    int32_t localMinutes;
    int16_t offsetMinutes;
};

// The localMinutes of a record that has no time: every record stored before times were kept.
constexpr int32_t kNoRecordTime = INT32_MIN;
constexpr RecordTime kNoTime = {kNoRecordTime, 0};

inline bool HasTime(const RecordTime& time) { return time.localMinutes != kNoRecordTime; }

// The calendar day of a time that has one: days from 1970-01-01 on the local clock.
inline int32_t LocalDay(const RecordTime& time) {
    const int32_t minutes = time.localMinutes;
    return minutes >= 0 ? minutes / 1440 : -((-(minutes + 1)) / 1440) - 1;
}
