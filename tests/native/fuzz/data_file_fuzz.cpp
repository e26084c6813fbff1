// Fuzzes the data file reader: any bytes, given in pieces of any size, read to the same records
// and the same stop as the whole file at once, and never overrun or hang; records it reads,
// written back out, read back unchanged, times included. The times: a text read as a time is
// the one form that is written back; any time written reads back the same; and the records
// rewritten with times, good and malformed, load as the same records, never as a corruption,
// each with its time only when that was a good one. And the append: on any bytes that load,
// records appended as planned load after the file's own, in step, also when the append is
// cut short at any byte (a crash).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "history/DataFileFormat.h"

namespace {

struct Source {
    const uint8_t* data;
    size_t size;
    size_t position;
    size_t chunk;
};

int Read(void* context, char* buffer, int capacity) {
    auto* s = static_cast<Source*>(context);
    size_t n = s->size - s->position;
    if (n > s->chunk) n = s->chunk;
    if (n > static_cast<size_t>(capacity)) n = static_cast<size_t>(capacity);
    if (n > 0) {
        std::memcpy(buffer, s->data + s->position, n);
    }
    s->position += n;
    return static_cast<int>(n);
}

struct Result {
    std::vector<DataRecord> records;
    RecordStatus status;
};

Result ReadAll(const uint8_t* data, size_t size, size_t chunk) {
    Source source{data, size, 0, chunk};
    DataFileReader reader(ByteSource{&source, Read});
    Result result;
    DataRecord record;
    while ((result.status = reader.ReadRecord(&record)) == RecordStatus::Record) {
        result.records.push_back(record);
        if (result.records.size() > size) {
            std::abort(); // every record takes at least two bytes
        }
    }
    return result;
}

bool SameTime(const RecordTime& a, const RecordTime& b) {
    return a.localMinutes == b.localMinutes && (!HasTime(a) || a.offsetMinutes == b.offsetMinutes);
}

bool SameRecord(const DataRecord& a, const DataRecord& b) {
    return a.minutes == b.minutes && a.kind == b.kind && SameTime(a.time, b.time);
}

// Takes bytes from the input as they are wanted, zeros once it runs out.
struct Picker {
    const uint8_t* data;
    size_t size;
    size_t next = 0;
    uint8_t Byte() { return next < size ? data[next++] : 0; }
    uint32_t Word() { return Byte() | Byte() << 8 | Byte() << 16 | static_cast<uint32_t>(Byte()) << 24; }
};

// A time picked from the input: any 32-bit minutes and an offset a little past either limit,
// so that times out of range come up too.
RecordTime PickTime(Picker* pick) {
    RecordTime time;
    time.localMinutes = static_cast<int32_t>(pick->Word());
    time.offsetMinutes = static_cast<int16_t>(static_cast<int>(pick->Word() % 2201) - 1100);
    return time;
}

// Whether `part` begins with the records of `whole`, from its first up to `count`.
bool StartsWith(const std::vector<DataRecord>& part, const std::vector<DataRecord>& whole, size_t count) {
    if (part.size() < count || whole.size() < count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!SameRecord(part[i], whole[i])) return false;
    }
    return true;
}

// Three records as a press and a Bulk batch write them, their minutes taken from the input.
std::string NewRecords(const uint8_t* data, size_t size, std::vector<DataRecord>* records) {
    const int32_t minutes[] = {size > 1 ? data[1] : 5, -7, size > 2 ? data[2] * 100000 : 130};
    const EntryKind kinds[] = {EntryKind::Smoke, EntryKind::Cheat, EntryKind::Bulk};
    // A press with its time, a record kept from before times, a Bulk record with the longest time.
    const RecordTime times[] = {MakeRecordTime({2026, 12, 23}, 15, 4, 60), kNoTime,
                                MakeRecordTime({6052, 12, 31}, 23, 59, -1080)};
    ByteBuffer out;
    for (int i = 0; i < 3; ++i) {
        AppendRecord(&out, HistoryRecord{minutes[i], times[i], kinds[i], false});
        records->push_back({minutes[i], kinds[i], times[i]});
    }
    return std::string(out.Data(), out.Size());
}

