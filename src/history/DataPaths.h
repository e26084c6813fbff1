// The paths under the documents folder: data folder, data file, backup and cuts file; window-free header.
#pragma once

#include "common/Product.h"

// A composed path. When the whole path does not fit its buffer, `fits` is false and `text`
// holds only as much of it as fits (still terminated): such a path must not be opened.
struct DataPath {
    char text[kPathBufferSize];
    bool fits;
};

// Composition from a given documents folder (window-free): the folder, a backslash unless it
// ends in one already, then "[velloran]QuellarData"; the data file below it, "Quellar.dta";
// the backup, the data file's path followed by ".old.txt"; the cuts file, which keeps every
// end that an append cut away, the data file's path followed by ".cuts.txt".
DataPath ComposeDataFolderPath(const char* documents);
DataPath ComposeDataFilePath(const char* documents);
DataPath ComposeBackupFilePath(const char* documents);
DataPath ComposeCutsFilePath(const char* documents);
// Where a new copy of `path` is built before it is moved into place: its path followed by ".part".
DataPath ComposePartPath(const DataPath& path);

// The same, composed afresh from g_history.documentsPath at each call (Win32 side).
DataPath DataFolderPath();
DataPath DataFilePath();
DataPath BackupFilePath();
DataPath CutsFilePath();
