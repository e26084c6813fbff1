// Window-free path rules of the shortcut manager.
#include "links/LinkPaths.h"

#include <cstring>

bool JoinFolderAndName(const char* folder, bool folderEndsInBackslash, const char* name, char* out,
                       size_t outSize) {
    if (outSize == 0) {
        return false;
    }
    out[0] = '\0';
    const size_t folderLength = std::strlen(folder);
    const size_t separator = (folderLength > 0 && !folderEndsInBackslash) ? 1 : 0;
    const size_t nameLength = std::strlen(name);
    if (folderLength + separator + nameLength >= outSize) {
        return false;
    }
    std::memcpy(out, folder, folderLength);
    if (separator) {
        out[folderLength] = '\\';
    }
    std::memcpy(out + folderLength + separator, name, nameLength + 1);
    return true;
}

void WorkingDirectoryOf(const char* modulePath, char* out, size_t outSize) {
    if (outSize == 0) {
        return;
    }
    size_t index = std::strlen(modulePath);
    if (index >= outSize) {
        index = outSize - 1;
    }
    std::memcpy(out, modulePath, index);
    out[index] = '\0';
    while (index > 0 && out[index] != '\\') {
        --index;
    }
    out[index] = '\0';
}

bool SameLinkTarget(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
