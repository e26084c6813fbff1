// How the controls of a resizable dialog follow its size; window-free.
#include "shell/ResizeLayout.h"

namespace {

// Truncates toward zero, the same way for every edge, so that two edges with the same share
// of the same change always land on the same pixel. The change is taken as whole hundreds and
// a rest of the same sign, so that only 32-bit numbers are divided (on this 32-bit target a
// 64-bit division is a call into the run-time library); the product keeps 64 bits.
int32_t ShareOf(int32_t change, int16_t share) {
    const int32_t hundreds = change / 100;
    const int32_t rest = change % 100;
    return static_cast<int32_t>(static_cast<int64_t>(hundreds) * share + rest * share / 100);
}

} // namespace

Box FollowResize(const Box& box, int32_t dx, int32_t dy, const EdgeShares& shares) {
    Box moved = {box.left + ShareOf(dx, shares.left), box.top + ShareOf(dy, shares.top),
                 box.right + ShareOf(dx, shares.right), box.bottom + ShareOf(dy, shares.bottom)};
    if (moved.right < moved.left) {
        moved.right = moved.left;
    }
    if (moved.bottom < moved.top) {
        moved.bottom = moved.top;
    }
    return moved;
}
