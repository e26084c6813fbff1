// The local clock, read for the time that a new record keeps and for the year of today. The
// file defines nothing else that other files use, so a test exe that links its own clock (both
// functions) never pulls it in.
#include "shell/LocalClock.h"

#include <windows.h>

RecordTime CurrentRecordTime() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    SYSTEMTIME utc;
    SYSTEMTIME local;
    if (!FileTimeToSystemTime(&now, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
        return kNoTime;
    }
    // Both readings share their seconds, and every zone's offset is whole minutes. The dates of
    // an offset that a record can keep are at most a day apart.
    const CivilDate date = {local.wYear, local.wMonth, local.wDay};
    const int32_t days = DaysFromCivil(date) - DaysFromCivil({utc.wYear, utc.wMonth, utc.wDay});
    if (days < -1 || days > 1) {
        return kNoTime;
    }
    const int offset = days * 1440 + (local.wHour - utc.wHour) * 60 + (local.wMinute - utc.wMinute);
    return MakeRecordTime(date, local.wHour, local.wMinute, offset);
}

int32_t CurrentLocalYear() {
    SYSTEMTIME local;
    GetLocalTime(&local);
    return local.wYear;
}
