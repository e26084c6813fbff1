// The history as a spreadsheet reads it: comma-separated values, one line per record; window-free.
#include "history/HistoryCsv.h"

#include <cstring>

#include "common/FormatText.h"

namespace {

// The moment of a time in UTC, as "2026-12-23T14:04:00Z". A time near the first year that
// records can hold may fall in year 0 in UTC, which four digits still write.
void FormatUtc(const RecordTime& time, char (&text)[21]) {
    const int32_t utc = time.localMinutes - time.offsetMinutes; // times keep clear of the 32-bit ends
    const int32_t day = LocalDay(RecordTime{utc, 0});
    const CivilDate date = CivilFromDays(day);
    const int minuteOfDay = static_cast<int>(utc - day * 1440);
    FormatText(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:00Z", static_cast<int>(date.year), date.month,
               date.day, minuteOfDay / 60, minuteOfDay % 60);
}

// Lines gather here and go to the sink whenever the next might not fit.
class CsvOutput {
public:
    explicit CsvOutput(ByteSink sink) : sink_(sink) {}
    bool Line(const char* text, size_t length) {
        if (used_ + length > sizeof buffer_ && !Flush()) {
            return false;
        }
        std::memcpy(buffer_ + used_, text, length);
        used_ += length;
        return true;
    }
    bool Flush() {
        const bool ok = used_ == 0 || sink_.write(sink_.context, buffer_, used_);
        used_ = 0;
        return ok;
    }

private:
    ByteSink sink_;
    char buffer_[8192];
    size_t used_ = 0;
};

bool WriteRecord(CsvOutput* out, unsigned long number, const DataRecord& record) {
    char time[kRecordTimeLength + 1];
    char utc[21];
    char line[128];
    const long minutes = static_cast<long>(record.minutes);
    const char* kind = EntryKindName(record.kind);
    int length;
    if (FormatRecordTime(record.time, time)) {
        // The time's text is "2026-12-23T15:04+01:00": date, a T, clock, offset.
        FormatUtc(record.time, utc);
        length = FormatText(line, sizeof line, "%lu,%.10s,%.5s,UTC%.6s,%.16s:00,%s,%ld,%s\r\n", number, time,
                            time + 11, time + 16, time, utc, minutes, kind);
    } else {
        length = FormatText(line, sizeof line, "%lu,,,,,,%ld,%s\r\n", number, minutes, kind);
    }
    return out->Line(line, static_cast<size_t>(length));
}

// Every record of one source, numbered on from `number`. For the data file (`completable`), also
// a last record that lacks only its line end, which the next append completes.
CsvStatus WriteRecords(CsvOutput* out, ByteSource source, bool completable, unsigned long* number) {
    DataFileReader reader(source);
    DataRecord record;
    RecordStatus status;
    while ((status = reader.ReadRecord(&record)) == RecordStatus::Record) {
        if (!WriteRecord(out, ++*number, record)) {
            return CsvStatus::WriteFailed;
        }
    }
    const char* lineEnd = nullptr;
    int length = 0;
    switch (status) {
    case RecordStatus::End:
        if (completable && ReadTailRecord(reader, &record, &lineEnd, &length) && !WriteRecord(out, ++*number, record)) {
            return CsvStatus::WriteFailed;
        }
        return CsvStatus::Done;
    case RecordStatus::ReadError:
        return CsvStatus::ReadFailed;
    default:
        return CsvStatus::Corrupt;
    }
}

} // namespace

CsvStatus WriteHistoryCsv(ByteSource* dataFile, const char* waiting, size_t waitingSize, ByteSink sink) {
    CsvOutput out(sink);
    static const char kHeader[] = "Number,Date,Time,Offset,Date and Time,UTC,Minutes,Kind\r\n";
    if (!out.Line(kHeader, sizeof kHeader - 1)) {
        return CsvStatus::WriteFailed;
    }
    unsigned long number = 0;
    CsvStatus status = dataFile == nullptr ? CsvStatus::Done : WriteRecords(&out, *dataFile, true, &number);
    if (status == CsvStatus::Done) {
        MemoryBytes rest = {waiting, waitingSize};
        status = WriteRecords(&out, ByteSource{&rest, MemoryBytes::Read}, false, &number);
    }
    if (status == CsvStatus::Done && !out.Flush()) {
        status = CsvStatus::WriteFailed;
    }
    return status;
}
