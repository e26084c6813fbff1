// File > Export History...: the history written as a spreadsheet's file where the user chooses.
#pragma once

#include <windows.h>

// Asks for the file with the common Save As dialog, in the documents folder, under the name
// Quellar-history-<today>.csv, then writes every record that the history holds: the data
// file's and those that it has not got yet, whatever the list shows. The data file, its backup
// and its cuts file are refused as targets, and the dialog comes again. A write that fails is
// told in a box owned by `window`, with the system's reason, and leaves nothing under the
// chosen name. The data file is not touched.
void ExportHistory(HWND window);
