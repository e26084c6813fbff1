// Window-free path rules of the shortcut manager: joining a folder and a name, the working
// directory of a new shortcut, and the byte-exact comparison of link targets.
#pragma once

#include <cstddef>

// The shortcut's file name in every folder.
inline constexpr char kLinkFileName[] = "Quellar.lnk";
// Appended to an "AppData" folder to name its Quick Launch folder.
inline constexpr char kQuickLaunchSuffix[] = "Microsoft\\Internet Explorer\\Quick Launch";

// Writes `folder`, one backslash unless `folderEndsInBackslash` (the caller judges the last
// character by the code page, as PathAddBackslashA does) or the folder is empty, then `name`,
// into `out`. Gives false, with `out` empty, when the result would not fit in `outSize` bytes
// including the terminator.
bool JoinFolderAndName(const char* folder, bool folderEndsInBackslash, const char* name, char* out,
                       size_t outSize);

// The working directory of a shortcut to `modulePath`: the path cut at its last backslash,
// scanning down from the terminator and stopping at index 0. D:\Tools\prog.exe gives D:\Tools,
// D:\prog.exe gives D:, and a path whose only backslash is its first character, or that has
// none, gives the empty text. `out` has `outSize` bytes; a longer path is cut to fit first.
void WorkingDirectoryOf(const char* modulePath, char* out, size_t outSize);

// Targets are the same only when equal byte for byte: letter case counts and nothing is
// normalised.
bool SameLinkTarget(const char* a, const char* b);
