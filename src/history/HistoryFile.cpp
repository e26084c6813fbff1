// The history data file: loading it into the history list at start-up, appending to it at the end.
#include "history/HistoryFile.h"

void LoadHistory(HWND /*window*/) {}

void SaveHistory(HWND /*window*/) {}
