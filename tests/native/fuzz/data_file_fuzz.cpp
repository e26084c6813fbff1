// Fuzzes the data file reader: any bytes, given in pieces of any size, read to the same records
// and the same stop as the whole file at once, and never overrun or hang; records it reads,
// written back out, read back unchanged.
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
        const std::string minutes = std::to_string(r.minutes) + "m";
        AppendRecord(&out, minutes.c_str(), EntryKindName(r.kind));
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

    char text[300];
    const size_t n = size < sizeof text - 1 ? size : sizeof text - 1;
    std::memcpy(text, data, n);
    text[n] = '\0';
    TrimWhitespace(text);
    return 0;
}
