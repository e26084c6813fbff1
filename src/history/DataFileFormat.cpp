// The history data file's byte rules: lines as text mode reads them, records, the average of
// the long gaps, the bytes a save appends and what it does first to the file's end; window-free.
#include "history/DataFileFormat.h"

#include <cstdlib>
#include <cstring>

#include "common/FormatText.h"
#include "common/NumberText.h"

DataFileReader::DataFileReader(ByteSource source) : source_(source) {}

bool DataFileReader::Fill() {
    if (sourceEnded_ || failed_) {
        return false;
    }
    const int got = source_.read(source_.context, buffer_, static_cast<int>(sizeof buffer_));
    if (got < 0 || got > static_cast<int>(sizeof buffer_)) {
        failed_ = true;
        return false;
    }
    if (got == 0) {
        sourceEnded_ = true;
        return false;
    }
    base_ += static_cast<uint64_t>(filled_);
    position_ = 0;
    filled_ = got;
    return true;
}

// Whether a byte is at the position, the buffer filled again from the source once it is used up.
bool DataFileReader::Available() { return position_ < filled_ || Fill(); }

// Takes the byte at the position, keeping it as part of the tail until a record ends.
int DataFileReader::Take() {
    const int c = static_cast<unsigned char>(buffer_[position_++]);
    if (tailLength_ < kLongestTail) {
        tail_[tailLength_++] = static_cast<char>(c);
    } else {
        tailFits_ = false;
    }
    lastByte_ = c;
    return c;
}

int DataFileReader::NextByte() {
    if (!Available()) {
        return failed_ ? kReadFailed : kEndOfFile;
    }
    return Take();
}

// A CR is looked at together with the byte after it; looking past the last byte for that
// does not count as reading past the end.
int DataFileReader::NextChar() {
    const int c = NextByte();
    if (c != '\r') {
        return c;
    }
    if (!Available()) {
        return failed_ ? kReadFailed : '\r';
    }
    if (buffer_[position_] == '\n') {
        Take();
        return '\n';
    }
    return '\r';
}

