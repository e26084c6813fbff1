// Bulk Smoke: records several cigarettes at once, sharing the counted minutes out among them.
#pragma once

#include <windows.h>

INT_PTR CALLBACK BulkDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
