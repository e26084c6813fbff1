// Composing the data folder, data file, backup and cuts file paths under a documents folder; window-free.
#include "history/DataPaths.h"

#include <cstring>

namespace {

// Appends text to the path, keeping the terminator inside the buffer; once anything was cut,
// the path no longer fits and stays that way.
void Append(DataPath* path, const char* text) {
    const size_t used = std::strlen(path->text);
    const size_t room = sizeof path->text - 1 - used;
    const size_t length = std::strlen(text);
    const size_t taken = length < room ? length : room;
    std::memcpy(path->text + used, text, taken);
    path->text[used + taken] = '\0';
    if (taken < length) {
        path->fits = false;
    }
}

// As the shell's PathAddBackslash: nothing for an empty text or one that ends in a backslash.
// The program's texts are UTF-8 or a single-byte code page, where no byte of a longer character
// is a backslash, so a last byte that is one is the last character.
void AddBackslash(DataPath* path) {
    const size_t used = std::strlen(path->text);
    if (used > 0 && path->text[used - 1] != '\\') {
        Append(path, "\\");
    }
}

DataPath Start(const char* documents) {
    DataPath path = {};
    path.fits = true;
    Append(&path, documents);
    return path;
}

} // namespace

DataPath ComposeDataFolderPath(const char* documents) {
    DataPath path = Start(documents);
    AddBackslash(&path);
    Append(&path, "[velloran]QuellarData");
    return path;
}

DataPath ComposeDataFilePath(const char* documents) {
    DataPath path = ComposeDataFolderPath(documents);
    AddBackslash(&path);
    Append(&path, "Quellar.dta");
    return path;
}

DataPath ComposeBackupFilePath(const char* documents) {
    DataPath path = ComposeDataFilePath(documents);
    Append(&path, ".old.txt");
    return path;
}

DataPath ComposeCutsFilePath(const char* documents) {
    DataPath path = ComposeDataFilePath(documents);
    Append(&path, ".cuts.txt");
    return path;
}

DataPath ComposePartPath(const DataPath& path) {
    DataPath part = path;
    Append(&part, ".part");
    return part;
}
