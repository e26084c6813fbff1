// Composing the data folder, data file, backup and cuts file paths under a documents folder; window-free.
#include "history/DataPaths.h"

// Builds each path by extending a shorter one, folder to data file to backup or cuts file, so a
// changed folder or file name carries through to every path derived from it.
DataPath ComposeDataFolderPath(const PathChar* documents) {
    DataPath path = MakePath(documents);
    AddBackslashToPath(&path);
    AppendToPath(&path, "[velloran]QuellarData");
    return path;
}

DataPath ComposeDataFilePath(const PathChar* documents) {
    DataPath path = ComposeDataFolderPath(documents);
    AddBackslashToPath(&path);
    AppendToPath(&path, "Quellar.dta");
    return path;
}

DataPath ComposeBackupFilePath(const PathChar* documents) {
    DataPath path = ComposeDataFilePath(documents);
    // No backslash goes in first, so the backup lies beside the data file, as
    // "Quellar.dta.old.txt".
    AppendToPath(&path, ".old.txt");
    return path;
}

DataPath ComposeCutsFilePath(const PathChar* documents) {
    DataPath path = ComposeDataFilePath(documents);
    AppendToPath(&path, ".cuts.txt");
    return path;
}

DataPath ComposePartPath(const DataPath& path) {
    DataPath part = path;
    // These five more characters can make the copy too long even when `path` fits, so its own
    // `fits` counts.
    AppendToPath(&part, ".part");
    return part;
}
