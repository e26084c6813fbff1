// The history data file's byte rules: lines as text mode reads them, records, the average of
// the long gaps, the bytes a save appends and what it does first to the file's end; window-free.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/EntryKind.h"
#include "common/HistoryRecords.h"

// Where the reader takes the file's bytes from: `read` fills up to `capacity` bytes and returns
// how many it gave, 0 at the end of the file, or a negative number when reading failed.
struct ByteSource {
    void* context;
    int (*read)(void* context, char* buffer, int capacity);
};

// Bytes in memory as a source (its context): given as they are asked for, until none are left.
struct MemoryBytes {
    const char* bytes;
    size_t left;
    static int Read(void* context, char* buffer, int capacity);
};

// A line is taken in pieces of at most this many characters, each of which counts as a line.
constexpr int kLinePieceLength = 259;

// The most bytes that can follow the last record of a file that loads: a minutes piece with
// its CR LF (at most 260 bytes) and a kind piece that ran into the end (at most 258).
constexpr int kLongestTail = 2 * kLinePieceLength;

struct DataRecord {
    int32_t minutes;
    EntryKind kind;
    RecordTime time; // kNoTime unless the minutes line is exactly the number, one space and a time
};

enum class RecordStatus {
    Record,         // a record was read
    End,            // the end of the file: an unterminated last record or a lone last line is dropped
    StructureError, // a line that holds no character at all (it begins with a NUL byte)
    DataError,      // a kind line that is not exactly "S", "C" or "B" once trimmed
    ReadError,      // the source failed before the end of the file
};

// Reads records of two lines, minutes (with the record's time after them, when it has one)
// then kind letter. Text mode's rules: CR LF and a lone LF end a line, a CR that no LF
// follows is part of the line, and every other byte (NUL and Ctrl-Z included) is an ordinary
// character.
class DataFileReader {
public:
    explicit DataFileReader(ByteSource source);
    DataFileReader(const DataFileReader&) = delete;
    DataFileReader& operator=(const DataFileReader&) = delete;

    // After End or an error, every later call returns End or that error again.
    RecordStatus ReadRecord(DataRecord* record);

    // Bytes taken from the source so far; after End, the file's length.
    uint64_t Offset() const { return base_ + static_cast<uint64_t>(position_); }
    // The offset just past the last record read (0 before the first).
    uint64_t RecordsEnd() const { return recordsEnd_; }
    // The bytes taken since the last record, as long as they fit kLongestTail.
    const char* Tail() const { return tail_; }
    int TailLength() const { return tailLength_; }
    bool TailFits() const { return tailFits_; }
    // The last byte taken, or -1 before the first.
    int LastByte() const { return lastByte_; }
    // Takes the rest of the source unread, as after a corruption; false when reading failed.
    bool SkipToEnd();

private:
    static constexpr int kEndOfFile = -1;
    static constexpr int kReadFailed = -2;

    RecordStatus Next(DataRecord* record);
    bool Fill();
    bool Available();
    int NextByte();
    int NextChar();
    int Take();
    void ReadPiece(char (&line)[kLinePieceLength + 1]);

    ByteSource source_;
    int position_ = 0;
    int filled_ = 0;
    uint64_t base_ = 0; // bytes of the source before the buffer's first
    uint64_t recordsEnd_ = 0;
    int tailLength_ = 0;
    bool tailFits_ = true;
    int lastByte_ = -1;
    bool sourceEnded_ = false; // the source gave its last byte
    bool reachedEnd_ = false;  // a read wanted a character past the last byte
    bool failed_ = false;
    RecordStatus stopped_ = RecordStatus::Record; // Record while reading goes on
    // The buffers last: the reader's state then sits at its start, where short offsets reach it.
    char tail_[kLongestTail];
    char buffer_[16384];
};

// Removes spaces, tabs and line feeds from the end and then from the start of the text, in place.
void TrimWhitespace(char* text);

// Gaps longer than this are the long gaps whose average sets the starting interval.
constexpr int32_t kLongGapMinutes = 120;

// The average of the long gaps, and the starting interval from it: that average plus 7.
// Negative minutes are no gap, the sum cannot wrap, and the interval is kept within the
// ceiling.
class HistoryAverage {
public:
    void Add(int32_t minutes);
    // The long gaps counted, and their mean rounded down (0 when none was counted).
    uint64_t Count() const { return count_; }
    int32_t Mean() const { return count_ == 0 ? 0 : static_cast<int32_t>(sum_ / count_); }
    // False when no record counted; the interval is then left as it is.
    bool Interval(int32_t ceiling, int32_t* interval) const;

private:
    uint64_t sum_ = 0;
    uint64_t count_ = 0;
};

// The bytes of one save, built in memory so that they reach the file in one write.
class ByteBuffer {
public:
    ByteBuffer() = default;
    ~ByteBuffer();
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    // A move hands the bytes over and leaves the source empty.
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;

    void Append(const char* bytes, size_t length);
    // Gives the bytes up: the buffer is empty again, and not failed.
    void Clear() { *this = ByteBuffer(); }
    const char* Data() const { return data_; }
    size_t Size() const { return size_; }
    // True once memory ran out; the content is then incomplete and must not be written.
    bool Failed() const { return failed_; }

private:
    char* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
    bool failed_ = false;
};

// What goes before the first appended record so that it starts a line of its own: nothing for
// an empty file (lastByte negative) or one that ends in a line feed, a line feed after a
// final CR (which makes that CR the first half of the line end), else CR LF.
const char* LineEndBefore(int lastByte);

// What an append does to the end of the file before its records go in.
struct AppendPlan {
    bool readable;       // false: reading the file failed, and the append must not go on
    uint64_t size;       // the file's length as read
    uint64_t writeAt;    // where the records go; the bytes from here to `size` are cut away first
    const char* lineEnd; // written at writeAt, before the records
    bool completes;      // the line end completes a final record that lacked only it: `completed`
    DataRecord completed;
};

// Reads the whole file and plans the append so that, for a file that loads without a
// corruption, the records appended load after its records, in step, whatever its end holds.
// Bytes past the last record that the load used (a tail) are judged so:
//  - a final Ctrl-Z goes, as the C runtime's append writes over it;
//  - a final record whose kind line lacks only its line end gets one, and comes back, unless
//    half of that line end, written alone by a crash, would leave a line that does not load;
//  - anything else (a lone minutes line, half a line, NUL bytes) is cut away, and only
//    that: no byte of a record that loads is changed. The caller keeps the cut bytes.
// A corrupt file gets its records after everything, on a line of their own, as it always did:
// the next load reports it and backs it up.
AppendPlan PlanAppend(ByteSource file);

// After the reader reached the end of a file that loads: the final record that it dropped only
// because its kind line ran into the end (a final Ctrl-Z aside), which the next append
// completes with `lineEnd` after the tail's first `length` bytes. False when the tail is no
// such record, or there is none.
bool ReadTailRecord(const DataFileReader& reader, DataRecord* record, const char** lineEnd, int* length);

// One record as the save writes it: the minutes in decimal, then, for a record with a time,
// one space and the time's text; CR LF, the kind's letter, CR LF.
void AppendRecord(ByteBuffer* out, const HistoryRecord& record);