// The append property and the crash property for one file that loads as `loaded`.
void CheckAppend(const uint8_t* data, size_t size, const Result& loaded) {
    Source source{data, size, 0, size + 1};
    const AppendPlan plan = PlanAppend(ByteSource{&source, Read});
    // What PlanAppend read must be the load's records: they all stay, byte for byte.
    uint64_t recordsEnd = 0;
    {
        Source again{data, size, 0, size + 1};
        DataFileReader reader(ByteSource{&again, Read});
        DataRecord record;
        while (reader.ReadRecord(&record) == RecordStatus::Record) {
        }
        recordsEnd = reader.RecordsEnd();
    }
    if (!plan.readable || plan.size != size || plan.writeAt < recordsEnd || plan.writeAt > size) {
        std::fprintf(stderr, "plan out of bounds: size %zu, records end %llu, write at %llu\n", size,
                     static_cast<unsigned long long>(recordsEnd), static_cast<unsigned long long>(plan.writeAt));
        std::abort();
    }
    std::vector<DataRecord> added;
    const std::string appended = plan.lineEnd + NewRecords(data, size, &added);
    const std::string kept(reinterpret_cast<const char*>(data), static_cast<size_t>(plan.writeAt));

    // The whole append: the file's records, the final record the load had dropped when its
    // tail was kept, then the new ones.
    const std::string after = kept + appended;
    const Result full = ReadAll(reinterpret_cast<const uint8_t*>(after.data()), after.size(), 4096);
    const size_t comeBack = plan.writeAt > recordsEnd ? 1 : 0;
    bool inStep = full.status == RecordStatus::End && full.records.size() == loaded.records.size() + comeBack + added.size() &&
                  StartsWith(full.records, loaded.records, loaded.records.size());
    for (size_t i = 0; inStep && i < added.size(); ++i) {
        inStep = SameRecord(full.records[loaded.records.size() + comeBack + i], added[i]);
    }
    // The record that comes back is the one that the plan gives, to join the history.
    inStep = inStep && plan.completes == (comeBack == 1) &&
             (!plan.completes || SameRecord(full.records[loaded.records.size()], plan.completed));
    if (!inStep) {
        std::fprintf(stderr, "the appended records do not load in step after the file's own\n");
        std::abort();
    }

    // Cut short after any byte: no corruption, every earlier record, nothing out of order.
    for (size_t cut = 0; cut < appended.size(); ++cut) {
        const std::string torn = kept + appended.substr(0, cut);
        const Result part = ReadAll(reinterpret_cast<const uint8_t*>(torn.data()), torn.size(), 4096);
        if (part.status != RecordStatus::End || !StartsWith(part.records, loaded.records, loaded.records.size()) ||
            !StartsWith(full.records, part.records, part.records.size())) {
            std::fprintf(stderr, "an append cut short after %zu bytes does not load cleanly\n", cut);
            std::abort();
        }
    }
}

bool Same(const Result& a, const Result& b) {
    if (a.status != b.status || a.records.size() != b.records.size()) return false;
    for (size_t i = 0; i < a.records.size(); ++i) {
        if (!SameRecord(a.records[i], b.records[i])) return false;
    }
    return true;
}

void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// A text read as a time, from any place of the input, is the one form that the writer gives
// that time; a time in range written reads back the same, and one out of range is not written.
void CheckTimeText(const uint8_t* data, size_t size, Picker* pick) {
    for (size_t at = 0; at < size; ++at) {
        char text[kRecordTimeLength + 1] = {};
        std::memcpy(text, data + at, size - at < kRecordTimeLength ? size - at : kRecordTimeLength);
        RecordTime parsed;
        if (ParseRecordTime(text, &parsed)) {
            char again[kRecordTimeLength + 1];
            if (!FormatRecordTime(parsed, again) || std::memcmp(again, text, sizeof again) != 0) {
                Fail("a time read from a text is not written back as that text");
            }
        }
    }
    const RecordTime time = PickTime(pick);
    char written[kRecordTimeLength + 1];
    if (FormatRecordTime(time, written)) {
        RecordTime back;
        if (!ParseRecordTime(written, &back) || !SameTime(back, time) || std::strlen(written) != kRecordTimeLength) {
            Fail("a time written does not read back the same");
        }
    } else if (time.localMinutes >= MakeRecordTime({kFirstRecordYear, 1, 1}, 0, 0, 0).localMinutes &&
               time.localMinutes <= MakeRecordTime({kLastRecordYear, 12, 31}, 23, 59, 0).localMinutes &&
               time.offsetMinutes >= -kLargestOffsetMinutes && time.offsetMinutes <= kLargestOffsetMinutes) {
        Fail("a time in range is not written");
    }
}

