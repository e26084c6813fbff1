// The local clock, read for the time that a new record keeps.
#include "history/LocalClock.h"

// Records keep no time yet.
RecordTime CurrentRecordTime() { return kNoTime; }
