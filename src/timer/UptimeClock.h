// The clock that the minute counter follows: milliseconds since the system started, running
// through sleep and hibernation and never set back by the user.
#pragma once

#include <cstdint>

// Kept in a file of its own so that a test can link a clock that it moves itself.
uint64_t UptimeMilliseconds();
