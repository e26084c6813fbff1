// The charts' colours in the system's colour scheme.
#pragma once

#include "stats/ChartColours.h"

// Read afresh at each call, so that a chart painted after a change of the colours or of high
// contrast follows it.
ChartColours SystemChartColours();
