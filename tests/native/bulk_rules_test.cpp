// Bulk Smoke's share of the counter and its accepted counts.
#include <gtest/gtest.h>

#include "timer/IntervalRules.h"

namespace {

// Checks, by a table and at the limits, that a bulk entry's share is a whole-number division and
// that counts from 0 to kLargestBulkCount are accepted.
TEST(BulkRules, SharesTheCounterEvenly) {
    struct Case { uint32_t minutes; int32_t count; int32_t share; };
    // Shares round down, so 9999999 over 2 is 4999999, and a count of 0 gives 0 instead of
    // dividing by zero.
    const Case cases[] = {
        {100, 3, 33}, {100, 1, 100}, {2, 5, 0}, {9999999, 2, 4999999}, {0, 4, 0}, {100, 0, 0},
        {9999999, kLargestBulkCount, 999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BulkShare(c.minutes, c.count), c.share) << c.minutes << " / " << c.count;
    }
}

TEST(BulkRules, AcceptsCountsFromZeroToTheLimit) {
    EXPECT_TRUE(BulkCountAccepted(0));
    EXPECT_TRUE(BulkCountAccepted(1));
    EXPECT_TRUE(BulkCountAccepted(kLargestBulkCount));
    EXPECT_FALSE(BulkCountAccepted(kLargestBulkCount + 1));
    EXPECT_FALSE(BulkCountAccepted(-1));
    EXPECT_FALSE(BulkCountAccepted(INT32_MAX));
    EXPECT_FALSE(BulkCountAccepted(INT32_MIN));
}

} // namespace
