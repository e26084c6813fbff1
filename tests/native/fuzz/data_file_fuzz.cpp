// Fuzzes the data file reader: any bytes, given in pieces of any size, read to the same records
// and the same stop as the whole file at once, and never overrun or hang; records it reads,
// written back out, read back unchanged. And the append: on any bytes that load, records
// appended as planned load after the file's own, in step, also when the append is cut short
// at any byte (a crash).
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

bool SameRecord(const DataRecord& a, const DataRecord& b) { return a.minutes == b.minutes && a.kind == b.kind; }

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
    ByteBuffer out;
    for (int i = 0; i < 3; ++i) {
        AppendRecord(&out, HistoryRecord{minutes[i], kNoTime, kinds[i], false});
        records->push_back({minutes[i], kinds[i]});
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
        if (a.records[i].minutes != b.records[i].minutes || a.records[i].kind != b.records[i].kind) return false;
    }
    return true;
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

    ByteBuffer out;
    for (const DataRecord& r : whole.records) {
        AppendRecord(&out, HistoryRecord{r.minutes, kNoTime, r.kind, true});
    }
    const Result again = ReadAll(reinterpret_cast<const uint8_t*>(out.Data()), out.Size(), 4096);
    if (again.status != RecordStatus::End || again.records.size() != whole.records.size()) {
        std::abort();
    }
    for (size_t i = 0; i < again.records.size(); ++i) {
        if (again.records[i].minutes != whole.records[i].minutes || again.records[i].kind != whole.records[i].kind) {
            std::abort();
        }
    }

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
