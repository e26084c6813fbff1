// Where a dialog goes when it is centred over its owner and kept inside the work area;
// window-free.
#pragma once

#include <cstdint>

struct Box {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// The dialog's new rectangle (its size unchanged). The owner's size comes from its window
// rectangle and its corner from its placement's normal position. Halvings truncate toward
// zero. On each axis the dialog is moved back from the far edge of the work area, then from its
// near edge, so that one larger than the work area starts at the near edge, caption in sight.
Box CentreOver(const Box& dialog, const Box& parent, int32_t parentNormalLeft, int32_t parentNormalTop,
               const Box& workArea);

// A window's rectangle inside the work area: no larger than the area on either axis, and moved
// in where it sticks out, its top left corner last so that the caption always stays in reach.
Box FitInside(const Box& window, const Box& workArea);
