// The history data file's byte rules: lines as text mode reads them, records, the average of
// the long gaps, and the bytes a save appends; window-free.
#pragma once

#include <cstddef>
#include <cstdint>

#include "history/EntryKind.h"

// Where the reader takes the file's bytes from: `read` fills up to `capacity` bytes and returns
// how many it gave, 0 at the end of the file, or a negative number when reading failed.
struct ByteSource {
    void* context;
    int (*read)(void* context, char* buffer, int capacity);
};

// A line is taken in pieces of at most this many characters, each of which counts as a line.
constexpr int kLinePieceLength = 259;

struct DataRecord {
    int32_t minutes;
    EntryKind kind;
};

enum class RecordStatus {
    Record,         // a record was read
    End,            // the end of the file: an unterminated last record or a lone last line is dropped
    StructureError, // a line that holds no character at all (it begins with a NUL byte)
    DataError,      // a kind line that is not exactly "S", "C" or "B" once trimmed
    ReadError,      // the source failed before the end of the file
};

// Reads records of two lines, minutes then kind letter. Text mode's rules: CR LF and a lone LF
// end a line, a CR that no LF follows is part of the line, and every other byte (NUL and
// Ctrl-Z included) is an ordinary character.
class DataFileReader {
public:
    explicit DataFileReader(ByteSource source);
    DataFileReader(const DataFileReader&) = delete;
    DataFileReader& operator=(const DataFileReader&) = delete;

    // After End or an error, every later call returns End or that error again.
    RecordStatus ReadRecord(DataRecord* record);

private:
    static constexpr int kEndOfFile = -1;
    static constexpr int kReadFailed = -2;

    RecordStatus Next(DataRecord* record);
    bool Fill();
    int NextByte();
    int NextChar();
    void ReadPiece(char (&line)[kLinePieceLength + 1]);

    ByteSource source_;
    char buffer_[16384];
    int position_ = 0;
    int filled_ = 0;
    bool sourceEnded_ = false; // the source gave its last byte
    bool reachedEnd_ = false;  // a read wanted a character past the last byte
    bool failed_ = false;
    RecordStatus stopped_ = RecordStatus::Record; // Record while reading goes on
};

// Removes spaces, tabs and line feeds from the end and then from the start of the text, in place.
void TrimWhitespace(char* text);

// The starting interval from the loaded records: the average of the gaps of more than 120
// minutes, plus 7. Negative minutes are no gap, the sum cannot wrap, and the result is kept
// within the ceiling.
class HistoryAverage {
public:
    void Add(int32_t minutes);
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

    void Append(const char* bytes, size_t length);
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

// One record from a row's cells: the minutes cell without its last character (the m), CR LF,
// the kind cell's first letter, CR LF.
void AppendRecord(ByteBuffer* out, const char* minutesCell, const char* kindCell);
