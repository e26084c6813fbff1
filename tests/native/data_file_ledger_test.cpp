// What an append owes the file that it finds at the data file's path: the whole history only to
// the empty file that this run made for it, every missing record to a file that this run knows,
// the waiting records to any other; and when the file's end may be trusted without reading it.
#include <gtest/gtest.h>

#include <vector>

#include "history/DataFileLedger.h"

namespace {

constexpr FileIdentity kLoaded = {true, 0x5a000000, 12};  // the file that the load read
constexpr FileIdentity kMade = {true, 0x5a000000, 13};    // made by an append while the first was away
constexpr FileIdentity kOther = {true, 0x5a000000, 14};   // never seen: the user's
constexpr FileIdentity kOtherVolume = {true, 0, 12};      // the same index on another volume
constexpr FileIdentity kUnknown = {false, 0, 0};          // a file system that tells no identity
const unsigned char kEnd[4] = {'\n', 'S', '\r', '\n'};
const unsigned char kOtherEnd[4] = {'\n', 'C', '\r', '\n'};

DataFileMark MarkOf(const FileIdentity& file, uint64_t size, uint64_t writeTime) {
    return {true, file, size, writeTime, {'\n', 'S', '\r', '\n'}};
}

struct Case {
    const char* what;
    FoundFile found;
    bool whole;
    size_t firstRecord;
    bool planEnd;
};

void ExpectDecisions(const DataFileLedger& ledger, size_t waiting, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const AppendDecision owed = DecideAppend(ledger, c.found, waiting);
        EXPECT_EQ(owed.whole, c.whole) << c.what;
        if (!c.whole) {
            EXPECT_EQ(owed.firstRecord, c.firstRecord) << c.what;
            EXPECT_EQ(owed.planEnd, c.planEnd) << c.what;
        }
    }
}

// 3,000 records loaded; the file deleted, and the new one that a press made could be neither
// filled nor removed (a full disk, a scanner holding it): 3,002 records now, 3,000 in a file.
TEST(DataFileLedger, TheWholeHistoryGoesOnlyIntoTheEmptyFileThatThisRunMade) {
    DataFileLedger ledger = {};
    NoteLoadedFile(&ledger, kLoaded, 3000);
    NoteUnfilledFile(&ledger, kMade, false);
    ExpectDecisions(ledger, 3000, {
        {"a file made by this very append", {true, kOther, 0, 0, nullptr}, true, 0, false},
        {"the file it made, still empty", {false, kMade, 0, 500, nullptr}, true, 0, false},
        {"the file it made, with bytes since", {false, kMade, 6, 500, nullptr}, false, 3000, true},
        {"the loaded file, restored from the Recycle Bin", {false, kLoaded, 48000, 500, nullptr}, false, 3000, true},
        {"a restored copy of it", {false, kOther, 48000, 500, nullptr}, false, 3000, true},
        {"another empty file", {false, kOther, 0, 500, nullptr}, false, 3000, true},
        {"the same index on another volume", {false, kOtherVolume, 0, 500, nullptr}, false, 3000, true},
        {"a file system that tells no identity", {false, kUnknown, 0, 500, nullptr}, false, 3000, true},
    });

    // Confirmed gone, the file is owed nothing; filled at last, it is owed nothing more.
    DataFileLedger gone = ledger;
    NoteUnfilledFile(&gone, kMade, true);
    ExpectDecisions(gone, 3000, {{"gone, then the same index again", {false, kMade, 0, 500, nullptr}, false, 3000, true}});
    NoteAppended(&ledger, kMade, 3002, MarkOf(kMade, 48032, 900));
    ExpectDecisions(ledger, 3002, {{"filled, then emptied", {false, kMade, 0, 500, nullptr}, false, 3002, true}});

    // Where no identity is told at all, an empty file is the only one that cannot be doubled.
    DataFileLedger blind = {};
    NoteLoadedFile(&blind, kUnknown, 3000);
    NoteUnfilledFile(&blind, kUnknown, false);
    ExpectDecisions(blind, 3000, {
        {"empty, no identity", {false, kUnknown, 0, 500, nullptr}, true, 0, false},
        {"holding records, no identity", {false, kUnknown, 48000, 500, nullptr}, false, 3000, true},
    });
}

