// The moment at which a record was made, to the minute, as the local clock showed it, and its
// text on a minutes line of the data file; window-free.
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

// A date of the Gregorian calendar, carried back before its adoption as if it had always held.
struct CivilDate {
    int32_t year;
    int month; // 1 to 12
    int day;   // 1 to the month's length
};

bool IsLeapYear(int32_t year);
int DaysInMonth(int32_t year, int month);
// Days from 1970-01-01 to the date (negative before it), and back. The date must be a real one.
int32_t DaysFromCivil(const CivilDate& date);
CivilDate CivilFromDays(int32_t days);

// The years that a time may fall in: whole years that 32-bit minutes from 1970 can hold (they
// reach into January 6053), from the first that four digits write.
constexpr int32_t kFirstRecordYear = 1;
constexpr int32_t kLastRecordYear = 6052;
// A clock's lead over UTC or lag behind it, at most: 18 hours either way.
constexpr int kLargestOffsetMinutes = 18 * 60;

// The time of a local date and clock reading with its offset, or kNoTime when any part is out
// of range (a day that its month lacks, hour 24, an offset past 18 hours, a year past the range).
RecordTime MakeRecordTime(const CivilDate& date, int hour, int minute, int offsetMinutes);

// The text of a time, as "2026-12-23T15:04+01:00": the local date and time, then the offset
// with its sign ("+00:00" for UTC, "-05:00" behind it).
constexpr int kRecordTimeLength = 22;
// Writes the time's text and a NUL. False, with an empty text, for no time or one that
// MakeRecordTime would not give.
bool FormatRecordTime(const RecordTime& time, char (&text)[kRecordTimeLength + 1]);
// Reads the first kRecordTimeLength characters of the text as a time, strictly: exactly the
// form that FormatRecordTime writes, with every field in range ("-00:00" is not that form).
// What follows is the caller's to judge. It stops at the first character that does not fit,
// so a shorter text ended by a NUL is read no further than its end.
bool ParseRecordTime(const char* text, RecordTime* time);

// The short names that dates are written with: "Jan" to "Dec" for the months 1 to 12, and
// "Mon" to "Sun" for the weekday of a calendar day (days from 1970-01-01, a Thursday).
const char* MonthName(int month);
const char* WeekdayName(int32_t day);

// The history list's "When" cell: the local weekday, day, month and time to the minute, as
// "Tue 24 Dec 14:32", with the year after the month ("Wed 24 Dec 2025 14:32") for a time of
// another year than `currentYear`. Empty for no time or one that FormatRecordTime would refuse.
constexpr int kWhenTextSize = 24;
void FormatWhen(const RecordTime& time, int32_t currentYear, char (&text)[kWhenTextSize]);

// Whole minutes from `from` to `to`, each taken on its own clock and compared in UTC, so that
// a change of zone or of summer time between them counts right. Negative when `to` is earlier.
int64_t MinutesBetween(const RecordTime& from, const RecordTime& to);
