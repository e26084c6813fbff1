// The paths under the documents folder: data folder, data file, backup and cuts file; window-free header.
#pragma once

#include "common/PathText.h"

// A composed path: `fits` is false when it is longer than Windows allows, and it must then not
// be opened.
using DataPath = PathText;

// Composition from a given documents folder (window-free): the folder, a backslash unless it
// ends in one already, then "[velloran]QuellarData"; the data file below it, "Quellar.dta";
// the backup, the data file's path followed by ".old.txt"; the cuts file, which keeps every
// end that an append cut away, the data file's path followed by ".cuts.txt".
DataPath ComposeDataFolderPath(const PathChar* documents);
DataPath ComposeDataFilePath(const PathChar* documents);
DataPath ComposeBackupFilePath(const PathChar* documents);
DataPath ComposeCutsFilePath(const PathChar* documents);
// Where a new copy of `path` is built before it is moved into place: its path followed by ".part".
DataPath ComposePartPath(const DataPath& path);

// The same, composed afresh from g_history.documentsPath at each call (Win32 side).
DataPath DataFolderPath();
DataPath DataFilePath();
DataPath BackupFilePath();
DataPath CutsFilePath();