// A time's text for a record, picked from the input: a good one, or one broken in a way that
// leaves the line a line (any byte but a line feed changed, cut short, or run on).
std::string PickTimeText(Picker* pick) {
    char text[kRecordTimeLength + 1];
    RecordTime time = PickTime(pick);
    if (!FormatRecordTime(time, text)) {
        std::strcpy(text, "2026-12-23T15:04+01:00");
    }
    std::string result(text);
    const uint8_t how = pick->Byte();
    const uint8_t where = pick->Byte();
    char byte = static_cast<char>(pick->Byte());
    if (byte == '\n') {
        byte = '\r';
    }
    switch (how % 5) {
    case 0:
        break;
    case 1:
        result[where % result.size()] = byte;
        break;
    case 2:
        result.resize(where % result.size());
        break;
    case 3:
        result.insert(result.begin() + where % (result.size() + 1), byte);
        break;
    default:
        result = std::string(1 + where % 30, byte);
        break;
    }
    return result;
}

// The records read, written again with a time text after each number, load as the same
// records: same minutes and kinds, no corruption, and a time exactly when its text is a good one.
void CheckTimedRewrite(const Result& whole, Picker* pick) {
    std::string bytes;
    std::vector<RecordTime> expected;
    for (const DataRecord& r : whole.records) {
        const std::string text = PickTimeText(pick);
        bytes += std::to_string(r.minutes) + " " + text + "\r\n" + EntryKindName(r.kind)[0] + "\r\n";
        RecordTime time = kNoTime;
        if (text.size() != kRecordTimeLength || !ParseRecordTime(text.c_str(), &time)) {
            time = kNoTime;
        }
        expected.push_back(time);
    }
    const Result timed = ReadAll(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 7);
    if (timed.status != RecordStatus::End || timed.records.size() != whole.records.size()) {
        Fail("records with times, good or malformed, do not load as the same records");
    }
    for (size_t i = 0; i < timed.records.size(); ++i) {
        if (timed.records[i].minutes != whole.records[i].minutes || timed.records[i].kind != whole.records[i].kind) {
            Fail("a time changed a record's minutes or kind");
        }
        if (!SameTime(timed.records[i].time, expected[i])) {
            Fail("a record's time is not read exactly when its text is a good one");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the piece size of the second read.
    const size_t chunk = size > 0 ? (data[0] % 17) + 1 : 1;
    const Result whole = ReadAll(data, size, size + 1);
    const Result pieces = ReadAll(data, size, chunk);
    if (!Same(whole, pieces)) {
        std::fprintf(stderr, "reading in pieces of %zu differs from reading at once\n", chunk);
        std::abort();
    }

    // Written back as the save writes them, the records read back unchanged, times included.
    ByteBuffer out;
    for (const DataRecord& r : whole.records) {
        AppendRecord(&out, HistoryRecord{r.minutes, r.time, r.kind, true});
    }
    const Result again = ReadAll(reinterpret_cast<const uint8_t*>(out.Data()), out.Size(), 4096);
    if (again.status != RecordStatus::End || !StartsWith(again.records, whole.records, whole.records.size()) ||
        again.records.size() != whole.records.size()) {
        Fail("records written back do not read back the same");
    }

    Picker pick{data, size};
    CheckTimeText(data, size, &pick);
    CheckTimedRewrite(whole, &pick);

    if (whole.status == RecordStatus::End) {
        CheckAppend(data, size, whole);
    } else {
        // A corrupt file keeps every byte: its records go after all of them.
        Source source{data, size, 0, chunk};
        const AppendPlan plan = PlanAppend(ByteSource{&source, Read});
        if (!plan.readable || plan.size != size || plan.writeAt != size) {
            std::fprintf(stderr, "a corrupt file's append does not go after all of its bytes\n");
            std::abort();
        }
    }

    char text[300];
    const size_t n = size < sizeof text - 1 ? size : sizeof text - 1;
    std::memcpy(text, data, n);
    text[n] = '\0';
    TrimWhitespace(text);
    return 0;
}
