// The program's one message loop.
#pragma once

// Waits without polling until a quit message arrives, dispatches what the queue still holds,
// and hands the quit to the main window (whose handler saves the history) on the way out.
void RunMessageLoop();