// Takes characters up to and including the next line feed, at most kLinePieceLength of them.
void DataFileReader::ReadPiece(char (&line)[kLinePieceLength + 1]) {
    int length = 0;
    while (length < kLinePieceLength) {
        const int c = NextChar();
        if (c == kEndOfFile) {
            reachedEnd_ = true;
            break;
        }
        if (c == kReadFailed) {
            break;
        }
        line[length++] = static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    line[length] = '\0';
}

bool DataFileReader::SkipToEnd() {
    while (Available()) {
        position_ = filled_;
        lastByte_ = static_cast<unsigned char>(buffer_[filled_ - 1]);
    }
    return !failed_;
}

RecordStatus DataFileReader::ReadRecord(DataRecord* record) {
    if (stopped_ == RecordStatus::Record) {
        stopped_ = Next(record);
        if (stopped_ == RecordStatus::Record) {
            recordsEnd_ = Offset();
            tailLength_ = 0;
            tailFits_ = true;
        }
    }
    return stopped_;
}

namespace {

// The time on a minutes line that is exactly the number as the save writes it, one space, the
// time and the line end; no time for any other line. The minutes never depend on it: they
// are read from the same line as before, and the text after the number ignored.
RecordTime TimeOnMinutesLine(const char* line) {
    const char* p = line;
    if (*p == '-') {
        ++p;
    }
    const char* digits = p;
    while (*p >= '0' && *p <= '9') {
        ++p;
    }
    RecordTime time;
    if (p == digits || *p != ' ' || !ParseRecordTime(p + 1, &time) || p[1 + kRecordTimeLength] != '\n') {
        return kNoTime;
    }
    return time;
}

} // namespace

RecordStatus DataFileReader::Next(DataRecord* record) {
    char minutesLine[kLinePieceLength + 1];
    char kindLine[kLinePieceLength + 1];
    ReadPiece(minutesLine);
    ReadPiece(kindLine);
    if (failed_) {
        return RecordStatus::ReadError;
    }
    if (reachedEnd_) {
        return RecordStatus::End;
    }
    // A read keeps its line end, so only a line that begins with a NUL byte is empty here.
    if (minutesLine[0] == '\0' || kindLine[0] == '\0') {
        return RecordStatus::StructureError;
    }
    record->minutes = ReadNumberText(minutesLine);
    record->time = TimeOnMinutesLine(minutesLine);
    TrimWhitespace(kindLine);
    if (kindLine[0] == '\0' || kindLine[1] != '\0') {
        return RecordStatus::DataError;
    }
    switch (kindLine[0]) {
    case 'S':
        record->kind = EntryKind::Smoke;
        return RecordStatus::Record;
    case 'C':
        record->kind = EntryKind::Cheat;
        return RecordStatus::Record;
    case 'B':
        record->kind = EntryKind::Bulk;
        return RecordStatus::Record;
    default:
        return RecordStatus::DataError;
    }
}

namespace {

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\n'; }

} // namespace

void TrimWhitespace(char* text) {
    size_t length = std::strlen(text);
    while (length > 0 && IsTrimmed(text[length - 1])) {
        --length;
    }
    text[length] = '\0';
    size_t start = 0;
    while (IsTrimmed(text[start])) {
        ++start;
    }
    std::memmove(text, text + start, length - start + 1);
}

void HistoryAverage::Add(int32_t minutes) {
    if (minutes > kLongGapMinutes) {
        // 64 bits hold billions of the largest gaps; past that the sum stays at its limit.
        const uint64_t gap = static_cast<uint64_t>(minutes);
        sum_ = sum_ > UINT64_MAX - gap ? UINT64_MAX : sum_ + gap;
        ++count_;
    }
}

bool HistoryAverage::Interval(int32_t ceiling, int32_t* interval) const {
    if (count_ == 0) {
        return false;
    }
    // Each gap fits 32 bits, so their mean does too.
    const uint64_t value = static_cast<uint64_t>(Mean()) + 7;
    *interval = value > static_cast<uint64_t>(ceiling) ? ceiling : static_cast<int32_t>(value);
    return true;
}

ByteBuffer::~ByteBuffer() { std::free(data_); }

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept { *this = static_cast<ByteBuffer&&>(other); }

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (this != &other) {
        std::free(data_);
        data_ = other.data_;
        size_ = other.size_;
        capacity_ = other.capacity_;
        failed_ = other.failed_;
        other.data_ = nullptr;
        other.size_ = 0;
        other.capacity_ = 0;
        other.failed_ = false;
    }
    return *this;
}

void ByteBuffer::Append(const char* bytes, size_t length) {
    if (failed_ || length == 0) {
        return;
    }
    if (length > capacity_ - size_) {
        size_t capacity = capacity_ ? capacity_ : 4096;
        while (capacity - size_ < length) {
            if (capacity > SIZE_MAX / 2) {
                failed_ = true;
                return;
            }
            capacity *= 2;
        }
        char* grown = static_cast<char*>(std::realloc(data_, capacity));
        if (!grown) {
            failed_ = true;
            return;
        }
        data_ = grown;
        capacity_ = capacity;
    }
    std::memcpy(data_ + size_, bytes, length);
    size_ += length;
}

const char* LineEndBefore(int lastByte) {
    if (lastByte < 0 || lastByte == '\n') {
        return "";
    }
    return lastByte == '\r' ? "\n" : "\r\n";
}

// The longest minutes line, "-2147483648 " and a time, is one piece, so it reads as one line.
static_assert(11 + 1 + kRecordTimeLength + 1 <= kLinePieceLength, "a minutes line must fit one piece");

