// Reading the decimal numbers that users type into edit boxes; window-free.
#pragma once

#include <cstdint>

// Converts text as the interval and count boxes read it: leading white space is skipped, one
// optional sign is taken, then digits up to the first other character; no digits give 0.
// A number beyond the signed 32-bit range reads as that range's nearest limit.
int32_t ReadNumberText(const char* text);
