// The one call that hands the notification icon's record to the shell.
#include "shell/NotifyShell.h"

#include <shellapi.h>

#include "shell/ShellState.h"

BOOL NotifyShell(DWORD action, TrayIconRecord* record) {
    return Shell_NotifyIconA(action, reinterpret_cast<PNOTIFYICONDATAA>(record));
}
