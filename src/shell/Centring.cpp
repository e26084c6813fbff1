// Where a dialog goes when it is centred over its owner and kept inside the work area.
#include "shell/Centring.h"

namespace {

// Places a span of the given length whose proposed start may stick out of [low, high):
// the low edge wins, and the high edge is only tested when the low edge did not apply.
int32_t ClampStart(int32_t start, int32_t length, int32_t low, int32_t high) {
    if (start < low) {
        return low;
    }
    if (start + length > high) {
        return high - length;
    }
    return start;
}

} // namespace

Box CentreOver(const Box& dialog, const Box& parent, int32_t parentNormalLeft, int32_t parentNormalTop,
               const Box& workArea) {
    const int32_t centreX = (parent.right - parent.left) / 2 + parentNormalLeft;
    const int32_t centreY = (parent.bottom - parent.top) / 2 + parentNormalTop;
    const int32_t width = dialog.right - dialog.left;
    const int32_t height = dialog.bottom - dialog.top;
    const int32_t x = ClampStart(centreX - width / 2, width, workArea.left, workArea.right);
    const int32_t y = ClampStart(centreY - height / 2, height, workArea.top, workArea.bottom);
    return Box{x, y, x + width, y + height};
}

Box FitInside(const Box& window, const Box& workArea) {
    auto fit = [](int32_t start, int32_t length, int32_t low, int32_t high, int32_t* fittedLength) {
        const int32_t room = high - low;
        *fittedLength = length < room ? length : room;
        if (start + *fittedLength > high) {
            start = high - *fittedLength;
        }
        return start < low ? low : start;
    };
    int32_t width = 0;
    int32_t height = 0;
    const int32_t x = fit(window.left, window.right - window.left, workArea.left, workArea.right, &width);
    const int32_t y = fit(window.top, window.bottom - window.top, workArea.top, workArea.bottom, &height);
    return Box{x, y, x + width, y + height};
}
