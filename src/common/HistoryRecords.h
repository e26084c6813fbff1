// The history's records, the one store of the history while the program runs; window-free.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/EntryKind.h"
#include "common/RecordTime.h"

struct HistoryRecord {
    int32_t minutes;
    RecordTime time;
    EntryKind kind;
    bool loaded; // read from the data file at start-up (tagged ">"), else made in this run ("#")
};

// The records in the order in which they were added. Memory that runs out refuses the record;
// the records held stay as they are.
class HistoryRecords {
public:
    HistoryRecords() = default;
    ~HistoryRecords();
    HistoryRecords(const HistoryRecords&) = delete;
    HistoryRecords& operator=(const HistoryRecords&) = delete;
    // A move hands the records over and leaves the source empty.
    HistoryRecords(HistoryRecords&& other) noexcept;
    HistoryRecords& operator=(HistoryRecords&& other) noexcept;

    size_t Count() const { return count_; }
    const HistoryRecord& operator[](size_t index) const { return records_[index]; }
    const HistoryRecord* begin() const { return records_; }
    const HistoryRecord* end() const { return records_ + count_; }

    // False when no memory was left for the record; it is then not kept.
    bool Append(const HistoryRecord& record);
    // The same, with the record put before the one at `index` (at most Count()).
    bool Insert(size_t index, const HistoryRecord& record);
    // Drops the last `count` records (all of them when there are fewer); the rest stay as they are.
    void RemoveLast(size_t count);
    // Empties the store and gives its memory back.
    void Clear();

private:
    HistoryRecord* records_ = nullptr;
    size_t count_ = 0;
    size_t capacity_ = 0;
};
