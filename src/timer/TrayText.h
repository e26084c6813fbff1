// The notification icon's tip and balloon texts; window-free.
#pragma once

#include <cstddef>
#include <cstdint>

// The tip: the product title, and below it either the counter against the interval while the
// user waits, or that Smoke! is allowed. Cut to fit the buffer of the given size.
void FormatTrayTip(bool smokeAllowed, uint32_t minutesElapsed, int32_t interval, char* buffer, size_t size);

// The balloon shown once when the interval has passed.
inline constexpr char kSmokeAllowedBalloon[] = "The interval has passed: Smoke! is allowed.";
