// How a control's edges follow the size of a resizable dialog.
#include <gtest/gtest.h>

#include "shell/ResizeLayout.h"

namespace {

TEST(ResizeLayout, EdgesMoveByTheirShareOfTheChange) {
    constexpr Box kBox = {10, 20, 110, 70};
    struct Case {
        const char* name;
        int32_t dx, dy;
        EdgeShares shares;
        Box want;
    };
    const Case cases[] = {
        {"kept in place", 40, 30, {0, 0, 0, 0}, kBox},
        {"stretched across", 40, 30, {0, 0, 100, 0}, {10, 20, 150, 70}},
        {"kept in the bottom right corner", 40, -15, {100, 100, 100, 100}, {50, 5, 150, 55}},
        // 57 hundredths of 7 and of -7 truncate toward zero alike, so neighbours stay apart by
        // the same amount whichever way the size changes.
        {"a share that does not divide, growing", 0, 7, {0, 57, 100, 57}, {10, 23, 110, 73}},
        {"a share that does not divide, shrinking", 0, -7, {0, 57, 100, 57}, {10, 17, 110, 67}},
        {"a share of a large change", 0, 2000000000, {0, 0, 0, 57}, {10, 20, 110, 1140000070}},
        // Squeezed past nothing, it stays empty at its left or top edge.
        {"squeezed past empty", -150, -80, {0, 0, 100, 100}, {10, 20, 10, 20}},
        {"its top pushed past its bottom", 0, 100, {0, 100, 0, 0}, {10, 120, 110, 120}},
    };
    for (const Case& c : cases) {
        const Box got = FollowResize(kBox, c.dx, c.dy, c.shares);
        EXPECT_EQ(got.left, c.want.left) << c.name;
        EXPECT_EQ(got.top, c.want.top) << c.name;
        EXPECT_EQ(got.right, c.want.right) << c.name;
        EXPECT_EQ(got.bottom, c.want.bottom) << c.name;
    }
}

} // namespace
