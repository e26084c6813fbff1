// The history as a spreadsheet reads it: comma-separated values, one line per record; window-free.
#pragma once

#include "common/HistoryRecords.h"
#include "history/DataFileFormat.h"

// A header line, then one line per record, each ended by CR LF: the record's number (its place
// in the history, counted from 1, as the list shows it), its local date and time, the local
// clock's offset from UTC, its minutes and its kind. A record without a time leaves the date,
// time and offset empty:
//   Number,Date,Time,Offset,Minutes,Kind
//   1,2026-12-23,15:04,UTC+01:00,42,Smoke
//   2,,,,130,Cheat
// The offset carries "UTC" before its sign, so that no spreadsheet takes it for a number, a
// time or a formula. No field holds a comma, a quote or a line end, so none is quoted; the
// text is plain ASCII, and so UTF-8 as well.
void AppendHistoryCsv(ByteBuffer* out, const HistoryRecords& records);
