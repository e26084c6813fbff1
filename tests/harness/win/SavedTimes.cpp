// The times on the minutes lines that the real Quellar.exe writes, checked and taken out.
#include "SavedTimes.h"

#include <cstdlib>

#include <windows.h>

#include <gtest/gtest.h>


namespace qt {

namespace {

constexpr int64_t kMinute = 60LL * 10000000; // in FILETIME's 100-nanosecond units

int64_t Ticks(const FILETIME& time) {
    return static_cast<int64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

int64_t TicksOf(const SYSTEMTIME& time) {
    FILETIME file;
    return SystemTimeToFileTime(&time, &file) ? Ticks(file) : -1;
}

bool Digits(const std::string& text, size_t at, size_t count, int* value) {
    *value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        *value = *value * 10 + (text[i] - '0');
    }
    return true;
}

// Why the time text is not one that this machine's clock gave a moment ago; empty when it is.
std::string TimeFault(const std::string& text) {
    SYSTEMTIME record = {};
    int year, month, day, hour, minute, offsetHours, offsetMinutes;
    if (text.size() != 22 || !Digits(text, 0, 4, &year) || text[4] != '-' || !Digits(text, 5, 2, &month) ||
        text[7] != '-' || !Digits(text, 8, 2, &day) || text[10] != 'T' || !Digits(text, 11, 2, &hour) ||
        text[13] != ':' || !Digits(text, 14, 2, &minute) || (text[16] != '+' && text[16] != '-') ||
        !Digits(text, 17, 2, &offsetHours) || text[19] != ':' || !Digits(text, 20, 2, &offsetMinutes)) {
        return "not of the form YYYY-MM-DDThh:mm+hh:mm";
    }
    record.wYear = static_cast<WORD>(year);
    record.wMonth = static_cast<WORD>(month);
    record.wDay = static_cast<WORD>(day);
    record.wHour = static_cast<WORD>(hour);
    record.wMinute = static_cast<WORD>(minute);
    const int64_t recorded = TicksOf(record); // fails for a date that the calendar lacks
    if (recorded < 0 || hour > 23 || minute > 59 || offsetMinutes > 59) {
        return "not a real date and time";
    }
    // One reading of the clock, on UTC and on the local clock: their difference is the lead.
    FILETIME utcNow;
    FILETIME localNow;
    GetSystemTimeAsFileTime(&utcNow);
    FileTimeToLocalFileTime(&utcNow, &localNow);
    const int64_t now = Ticks(localNow);
    const int64_t lead = (now - Ticks(utcNow)) / kMinute;
    const int64_t offset = (text[16] == '-' ? -1 : 1) * (offsetHours * 60 + offsetMinutes);
    if (offset != lead || (offset == 0 && text[16] == '-')) {
        return "not the local clock's offset, " + std::to_string(lead) + " minutes";
    }
    // The zone's offset as the host computes it (wine-run.sh), so that a Wine that ignored
    // the zone, and wrote UTC or its standard time through a summer, shows.
    if (const char* zone = getenv("QUELLAR_ZONE_OFFSET")) {
        const int64_t expected = (zone[0] == '-' ? -1 : 1) * ((zone[1] - '0') * 600 + (zone[2] - '0') * 60 +
                                                              (zone[3] - '0') * 10 + (zone[4] - '0'));
        if (offset != expected) {
            return "not the zone's offset, " + std::string(zone);
        }
    }
    if (recorded < now - 10 * kMinute || recorded > now + kMinute) {
        return "not within a few minutes of now";
    }
    return "";
}

} // namespace

std::string NewTimesRemoved(const std::string& bytes, size_t from) {
    std::string out = bytes.substr(0, from);
    bool minutesLine = true;
    for (size_t start = from; start < bytes.size(); minutesLine = !minutesLine) {
        size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end + 1;
        const std::string line = bytes.substr(start, end - start);
        start = end;
        if (!minutesLine) {
            out += line;
            continue;
        }
        const size_t space = line.find(' ');
        const bool crLf = line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0;
        const size_t lineEnd = crLf ? line.size() - 2 : line.size();
        if (space == std::string::npos) {
            ADD_FAILURE() << "a new record without a time: \"" << line.substr(0, lineEnd) << "\"";
            out += line;
            continue;
        }
        const std::string fault = TimeFault(line.substr(space + 1, lineEnd - space - 1));
        if (!fault.empty()) {
            ADD_FAILURE() << "the time of \"" << line.substr(0, lineEnd) << "\" is " << fault;
            out += line;
            continue;
        }
        out += line.substr(0, space) + line.substr(lineEnd);
    }
    return out;
}

} // namespace qt
