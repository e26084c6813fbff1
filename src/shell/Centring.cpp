// Where a dialog goes when it is centred over its owner and kept inside the work area.
#include "shell/Centring.h"

namespace {

// Places a span of the given length whose proposed start may stick out of [low, high): moved
// back from the high edge, then from the low edge, so that a span longer than the room starts
// at the low edge. A dialog taller than the work area then keeps its caption on the screen.
int32_t ClampStart(int32_t start, int32_t length, int32_t low, int32_t high) {
    if (start + length > high) {
        start = high - length;
    }
    return start < low ? low : start;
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
    const int32_t roomX = workArea.right - workArea.left;
    const int32_t roomY = workArea.bottom - workArea.top;
    const int32_t width = window.right - window.left < roomX ? window.right - window.left : roomX;
    const int32_t height = window.bottom - window.top < roomY ? window.bottom - window.top : roomY;
    const int32_t x = ClampStart(window.left, width, workArea.left, workArea.right);
    const int32_t y = ClampStart(window.top, height, workArea.top, workArea.bottom);
    return Box{x, y, x + width, y + height};
}
