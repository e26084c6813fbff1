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

// The cigarettes of a week as a mean per day, in tenths, rounded to the nearest.
unsigned long PerDayTenths(uint32_t count) {
    return static_cast<unsigned long>((static_cast<uint64_t>(count) * 20 + kWeekDays) / (2 * kWeekDays));
}

} // namespace

HistoryFigures ComputeFigures(const HistoryRecords& records, int32_t today) {
    HistoryFigures figures = {};
    figures.records = records.Count();
    HistoryAverage longGaps; // the starting interval's own average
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
        figures.hasDates = figures.hasDates || HasTime(record.time);
    }
    figures.longGaps = static_cast<size_t>(longGaps.Count());
    figures.longGapAverage = longGaps.Mean();
    uint32_t days[2 * kWeekDays];
    CountPerDay(records, today, days, 2 * kWeekDays);
    for (int i = 0; i < kWeekDays; ++i) {
        figures.lastWeek += days[i];
        figures.thisWeek += days[kWeekDays + i];
    }
    return figures;
}

void FormatFigures(const HistoryRecords& records, int32_t today, char* text, size_t size) {
    const HistoryFigures figures = ComputeFigures(records, today);
    TextOut out(text, size);
    out.Print("Records: %lu (%lu Smoke, %lu Cheat, %lu Bulk)\n", static_cast<unsigned long>(figures.records),
             static_cast<unsigned long>(figures.smoke), static_cast<unsigned long>(figures.cheat),
             static_cast<unsigned long>(figures.bulk));
    if (figures.longGaps > 0) {
        out.Print("Average gap over 2 hours: %ld minutes (it sets the starting interval)\n",
                 static_cast<long>(figures.longGapAverage));
    } else {
        out.Print("Average gap over 2 hours: none yet\n");
    }
    if (figures.hasLongest) {
        out.Print("Longest gap: %ld minutes\n", static_cast<long>(figures.longestGap));
    } else {
        out.Print("Longest gap: none yet\n");
    }
    if (figures.hasDates) {
        const unsigned long thisWeek = PerDayTenths(figures.thisWeek);
        const unsigned long lastWeek = PerDayTenths(figures.lastWeek);
        out.Print("Cigarettes a day, from dated records: %lu.%lu in the last 7 days, %lu.%lu in the 7 before\n",
                 thisWeek / 10, thisWeek % 10, lastWeek / 10, lastWeek % 10);
    } else {
        out.Print("Cigarettes a day: no record holds its date yet\n");
    }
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
        const int64_t day = LocalDay(record.time);
        if (day >= first && day <= today) {
            ++counts[day - first];
        }
    }
}
