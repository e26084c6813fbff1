// The history's part of the program-wide record: the records, the documents folder, what the
// data file holds of them, and the starting interval that the load works out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/HistoryRecords.h"
#include "common/PathText.h"
#include "common/Product.h"
#include "history/DataFileFormat.h"
#include "history/DataFileLedger.h"

// Where the last append of this run put its bytes: in which file, the line end that the file's
// end needed (often none), then the records, up to `end`. An undo takes records back from there.
struct AppendedSpan {
    bool set;
    FileIdentity file;
    uint64_t begin;
    uint64_t end;
    const char* lineEnd;
};

struct HistoryState {
    int32_t defaultInterval = 9999999;  // interval written into the interval box at start-up
    static constexpr int32_t intervalCeiling = 9999999; // bound of the counter and of every interval written; never changed
    HistoryRecords history;             // the history: every record loaded or made, in order
    int32_t nextEntryNumber = 1;        // number of the next history row
    size_t insertedRecords = 0;         // records put in before newer ones (a last record that an append completed)
    int selectedRow = -1;               // the row that the list was last told to select (it may have changed since)
    PathChar documentsPath[kLongestPath + 1] = {}; // the user's documents folder
    bool documentsValid = false;        // documentsPath came from the registry and exists
    bool documentsTooLong = false;      // the registry value was refused as longer than Windows allows
    size_t savedRowCount = 0;           // leading history records already in the data file (loaded or saved)
    ByteBuffer heldRecords;             // bytes of records cleared from the history before a save wrote them
    ByteBuffer refusedRecords;          // bytes of records made while the history was too full to take them, not yet saved
    bool historyRefused = false;        // the history could not take a record for want of memory
    bool historyFullShown = false;      // the user was told so
    DataFileLedger dataFiles = {};      // the files found at the data file's path, and the end that the last append left
    AppendedSpan lastAppend = {};       // what the last append of this run wrote, and where
    bool saveFailureShown = false;      // the user was asked about the saves that keep failing
    unsigned exploreAsked = 0;          // Explore was asked since the last good save: bit 0 the data file, bit 1 the cuts file
    bool finalSaveDeclined = false;     // the user gave up a save at the program's end: later ones ask nothing
    unsigned endSaves = 0;              // saves at the program's end begun so far, so that an earlier save that asked knows it was taken over
    // What the load found for a start to go on from: whether the long gaps set the starting
    // interval, and the newest record in the file (a last one that lacks only its line end
    // included: the next append completes it).
    bool startingIntervalSet = false;
    bool newestInFile = false;
    DataRecord newestRecord = {};
    void (*changed)() = nullptr;        // told after every change of the records (the Statistics window follows)
};

// The history's part of AppState (app/AppState.h), which holds the one instance.
extern HistoryState& g_history;
