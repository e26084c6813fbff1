// The history's figures for the Statistics window; window-free.
#include "stats/Statistics.h"

#include <cstdarg>
#include <cstdio>

#include "history/DataFileFormat.h"

namespace {

constexpr int kWeekDays = 7;

// Appends to the text, keeping it terminated; what does not fit is dropped.
class TextOut {
public:
    TextOut(char* text, size_t size) : text_(text), size_(size) {
        if (size_ > 0) {
            text_[0] = '\0';
        }
    }

    __attribute__((format(printf, 2, 3))) void Print(const char* format, ...) {
        if (used_ + 1 >= size_) {
            return;
        }
        va_list args;
        va_start(args, format);
        const int written = std::vsnprintf(text_ + used_, size_ - used_, format, args);
        va_end(args);
        if (written > 0) {
            const size_t room = size_ - used_ - 1;
            used_ += static_cast<size_t>(written) < room ? static_cast<size_t>(written) : room;
        }
    }

private:
    char* text_;
    size_t size_;
    size_t used_ = 0;
};

// Cigarettes as a mean per day over `days` days, in tenths, rounded to the nearest.
unsigned long PerDayTenths(uint32_t count, int days) {
    const uint64_t span = static_cast<uint64_t>(days);
    return static_cast<unsigned long>((static_cast<uint64_t>(count) * 20 + span) / (2 * span));
}

const char* Minutes(int32_t count) { return count == 1 ? "minute" : "minutes"; }
const char* Days(int count) { return count == 1 ? "day" : "days"; }

// The days of the week from `firstDay` to `lastDay` on or after the first dated day.
int SpannedDays(int64_t firstDay, int64_t lastDay, int64_t firstDated) {
    const int64_t from = firstDated > firstDay ? firstDated : firstDay;
    return from > lastDay ? 0 : static_cast<int>(lastDay - from + 1);
}

} // namespace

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
            const int32_t day = CountingDay(record.time, today);
            if (!figures.hasDates || day < firstDated) {
                firstDated = day;
            }
            figures.hasDates = true;
        }
    }
    figures.longGaps = static_cast<size_t>(longGaps.Count());
    figures.longGapAverage = longGaps.Mean();
    uint32_t days[2 * kWeekDays];
    CountPerDay(records, today, days, 2 * kWeekDays);
    for (int i = 0; i < kWeekDays; ++i) {
        figures.lastWeek += days[i];
        figures.thisWeek += days[kWeekDays + i];
    }
    if (figures.hasDates) {
        figures.thisWeekDays = SpannedDays(static_cast<int64_t>(today) - kWeekDays + 1, today, firstDated);
        figures.lastWeekDays = SpannedDays(static_cast<int64_t>(today) - 2 * kWeekDays + 1,
                                           static_cast<int64_t>(today) - kWeekDays, firstDated);
    }
    return figures;
}

void FormatFigures(const HistoryRecords& records, int32_t today, char* text, size_t size) {
    const HistoryFigures figures = ComputeFigures(records, today);
    TextOut out(text, size);
    out.Print("Records: %lu (%lu Smoke, %lu Cheat, %lu Bulk)\n", static_cast<unsigned long>(figures.records),
             static_cast<unsigned long>(figures.smoke), static_cast<unsigned long>(figures.cheat),
             static_cast<unsigned long>(figures.bulk));
    // The list's average, which Clear History empties; a start takes the data file's instead.
    if (figures.longGaps > 0) {
        out.Print("Average gap over 2 hours: %ld %s (a start sets the interval to the data file's average plus 7)\n",
                 static_cast<long>(figures.longGapAverage), Minutes(figures.longGapAverage));
    } else {
        out.Print("Average gap over 2 hours: none yet\n");
    }
    if (figures.hasLongest) {
        out.Print("Longest gap: %ld %s\n", static_cast<long>(figures.longestGap), Minutes(figures.longestGap));
    } else {
        out.Print("Longest gap: none yet\n");
    }
    if (figures.hasDates) {
        // Each mean is over the days that the dated records cover, not over days before the
        // first of them, which would only dilute it.
        const unsigned long thisWeek = PerDayTenths(figures.thisWeek, figures.thisWeekDays);
        if (figures.thisWeekDays == 1) {
            out.Print("Cigarettes a day, from dated records: %lu.%lu today", thisWeek / 10, thisWeek % 10);
        } else {
            out.Print("Cigarettes a day, from dated records: %lu.%lu over the last %d days", thisWeek / 10,
                      thisWeek % 10, figures.thisWeekDays);
        }
        if (figures.lastWeekDays > 0) {
            const unsigned long lastWeek = PerDayTenths(figures.lastWeek, figures.lastWeekDays);
            out.Print(", %lu.%lu over the %d %s before", lastWeek / 10, lastWeek % 10, figures.lastWeekDays,
                      Days(figures.lastWeekDays));
        }
        out.Print("\n");
    } else {
        out.Print("Cigarettes a day: no record holds its date yet\n");
    }
}

int32_t CountingDay(const RecordTime& time, int32_t today) {
    const int32_t day = LocalDay(time);
    return day > today ? today : day;
}

void CountPerDay(const HistoryRecords& records, int32_t today, uint32_t* counts, int days) {
    for (int i = 0; i < days; ++i) {
        counts[i] = 0;
    }
    const int64_t first = static_cast<int64_t>(today) - days + 1;
    for (const HistoryRecord& record : records) {
        if (!HasTime(record.time)) {
            continue;
        }
        const int64_t day = CountingDay(record.time, today);
        if (day >= first) {
            ++counts[day - first];
        }
    }
}
