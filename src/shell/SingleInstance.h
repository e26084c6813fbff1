// A second start of Quellar, while one copy runs: the running copy is asked to show itself.
#pragma once

#include <windows.h>

// The message that asks the running copy's main window to show itself and come forward.
UINT ShowRunningCopyMessage();

// Asks the running copy, whichever window it has open, to show its main window. The copy that
// asks has just been started by the user, so it may let the other take the foreground.
void AskRunningCopyToShow();
