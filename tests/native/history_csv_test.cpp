// The history as comma-separated values: the header, one line per record, and the fields of
// timed and untimed records.
#include <gtest/gtest.h>

#include <string>

#include "history/HistoryCsv.h"

namespace {

std::string Csv(const HistoryRecords& records) {
    ByteBuffer out;
    AppendHistoryCsv(&out, records);
    EXPECT_FALSE(out.Failed());
    return std::string(out.Data() == nullptr ? "" : out.Data(), out.Size());
}

RecordTime At(CivilDate date, int hour, int minute, int offset) {
    const RecordTime time = MakeRecordTime(date, hour, minute, offset);
    EXPECT_TRUE(HasTime(time));
    return time;
}

TEST(HistoryCsv, EveryRecordOnALineOfItsOwnAfterTheHeader) {
    HistoryRecords records;
    const HistoryRecord rows[] = {
        {42, At({2026, 12, 23}, 15, 4, 60), EntryKind::Smoke, true},
        {130, kNoTime, EntryKind::Cheat, true},       // stored before times were kept
        {-5, At({2027, 1, 1}, 0, 0, 0), EntryKind::Bulk, false}, // hand-edited minutes; UTC itself
        {7, At({2026, 3, 9}, 23, 59, -(5 * 60 + 30)), EntryKind::Smoke, false},
        {0, {INT32_MAX, 0}, EntryKind::Bulk, false}, // a time past the years that can be written
        {9999999, At({1, 1, 1}, 0, 0, 18 * 60), EntryKind::Cheat, false},
    };
    for (const HistoryRecord& row : rows) {
        ASSERT_TRUE(records.Append(row));
    }
    EXPECT_EQ(Csv(records),
              "Number,Date,Time,Offset,Minutes,Kind\r\n"
              "1,2026-12-23,15:04,UTC+01:00,42,Smoke\r\n"
              "2,,,,130,Cheat\r\n"
              "3,2027-01-01,00:00,UTC+00:00,-5,Bulk\r\n"
              "4,2026-03-09,23:59,UTC-05:30,7,Smoke\r\n"
              "5,,,,0,Bulk\r\n"
              "6,0001-01-01,00:00,UTC+18:00,9999999,Cheat\r\n");
}

TEST(HistoryCsv, NoRecordsGiveTheHeaderAlone) {
    HistoryRecords records;
    EXPECT_EQ(Csv(records), "Number,Date,Time,Offset,Minutes,Kind\r\n");
}

} // namespace
