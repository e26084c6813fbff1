// The DPI at which the shell draws the notification area.
#pragma once

// The DPI of the primary monitor, where the task bar shows the notification icon. Kept in a
// file of its own so that a test can link a stand-in that gives the DPI it chooses.
int ShellDpi();
