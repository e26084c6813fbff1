// Window-free path rules of the shortcut manager.
#include "links/LinkPaths.h"

namespace {

// An empty folder gets no backslash, so the result is the bare name, a relative path; callers that
// touch files must rule that out first.
PathText Join(const PathChar* folder, const char* name) {
    PathText path = MakePath(folder);
    AddBackslashToPath(&path);
    AppendToPath(&path, name);
    return path;
}

} // namespace

PathText ComposeLinkPath(const PathChar* folder) { return Join(folder, kLinkFileName); }

PathText ComposeQuickLaunchFolder(const PathChar* appData) { return Join(appData, kQuickLaunchSuffix); }

PathText WorkingDirectoryOf(const PathChar* modulePath) {
    PathText directory = MakePath(modulePath);
    size_t index = PathLength(directory.text);
    // For D:\prog.exe the index falls from 11 to 2, leaving D: once the backslash itself is
    // overwritten.
    while (index > 0 && directory.text[index] != '\\') {
        --index;
    }
    directory.text[index] = 0;
    return directory;
}

bool SameLinkTarget(const PathChar* a, const PathChar* b) { return SamePath(a, b); }
