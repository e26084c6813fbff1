// The local clock, read for the time that a new record keeps and for the year of today. The
// file defines nothing else that other files use, so a test exe that links its own clock (both
// functions) never pulls it in.
#include "shell/LocalClock.h"

#include <windows.h>

namespace {

// Minutes from 1970-01-01 00:00 of a clock reading, its seconds dropped.
int64_t MinutesOf(const SYSTEMTIME& time) {
    const int32_t days = DaysFromCivil({time.wYear, time.wMonth, time.wDay});
    return static_cast<int64_t>(days) * 1440 + time.wHour * 60 + time.wMinute;
}

} // namespace

RecordTime CurrentRecordTime() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    SYSTEMTIME utc;
    SYSTEMTIME local;
    if (!FileTimeToSystemTime(&now, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
        return kNoTime;
    }
    // Both readings share their seconds, and every zone's offset is whole minutes.
    const int64_t offset = MinutesOf(local) - MinutesOf(utc);
    if (offset < -kLargestOffsetMinutes || offset > kLargestOffsetMinutes) {
        return kNoTime;
    }
    return MakeRecordTime({local.wYear, local.wMonth, local.wDay}, local.wHour, local.wMinute,
                          static_cast<int>(offset));
}

int32_t CurrentLocalYear() {
    SYSTEMTIME local;
    GetLocalTime(&local);
    return local.wYear;
}
