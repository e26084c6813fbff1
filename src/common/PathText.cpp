// Composing UTF-16 paths within Windows' limit; window-free.
#include "common/PathText.h"

#include <cstring>

size_t PathLength(const PathChar* text) {
    size_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}

namespace {

// Appends `count` units, cutting at the buffer's end; a path that was cut or
// grew past Windows' limit no longer fits, and stays that way.
template <typename Unit>
void Append(PathText* path, const Unit* units, size_t count) {
    size_t used = PathLength(path->text);
    const size_t room = kPathTextSize - 1 - used;
    const size_t taken = count < room ? count : room;
    for (size_t i = 0; i < taken; ++i) {
        path->text[used++] = static_cast<PathChar>(units[i]);
    }
    path->text[used] = 0;
    if (taken < count || used > kLongestPath) {
        path->fits = false;
    }
}

} // namespace

PathText MakePath(const PathChar* text) {
    PathText path;
    path.text[0] = 0;
    path.fits = true;
    AppendToPath(&path, text);
    return path;
}

void AppendToPath(PathText* path, const PathChar* text) { Append(path, text, PathLength(text)); }

void AppendToPath(PathText* path, const char* ascii) {
    Append(path, reinterpret_cast<const unsigned char*>(ascii), std::strlen(ascii));
}

void AddBackslashToPath(PathText* path) {
    const size_t used = PathLength(path->text);
    if (used > 0 && path->text[used - 1] != '\\') {
        AppendToPath(path, "\\");
    }
}

bool SamePath(const PathChar* a, const PathChar* b) {
    for (; *a == *b; ++a, ++b) {
        if (*a == 0) {
            return true;
        }
    }
    return false;
}

const char kPathTooLongNote[] = "\n\nThe path is longer than the 259 characters that Windows allows.";

const char* TooLongNote(const PathText& path) {
    return path.fits ? "" : kPathTooLongNote;
}
