// The one call that hands the notification icon's record to the shell.
#pragma once

#include <windows.h>

struct TrayIconRecord;

// Shell_NotifyIconA with the record. Kept in a file of its own so that a test can link a
// stand-in that records what the program hands the shell.
BOOL NotifyShell(DWORD action, TrayIconRecord* record);
