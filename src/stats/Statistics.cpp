// The history's figures for the Statistics window; window-free.
#include "stats/Statistics.h"

#include <cstdarg>

#include "common/FormatText.h"
#include "history/DataFileFormat.h"

namespace {

constexpr int kWeekDays = 7;

// Cigarettes as a mean per day over `days` days, to the nearest tenth: "2.5".
struct PerDay {
    char text[16];
};

PerDay PerDayText(uint32_t count, int days) {
    const uint64_t span = static_cast<uint64_t>(days);
    const auto tenths = static_cast<unsigned long>((static_cast<uint64_t>(count) * 20 + span) / (2 * span));
    PerDay mean;
    FormatText(mean.text, sizeof mean.text, "%lu.%lu", tenths / 10, tenths % 10);
    return mean;
}

const char* Minutes(int32_t count) { return count == 1 ? "minute" : "minutes"; }
const char* Days(int count) { return count == 1 ? "day" : "days"; }

// One line of a gap: its name, then its minutes and `after`, or "none yet" without one.
void PrintGap(TextOut& out, const char* name, bool has, int32_t minutes, const char* after) {
    if (has) {
        out.Print("%s: %ld %s%s\n", name, static_cast<long>(minutes), Minutes(minutes), after);
    } else {
        out.Print("%s: none yet\n", name);
    }
}

// The days of the week from `firstDay` to `lastDay` on or after the first dated day.
int SpannedDays(int32_t firstDay, int32_t lastDay, int32_t firstDated) {
    const int32_t from = firstDated > firstDay ? firstDated : firstDay;
    return from > lastDay ? 0 : lastDay - from + 1;
}

} // namespace

TextOut::TextOut(char* text, size_t size) : text_(text), size_(size) {
    if (size_ > 0) {
        text_[0] = '\0';
    }
}

void TextOut::Print(const char* format, ...) {
    if (used_ + 1 >= size_) {
        return;
    }
    va_list args;
    va_start(args, format);
    const int written = FormatTextList(text_ + used_, size_ - used_, format, args);
    va_end(args);
    // A text that did not fit has filled the room that was left.
    used_ = written < 0 ? size_ - 1 : used_ + static_cast<size_t>(written);
}

HistoryFigures ComputeFigures(const HistoryRecords& records, int32_t today) {
    HistoryFigures figures = {};
    figures.records = records.Count();
    HistoryAverage longGaps; // the starting interval's own average
    int32_t firstDated = today;
    for (const HistoryRecord& record : records) {
        switch (record.kind) {
        case EntryKind::Smoke:
            ++figures.smoke;
            break;
        case EntryKind::Cheat:
            ++figures.cheat;
            break;
        case EntryKind::Bulk:
            ++figures.bulk;
            break;
        }
        longGaps.Add(record.minutes);
        if (record.minutes >= 0 && (!figures.hasLongest || record.minutes > figures.longestGap)) {
            figures.hasLongest = true;
            figures.longestGap = record.minutes;
        }
        if (HasTime(record.time)) {
            const int32_t day = CountingDay(record.time, today); // never after today
            firstDated = day < firstDated ? day : firstDated;
            figures.hasDates = true;
            if (day > today - kWeekDays) {
                ++figures.thisWeek;
            } else if (day > today - 2 * kWeekDays) {
                ++figures.lastWeek;
            }
            if (record.kind == EntryKind::Smoke && day < today && day >= today - kPaceDays) {
                ++figures.paceSmokes;
            }
        }
    }
    figures.longGaps = static_cast<size_t>(longGaps.Count());
    figures.longGapAverage = longGaps.Mean();
    if (figures.hasDates) {
        figures.thisWeekDays = SpannedDays(today - kWeekDays + 1, today, firstDated);
        figures.lastWeekDays = SpannedDays(today - 2 * kWeekDays + 1, today - kWeekDays, firstDated);
        figures.datedDays = today - firstDated + 1;
        for (const HistoryRecord& record : records) {
            if (HasTime(record.time) && CountingDay(record.time, today) - firstDated < kWeekDays) {
                ++figures.firstWeek;
            }
        }
    }
    return figures;
}

