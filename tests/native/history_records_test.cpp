// The history's record store: order kept across its growth, moves and clearing.
#include <gtest/gtest.h>

#include "common/HistoryRecords.h"

TEST(HistoryRecords, KeepsEveryRecordInOrderAcrossGrowthMovesAndClearing) {
    HistoryRecords records;
    for (int32_t i = 0; i < 5000; ++i) {
        ASSERT_TRUE(records.Append({i, {i * 60, 60}, i % 2 ? EntryKind::Cheat : EntryKind::Smoke, i < 100}));
    }
    ASSERT_EQ(records.Count(), 5000u);
    for (int32_t i = 0; i < 5000; ++i) {
        const HistoryRecord& r = records[static_cast<size_t>(i)];
        ASSERT_EQ(r.minutes, i);
        ASSERT_EQ(r.time.localMinutes, i * 60);
        ASSERT_EQ(r.kind, i % 2 ? EntryKind::Cheat : EntryKind::Smoke);
        ASSERT_EQ(r.loaded, i < 100);
    }

    // Taking back the last records keeps the others; more than there are leaves none.
    records.RemoveLast(3);
    ASSERT_EQ(records.Count(), 4997u);
    EXPECT_EQ(records[4996].minutes, 4996);
    ASSERT_TRUE(records.Append({-1, kNoTime, EntryKind::Bulk, false}));
    EXPECT_EQ(records[4997].minutes, -1);
    records.RemoveLast(1);

    HistoryRecords moved(static_cast<HistoryRecords&&>(records));
    EXPECT_EQ(records.Count(), 0u);
    EXPECT_EQ(moved.Count(), 4997u);
    EXPECT_EQ(moved[4996].minutes, 4996);

    moved.RemoveLast(5000);
    EXPECT_EQ(moved.Count(), 0u);
    moved.Clear();
    EXPECT_EQ(moved.Count(), 0u);
    ASSERT_TRUE(moved.Append({7, kNoTime, EntryKind::Bulk, false}));
    EXPECT_EQ(moved.Count(), 1u);
    EXPECT_EQ(moved[0].minutes, 7);
    EXPECT_FALSE(HasTime(moved[0].time));
}

// A record put in the middle moves those after it down one and keeps every other in its place,
// also across a growth; a place past the end is refused.
TEST(HistoryRecords, InsertPutsARecordBeforeTheOneAtItsPlace) {
    HistoryRecords records;
    for (int32_t i = 0; i < 256; ++i) {
        ASSERT_TRUE(records.Append({i, kNoTime, EntryKind::Smoke, false}));
    }
    ASSERT_TRUE(records.Insert(3, {-1, kNoTime, EntryKind::Cheat, true}));
    ASSERT_TRUE(records.Insert(records.Count(), {-2, kNoTime, EntryKind::Bulk, true}));
    EXPECT_FALSE(records.Insert(records.Count() + 1, {-3, kNoTime, EntryKind::Bulk, true}));
    ASSERT_EQ(records.Count(), 258u);
    EXPECT_EQ(records[2].minutes, 2);
    EXPECT_EQ(records[3].minutes, -1);
    EXPECT_TRUE(records[3].loaded);
    EXPECT_EQ(records[4].minutes, 3);
    EXPECT_EQ(records[256].minutes, 255);
    EXPECT_EQ(records[257].minutes, -2);
}
