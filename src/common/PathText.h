// Paths as Windows keeps them, in UTF-16, and their composition; window-free.
#pragma once

#include <cstddef>

// One unit of a path: the 16-bit character of Windows' wide functions (wchar_t there, and the
// same 16-bit type on the host where the window-free rules are tested).
#ifdef _WIN32
using PathChar = wchar_t;
#else
using PathChar = char16_t;
#endif
static_assert(sizeof(PathChar) == 2, "paths are UTF-16");

// The longest path that Windows opens or creates without the long-path prefix: MAX_PATH less
// its terminator. The limit counts UTF-16 units, whatever the code page.
inline constexpr size_t kLongestPath = 259;

// Room for a path past that limit as well, so that a message can name it whole.
inline constexpr size_t kPathTextSize = 2 * (kLongestPath + 1);

// A composed path. `fits` is false when the path is longer than kLongestPath (or than its own
// buffer, which then holds as much of it as fits, terminated): such a path must not be opened,
// since Windows would refuse it or a cut one would name another file.
struct PathText {
    PathChar text[kPathTextSize];
    bool fits;
};

size_t PathLength(const PathChar* text);

// A path made of `text`, which may be too long for Windows (`fits` says so).
PathText MakePath(const PathChar* text);

// Appends to the path, keeping the terminator inside the buffer. `ascii` is a fixed name of
// the program's, plain ASCII.
void AppendToPath(PathText* path, const PathChar* text);
void AppendToPath(PathText* path, const char* ascii);

// As the shell's PathAddBackslash: a backslash unless the path is empty or ends in one (in
// UTF-16 no unit of another character is a backslash).
void AddBackslashToPath(PathText* path);

// Whether two paths are the same units up to and including the terminator: letter case counts
// and nothing is normalised.
bool SamePath(const PathChar* a, const PathChar* b);

// For a message about a path that cannot be used: after a blank line, the sentence that says
// it is too long (kPathTooLongNote), or "" when it fits.
extern const char kPathTooLongNote[];
const char* TooLongNote(const PathText& path);
