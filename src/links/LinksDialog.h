// The Links dialog: a check box per link location, and Process to make the shortcuts match.
#pragma once

#include <windows.h>

// Dialog procedure of IDD_LINKS; returns FALSE for every message.
INT_PTR CALLBACK LinksDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
