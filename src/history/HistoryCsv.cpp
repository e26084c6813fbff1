// The history as a spreadsheet reads it: comma-separated values, one line per record; window-free.
#include "history/HistoryCsv.h"

#include <cstdio>

void AppendHistoryCsv(ByteBuffer* out, const HistoryRecords& records) {
    static const char kHeader[] = "Number,Date,Time,Offset,Minutes,Kind\r\n";
    out->Append(kHeader, sizeof kHeader - 1);
    unsigned long number = 0;
    for (const HistoryRecord& record : records) {
        ++number;
        char time[kRecordTimeLength + 1];
        char line[80];
        const long minutes = static_cast<long>(record.minutes);
        const char* kind = EntryKindName(record.kind);
        // The time's text is "2026-12-23T15:04+01:00": date, a T, clock, offset.
        const int length = FormatRecordTime(record.time, time)
                               ? std::snprintf(line, sizeof line, "%lu,%.10s,%.5s,UTC%.6s,%ld,%s\r\n", number, time,
                                               time + 11, time + 16, minutes, kind)
                               : std::snprintf(line, sizeof line, "%lu,,,,%ld,%s\r\n", number, minutes, kind);
        out->Append(line, static_cast<size_t>(length));
    }
}