void AppendRecord(ByteBuffer* out, const HistoryRecord& record) {
    char time[kRecordTimeLength + 1];
    char text[64];
    const char kind = EntryKindName(record.kind)[0];
    const long minutes = static_cast<long>(record.minutes);
    // A record without a time gets no space after its minutes (its time's text is then empty).
    const bool timed = FormatRecordTime(record.time, time);
    const int length = FormatText(text, sizeof text, "%ld%s%s\r\n%c\r\n", minutes, timed ? " " : "", time, kind);
    out->Append(text, static_cast<size_t>(length));
}

int MemoryBytes::Read(void* context, char* buffer, int capacity) {
    MemoryBytes& source = *static_cast<MemoryBytes*>(context);
    const size_t count = source.left < static_cast<size_t>(capacity) ? source.left : static_cast<size_t>(capacity);
    if (count > 0) {
        std::memcpy(buffer, source.bytes, count);
    }
    source.bytes += count;
    source.left -= count;
    return static_cast<int>(count);
}

namespace {

// How the bytes load: the number of records before the end, or -1 for a corruption. The
// last record read goes to `last` when one is given.
int RecordsIn(const char* bytes, int length, DataRecord* last = nullptr) {
    MemoryBytes memory = {bytes, static_cast<size_t>(length)};
    DataFileReader reader(ByteSource{&memory, MemoryBytes::Read});
    DataRecord record;
    int records = 0;
    RecordStatus status;
    while ((status = reader.ReadRecord(&record)) == RecordStatus::Record) {
        ++records;
        if (last != nullptr) {
            *last = record;
        }
    }
    return status == RecordStatus::End ? records : -1;
}

// Whether the tail, given its line end, reads as exactly one record (into `record`): the final
// record that the load dropped only because its kind line ran into the end of the file. A CR LF
// must also be safe to lose half of: a crash after the CR must not leave a line that no longer
// loads, as a kind line of a whole piece's length ending in a lone CR does.
bool CompletesARecord(const char* tail, int length, const char* lineEnd, DataRecord* record) {
    char completed[kLongestTail + 2];
    const int lineEndLength = static_cast<int>(std::strlen(lineEnd));
    std::memcpy(completed, tail, static_cast<size_t>(length));
    std::memcpy(completed + length, lineEnd, static_cast<size_t>(lineEndLength));
    return RecordsIn(completed, length + lineEndLength, record) == 1 &&
           (lineEndLength < 2 || RecordsIn(completed, length + 1) >= 0);
}

} // namespace

AppendPlan PlanAppend(ByteSource file) {
    DataFileReader reader(file);
    DataRecord record;
    RecordStatus status;
    while ((status = reader.ReadRecord(&record)) == RecordStatus::Record) {
    }
    const bool corrupt = status == RecordStatus::StructureError || status == RecordStatus::DataError;
    const bool readable = status == RecordStatus::End || (corrupt && reader.SkipToEnd());
    AppendPlan plan{readable, reader.Offset(), reader.Offset(), "", false, {}};
    if (status != RecordStatus::End || !reader.TailFits()) {
        plan.lineEnd = LineEndBefore(reader.LastByte());
        return plan;
    }
    plan.writeAt = reader.RecordsEnd();
    int length = 0;
    if (ReadTailRecord(reader, &plan.completed, &plan.lineEnd, &length)) {
        plan.writeAt += static_cast<uint64_t>(length);
        plan.completes = true;
    }
    return plan;
}

bool ReadTailRecord(const DataFileReader& reader, DataRecord* record, const char** lineEnd, int* length) {
    if (!reader.TailFits()) {
        return false;
    }
    int used = reader.TailLength();
    const char* tail = reader.Tail();
    if (used > 0 && tail[used - 1] == '\x1A') {
        --used;
    }
    if (used == 0) {
        return false;
    }
    const char* end = LineEndBefore(static_cast<unsigned char>(tail[used - 1]));
    if (!CompletesARecord(tail, used, end, record)) {
        return false;
    }
    *lineEnd = end;
    *length = used;
    return true;
}
