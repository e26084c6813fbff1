// The local clock, read for the time that a new record keeps.
#pragma once

#include "common/RecordTime.h"

// Now, to the minute, with the local clock's offset from UTC. Kept in a file of its own so
// that a test can link a stand-in that gives the times it chooses.
RecordTime CurrentRecordTime();

// The year on the local clock now. Reading it never moves a test's stand-in clock on.
int32_t CurrentLocalYear();
