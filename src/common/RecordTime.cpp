// The moment at which a record was made, and its text on a minutes line; window-free.
#include "common/RecordTime.h"

#include "common/FormatText.h"

bool IsLeapYear(int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int32_t year, int month) {
    static const unsigned char kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The calendar repeats every 400 years (146097 days). Counting years from March makes the
// leap day the last day of its year, so the days before a month follow one formula.
int32_t DaysFromCivil(const CivilDate& date) {
    const int32_t year = date.month <= 2 ? date.year - 1 : date.year;
    const int32_t era = (year >= 0 ? year : year - 399) / 400;
    const int32_t yearOfEra = year - era * 400;                                      // 0 to 399
    const int32_t monthFromMarch = date.month > 2 ? date.month - 3 : date.month + 9; // 0 to 11
    const int32_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;          // 0 to 365
    const int32_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468; // 719468: days from 0000-03-01 to 1970-01-01
}

CivilDate CivilFromDays(int32_t days) {
    const int32_t z = days + 719468;
    const int32_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int32_t dayOfEra = z - era * 146097;                                                      // 0 to 146096
    const int32_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365; // 0 to 399
    const int32_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);      // 0 to 365
    const int32_t monthFromMarch = (5 * dayOfYear + 2) / 153;                                       // 0 to 11
    CivilDate date;
    date.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    date.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    date.year = yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0);
    return date;
}

RecordTime MakeRecordTime(const CivilDate& date, int hour, int minute, int offsetMinutes) {
    if (date.year < kFirstRecordYear || date.year > kLastRecordYear || date.month < 1 || date.month > 12 ||
        date.day < 1 || date.day > DaysInMonth(date.year, date.month) || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || offsetMinutes < -kLargestOffsetMinutes || offsetMinutes > kLargestOffsetMinutes) {
        return kNoTime;
    }
    // Within those years the minutes fit 32 bits and never meet kNoRecordTime.
    return {DaysFromCivil(date) * 1440 + hour * 60 + minute, static_cast<int16_t>(offsetMinutes)};
}

namespace {

constexpr int32_t kFirstRecordMinutes = -719162 * 1440;      // 0001-01-01T00:00
constexpr int32_t kLastRecordMinutes = 1491286 * 1440 - 1;   // 6052-12-31T23:59

} // namespace

bool FormatRecordTime(const RecordTime& time, char (&text)[kRecordTimeLength + 1]) {
    text[0] = '\0';
    if (time.localMinutes < kFirstRecordMinutes || time.localMinutes > kLastRecordMinutes ||
        time.offsetMinutes < -kLargestOffsetMinutes || time.offsetMinutes > kLargestOffsetMinutes) {
        return false;
    }
    const CivilDate date = CivilFromDays(LocalDay(time));
    const int minuteOfDay = static_cast<int>(time.localMinutes - LocalDay(time) * 1440);
    const int offset = time.offsetMinutes < 0 ? -time.offsetMinutes : time.offsetMinutes;
    FormatText(text, sizeof text, "%04d-%02d-%02dT%02d:%02d%c%02d:%02d", static_cast<int>(date.year), date.month,
               date.day, minuteOfDay / 60, minuteOfDay % 60, time.offsetMinutes < 0 ? '-' : '+', offset / 60,
               offset % 60);
    return true;
}

bool ParseRecordTime(const char* text, RecordTime* time) {
    // The form that FormatRecordTime writes, one character for each of the text's: '0' a digit,
    // '+' either sign, anything else itself. The characters are checked in order, so that the
    // reading stops at the first one that does not belong, a NUL included; each run of digits
    // is one field.
    static const char kForm[kRecordTimeLength + 1] = "0000-00-00T00:00+00:00";
    int fields[7] = {}; // year, month, day, hour, minute, offset hours, offset minutes
    int field = 0;
    for (int i = 0; i < kRecordTimeLength; ++i) {
        const char c = text[i];
        if (kForm[i] == '0') {
            if (c < '0' || c > '9') {
                return false;
            }
            fields[field] = fields[field] * 10 + (c - '0');
        } else if (c == kForm[i] || (kForm[i] == '+' && c == '-')) {
            ++field;
        } else {
            return false;
        }
    }
    const int year = fields[0];
    const int month = fields[1];
    const int day = fields[2];
    const int hour = fields[3];
    const int minute = fields[4];
    const int offsetHours = fields[5];
    const int offsetMinutes = fields[6];
    if (offsetMinutes > 59) {
        return false;
    }
    int offset = offsetHours * 60 + offsetMinutes;
    if (text[16] == '-') {
        if (offset == 0) {
            return false; // UTC is written "+00:00", its only form
        }
        offset = -offset;
    }
    const RecordTime parsed = MakeRecordTime({year, month, day}, hour, minute, offset);
    if (!HasTime(parsed)) {
        return false;
    }
    *time = parsed;
    return true;
}

const char* MonthName(int month) {
    static const char kMonths[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return month >= 1 && month <= 12 ? kMonths[month - 1] : "";
}

const char* WeekdayName(int32_t day) {
    static const char kWeekdays[7][4] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"}; // from 1970-01-01
    return kWeekdays[((day % 7) + 7) % 7];
}

void FormatWhen(const RecordTime& time, int32_t currentYear, char (&text)[kWhenTextSize]) {
    char full[kRecordTimeLength + 1];
    if (!FormatRecordTime(time, full)) {
        text[0] = '\0';
        return;
    }
    const int32_t day = LocalDay(time);
    const CivilDate date = CivilFromDays(day);
    const int minuteOfDay = static_cast<int>(time.localMinutes - day * 1440);
    // The year only for a time of another year.
    char year[8] = "";
    if (date.year != currentYear) {
        FormatText(year, sizeof year, " %d", static_cast<int>(date.year));
    }
    FormatText(text, sizeof text, "%s %d %s%s %02d:%02d", WeekdayName(day), date.day, MonthName(date.month), year,
               minuteOfDay / 60, minuteOfDay % 60);
}

int64_t MinutesBetween(const RecordTime& from, const RecordTime& to) {
    const int64_t fromUtc = static_cast<int64_t>(from.localMinutes) - from.offsetMinutes;
    const int64_t toUtc = static_cast<int64_t>(to.localMinutes) - to.offsetMinutes;
    return toUtc - fromUtc;
}
