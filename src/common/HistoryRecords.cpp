// The history's records, the one store of the history while the program runs; window-free.
#include "common/HistoryRecords.h"

#include <cstdlib>
#include <cstring>

// Keeps the records in one heap block that a single object owns, so a move passes the pointer on
// and copies no record. Insert relies on Append, the one place where the block grows.
HistoryRecords::~HistoryRecords() { std::free(records_); }

// The members start out null and zero, so the assignment's free has nothing to release.
HistoryRecords::HistoryRecords(HistoryRecords&& other) noexcept { *this = static_cast<HistoryRecords&&>(other); }

HistoryRecords& HistoryRecords::operator=(HistoryRecords&& other) noexcept {
    if (this != &other) {
        std::free(records_);
        records_ = other.records_;
        count_ = other.count_;
        capacity_ = other.capacity_;
        other.records_ = nullptr;
        other.count_ = 0;
        other.capacity_ = 0;
    }
    return *this;
}

bool HistoryRecords::Append(const HistoryRecord& record) {
    if (count_ == capacity_) {
        // Doubling keeps a load of many records to a few dozen moves.
        const size_t capacity = capacity_ ? capacity_ * 2 : 256;
        if (capacity > SIZE_MAX / sizeof(HistoryRecord)) {
            return false;
        }
        // Held apart from records_, since a failed realloc leaves the old block valid and still
        // owned.
        auto* grown = static_cast<HistoryRecord*>(std::realloc(records_, capacity * sizeof(HistoryRecord)));
        if (!grown) {
            return false;
        }
        records_ = grown;
        capacity_ = capacity;
    }
    records_[count_++] = record;
    return true;
}

bool HistoryRecords::Insert(size_t index, const HistoryRecord& record) {
    if (index > count_ || !Append(record)) {
        return false;
    }
    // Append has already raised count_: inserting at 1 among 3 records makes it 4, and 4 - 1 - 1 =
    // 2 records move up, over the appended copy.
    std::memmove(records_ + index + 1, records_ + index, (count_ - 1 - index) * sizeof(HistoryRecord));
    records_[index] = record;
    return true;
}

// The block keeps its capacity for later appends.
void HistoryRecords::RemoveLast(size_t count) { count_ = count < count_ ? count_ - count : 0; }

void HistoryRecords::Clear() {
    std::free(records_);
    records_ = nullptr;
    count_ = 0;
    capacity_ = 0;
}