namespace {

// The first week beside the last: its mean a day, and how far the last 7 days are from it, a
// day and in per cent of it. The first week holds the first dated record, so it is never 0.
void PrintFirstWeek(TextOut& out, const HistoryFigures& figures) {
    if (figures.datedDays < kComparedDays) {
        out.Print("; the comparison with your first week starts after two weeks");
        return;
    }
    out.Print("; your first week: %s a day", PerDayText(figures.firstWeek, kWeekDays).text);
    if (figures.thisWeek == figures.firstWeek) {
        out.Print(", the same now");
        return;
    }
    const bool fewer = figures.thisWeek < figures.firstWeek;
    const uint32_t difference = fewer ? figures.firstWeek - figures.thisWeek : figures.thisWeek - figures.firstWeek;
    const uint64_t percent =
        (static_cast<uint64_t>(difference) * 200 + figures.firstWeek) / (2 * static_cast<uint64_t>(figures.firstWeek));
    out.Print(", now %s %s a day", PerDayText(difference, kWeekDays).text, fewer ? "fewer" : "more");
    if (percent == 0) {
        out.Print(" (under 1 %%)");
    } else {
        out.Print(" (%c%lu %%)", fewer ? '-' : '+', static_cast<unsigned long>(percent));
    }
}

// When the interval, growing by a minute with each Smoke! at the pace of the last 14 days,
// reaches the next two whole hours above it: on the day today + ceil((T - I) / pace).
void PrintForecast(TextOut& out, uint32_t smokes, int32_t today, int32_t interval, int32_t ceiling) {
    if (interval >= ceiling) {
        out.Print("No forecast of the interval: it is at its ceiling of %ld minutes.\n", static_cast<long>(ceiling));
        return;
    }
    if (smokes == 0) {
        out.Print("No forecast of the interval: no Smoke! in the %d days before today.\n", kPaceDays);
        return;
    }
    out.Print("At your pace of %s Smoke! a day, the interval reaches", PerDayText(smokes, kPaceDays).text);
    const int32_t now = interval < 0 ? 0 : interval; // a Smoke! after a negative interval starts from the wait
    int32_t hours = now / 60 + 1;
    for (int n = 0; n < 2; ++n, ++hours) {
        // In minutes, the hour may pass INT32_MAX below a ceiling near it; the target never does.
        const int64_t hour = static_cast<int64_t>(hours) * 60;
        const int32_t target = hour < ceiling ? static_cast<int32_t>(hour) : ceiling;
        const uint64_t days = (static_cast<uint64_t>(target - now) * kPaceDays + smokes - 1) / smokes;
        char day[kForecastDaySize];
        FormatForecastDay(static_cast<int32_t>(today + days), today, day);
        const char* joint = n > 0 ? " and" : "";
        if (target == ceiling) {
            out.Print("%s its ceiling of %ld minutes around %s", joint, static_cast<long>(ceiling), day);
            break;
        }
        out.Print("%s %ld %s around %s", joint, static_cast<long>(hours), hours == 1 ? "hour" : "hours", day);
    }
    out.Print(".\n");
}

} // namespace

void FormatForecastDay(int32_t day, int32_t today, char (&text)[kForecastDaySize]) {
    const CivilDate date = CivilFromDays(day);
    TextOut out(text, sizeof text);
    out.Print("%s %d %s", WeekdayName(day), date.day, MonthName(date.month));
    if (static_cast<int64_t>(day) - today >= 365) {
        out.Print(" %ld", static_cast<long>(date.year));
    }
}

void FormatFigures(const HistoryRecords& records, int32_t today, int32_t interval, int32_t ceiling, char* text,
                   size_t size) {
    const HistoryFigures figures = ComputeFigures(records, today);
    TextOut out(text, size);
    out.Print("Records: %lu (%lu Smoke, %lu Cheat, %lu Bulk)\n", static_cast<unsigned long>(figures.records),
             static_cast<unsigned long>(figures.smoke), static_cast<unsigned long>(figures.cheat),
             static_cast<unsigned long>(figures.bulk));
    // The list's average, which Clear History empties; a start takes the data file's instead.
    PrintGap(out, "Average gap over 2 hours", figures.longGaps > 0, figures.longGapAverage,
             " (a start sets the interval to the data file's average plus 7)");
    PrintGap(out, "Longest gap", figures.hasLongest, figures.longestGap, "");
    if (figures.hasDates) {
        // Each mean is over the days that the dated records cover, not over days before the
        // first of them, which would only dilute it.
        out.Print("Cigarettes a day, from dated records: %s", PerDayText(figures.thisWeek, figures.thisWeekDays).text);
        if (figures.thisWeekDays == 1) {
            out.Print(" today");
        } else {
            out.Print(" over the last %d days", figures.thisWeekDays);
        }
        if (figures.lastWeekDays > 0) {
            out.Print(", %s over the %d %s before", PerDayText(figures.lastWeek, figures.lastWeekDays).text,
                      figures.lastWeekDays, Days(figures.lastWeekDays));
        }
        PrintFirstWeek(out, figures);
        out.Print("\n");
    } else {
        out.Print("Cigarettes a day: no record holds its date yet\n");
    }
    PrintForecast(out, figures.paceSmokes, today, interval, ceiling);
}

int32_t CountingDay(const RecordTime& time, int32_t today) {
    const int32_t day = LocalDay(time);
    return day > today ? today : day;
}

void CountPerDay(const HistoryRecords& records, int32_t today, uint32_t* counts, int days) {
    for (int i = 0; i < days; ++i) {
        counts[i] = 0;
    }
    const int32_t first = today - days + 1;
    for (const HistoryRecord& record : records) {
        if (!HasTime(record.time)) {
            continue;
        }
        const int32_t day = CountingDay(record.time, today);
        if (day >= first) {
            ++counts[day - first];
        }
    }
}
