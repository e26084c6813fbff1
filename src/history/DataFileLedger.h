// What this run knows of the files that it found at the data file's path, and what an append
// owes the file that it finds there now; window-free.
#pragma once

#include <cstddef>
#include <cstdint>

// A file as the file system tells it from every other: its volume's serial number and its index
// on that volume. `known` is false when the file system would not say.
struct FileIdentity {
    bool known;
    uint32_t volume;
    uint64_t index;
};

// Two identities that both are known and are the same.
bool SameFile(const FileIdentity& a, const FileIdentity& b);

// The data file's end as this run's own last append left it: the file, its length, the write
// time that the append gave it, and its last bytes. A load or an undo leaves no mark: what it
// saw may match a file that another program rewrote since, to the same length, within the same
// tick of a file system's clock (a second, or FAT's two).
struct DataFileMark {
    bool set;
    FileIdentity identity;
    uint64_t size;
    uint64_t writeTime;    // as the append set it; 0 when it could not
    unsigned char last[4]; // every record ends in at least four bytes of its own
};

// A file that this run found at the path, and how many of the history's leading records it
// holds. A file whose identity is not known is never found again.
struct KnownFile {
    FileIdentity identity;
    size_t records;
};

constexpr int kKnownFiles = 4;

struct DataFileLedger {
    KnownFile files[kKnownFiles]; // the one written last first; the oldest goes when a new one comes
    // A file that an append of this run created for the whole history and could neither fill
    // nor be sure to have removed: while it is at the path without a byte, the history is owed
    // to it whole.
    bool owedWhole;
    FileIdentity created;
    DataFileMark mark;
};

// What an append finds at the path.
struct FoundFile {
    bool createdNow;       // the path was empty, and this append created the file
    FileIdentity identity;
    uint64_t size;
    uint64_t writeTime;    // 0 when the file system gave none
    const unsigned char* last; // the last bytes before `size`, as many as a mark keeps; null when not read
};

struct AppendDecision {
    bool whole;         // every record of the history goes in: the file holds none of them
    size_t firstRecord; // else this run's records from this one on
    bool planEnd;       // the file's end must be read and judged before the records go in
};

// Whether the file found ends as this run's own last append left it: the same length, the write
// time that the append set, to the tick, and the same last bytes. Its identity aside: a copy of
// it that kept its time holds the same records, and lacks the same ones.
bool EndAsLastLeft(const DataFileMark& mark, const FoundFile& found);

// What the append owes the file found, given `waiting`, the first record that no data file has
// got yet:
//  - the whole history to a file that this append created, and to the one that an earlier
//    append created and left empty, as long as it is the same file and still has no byte;
//  - to a file that this run wrote or loaded, every record that it has not got (a drive that
//    went away and came back holds the file that this run loaded, not the one it made meanwhile);
//  - to any other file, the user's, only the records still waiting.
// The end needs no second look only when the file is the one that this run's own last append
// left, with the same length, write time and last bytes.
AppendDecision DecideAppend(const DataFileLedger& ledger, const FoundFile& found, size_t waiting);

// The file that the load read, holding `records`: the one file known so far.
void NoteLoadedFile(DataFileLedger* ledger, const FileIdentity& identity, size_t records);
// An append that went in whole: the file now holds the first `records`, and is the one written
// last. The mark is its end, or none (mark.set false).
void NoteAppended(DataFileLedger* ledger, const FileIdentity& identity, size_t records, const DataFileMark& mark);
// A file that an append created and then could not fill: `gone` once it is surely removed.
void NoteUnfilledFile(DataFileLedger* ledger, const FileIdentity& identity, bool gone);
// The history's records from `count` on went (an undo, Clear History): no file holds them now.
void ForgetRecordsFrom(DataFileLedger* ledger, size_t count);
// A record went into the history before the one at `index`: the records after it move on by one.
void NoteRecordInserted(DataFileLedger* ledger, size_t index);
