// How the controls of a resizable dialog follow its size; window-free.
#pragma once

#include <cstdint>

#include "shell/Centring.h"

// The share of the dialog's change in size by which each edge of a control moves, in
// hundredths: left and right of the change in width, top and bottom of the change in height.
// {0, 0, 100, 0} stretches a control across; {100, 100, 100, 100} keeps it in the corner.
struct EdgeShares {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
};

// The control's box when the dialog is `dx` wider and `dy` taller (either may be negative)
// than when `box` was measured. Edges that share a share move alike, so controls that touch
// keep touching; a box squeezed past empty stays empty instead of turning inside out.
Box FollowResize(const Box& box, int32_t dx, int32_t dy, const EdgeShares& shares);
