// The About box: version, rights, licence and disclaimer, and the product web page.
#pragma once

#include <windows.h>

// Dialog procedure of IDD_ABOUT; returns FALSE for every message.
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
