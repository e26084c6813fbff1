// The history as a spreadsheet reads it: comma-separated values, one line per record; window-free.
#pragma once

#include <cstddef>

#include "history/DataFileFormat.h"

// A header line, then one line per record, each ended by CR LF: the record's number (its place
// in the history, counted from 1), its local date and time, the local clock's offset from UTC,
// the same local moment in one cell, that moment in UTC, its minutes and its kind. A record
// without a time leaves its six time cells empty:
//   Number,Date,Time,Offset,Date and Time,UTC,Minutes,Kind
//   1,2026-12-23,15:04,UTC+01:00,2026-12-23T15:04:00,2026-12-23T14:04:00Z,42,Smoke
//   2,,,,,,130,Cheat
// The cell of both local date and time is written with seconds and without an offset, the one
// form of it that spreadsheets import as a date and time by default. The UTC cell ends in "Z";
// it has the same width throughout, so it sorts in time order even as text, across changes of
// zone and of summer time where the local cells do not. The offset carries "UTC" before its
// sign, so that no spreadsheet takes it for a number, a time or a formula. No field holds a
// comma, a quote or a line end, so none is quoted; the text is plain ASCII, and so UTF-8 too.

// Where the text goes, in pieces: `write` returns false when it could not take one.
struct ByteSink {
    void* context;
    bool (*write)(void* context, const char* bytes, size_t length);
};

enum class CsvStatus {
    Done,
    Corrupt,     // the data file does not load: a line without any character, or a kind that is none
    ReadFailed,  // reading the data file failed before its end
    WriteFailed, // the sink refused a piece
};

// The whole history: every record that the data file holds (none when `dataFile` is null; a
// last record that lacks only its line end counts, as the next append completes it), then the
// records that it has not got yet, `waiting`, in the data file's own form, as the next save
// will append them. The records are read one at a time and the text handed on in
// pieces of a few KiB, so a history of any length takes little memory. A data file that does
// not load stops the text with its status: what the sink took by then is to be dropped.
CsvStatus WriteHistoryCsv(ByteSource* dataFile, const char* waiting, size_t waitingSize, ByteSink sink);