// Loaded 100 records from a drive; while it was away a press made a new file (101); the drive
// came back with the loaded file, which lacks the 101st record.
TEST(DataFileLedger, AFileThatThisRunKnowsGetsEveryRecordItLacks) {
    DataFileLedger ledger = {};
    NoteLoadedFile(&ledger, kLoaded, 100);
    NoteAppended(&ledger, kMade, 101, MarkOf(kMade, 1616, 900));
    ExpectDecisions(ledger, 101, {
        {"the loaded file back", {false, kLoaded, 1600, 800, nullptr}, false, 100, true},
        {"the file made meanwhile", {false, kMade, 1616, 900, kEnd}, false, 101, false},
        {"a file never seen", {false, kOther, 1600, 800, nullptr}, false, 101, true},
    });

    // Written again, the loaded file comes first; after an undo or a Clear History no file holds
    // more records than the history has; a record put in before the ones saved moves them on.
    NoteAppended(&ledger, kLoaded, 103, DataFileMark{});
    ForgetRecordsFrom(&ledger, 102);
    NoteRecordInserted(&ledger, 50);
    ExpectDecisions(ledger, 103, {
        {"the loaded file", {false, kLoaded, 1648, 800, nullptr}, false, 103, true},
        {"the file made meanwhile", {false, kMade, 1616, 900, kEnd}, false, 102, true},
    });
    ForgetRecordsFrom(&ledger, 0);
    ExpectDecisions(ledger, 0, {{"after Clear History", {false, kMade, 1616, 900, nullptr}, false, 0, true}});

    // Only the last few files are remembered.
    for (uint64_t index = 100; index < 100 + kKnownFiles; ++index) {
        NoteAppended(&ledger, {true, 1, index}, 7, DataFileMark{});
    }
    ExpectDecisions(ledger, 9, {
        {"a file written lately", {false, {true, 1, 100}, 10, 1, nullptr}, false, 7, true},
        {"the oldest, forgotten", {false, kLoaded, 10, 1, nullptr}, false, 9, true},
    });
}

// Only this run's own last append leaves an end that needs no second look: its length, the
// write time that it set itself and its last bytes. A load or an undo leaves no mark, since on a
// file system that keeps whole seconds (or FAT's two) another program's same-length rewrite
// within that second shows the time that the load saw.
TEST(DataFileLedger, OnlyOwnLastAppendIsTrustedToEndAsItLeftIt) {
    DataFileLedger ledger = {};
    NoteLoadedFile(&ledger, kLoaded, 3);
    ExpectDecisions(ledger, 3, {{"after the load", {false, kLoaded, 37, 1000, kEnd}, false, 3, true}});

    NoteAppended(&ledger, kLoaded, 4, MarkOf(kLoaded, 37, 1234567));
    ExpectDecisions(ledger, 4, {
        {"as the append left it", {false, kLoaded, 37, 1234567, kEnd}, false, 4, false},
        {"the time rounded to the second", {false, kLoaded, 37, 1230000, kEnd}, false, 4, true},
        {"rewritten, same length and ending", {false, kLoaded, 37, 1234568, kEnd}, false, 4, true},
        {"longer", {false, kLoaded, 40, 1234567, kEnd}, false, 4, true},
        {"another ending", {false, kLoaded, 37, 1234567, kOtherEnd}, false, 4, true},
        {"the ending unread", {false, kLoaded, 37, 1234567, nullptr}, false, 4, true},
        {"no write time to be had", {false, kLoaded, 37, 0, kEnd}, false, 4, true},
        {"another file just like it", {false, kOther, 37, 1234567, kEnd}, false, 4, true},
    });
    // The file's identity need not be asked when its end is as the append left it: a copy
    // that kept the time lacks the same records.
    EXPECT_TRUE(EndAsLastLeft(ledger.mark, {false, kOther, 37, 1234567, kEnd}));
    EXPECT_FALSE(EndAsLastLeft(ledger.mark, {false, kLoaded, 37, 1230000, kEnd}));
    NoteAppended(&ledger, kLoaded, 4, MarkOf(kLoaded, 37, 0)); // the time could not be set
    ExpectDecisions(ledger, 4, {{"a mark without a time", {false, kLoaded, 37, 0, kEnd}, false, 4, true}});
}

} // namespace
