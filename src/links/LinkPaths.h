// Window-free path rules of the shortcut manager: a folder's link path, a Quick Launch folder,
// the working directory of a new shortcut, and the exact comparison of link targets.
#pragma once

#include "common/PathText.h"

// The shortcut's file name in every folder.
inline constexpr char kLinkFileName[] = "Quellar.lnk";
// Appended to an "AppData" folder to name its Quick Launch folder.
inline constexpr char kQuickLaunchSuffix[] = "Microsoft\\Internet Explorer\\Quick Launch";

// The folder, one backslash unless it is empty or ends in one, then "Quellar.lnk"; `fits` is
// false past 259 characters.
PathText ComposeLinkPath(const PathChar* folder);

// The "AppData" folder, a backslash in the same way, then the Quick Launch suffix.
PathText ComposeQuickLaunchFolder(const PathChar* appData);

// The working directory of a shortcut to `modulePath`: the path cut at its last backslash,
// scanning down from the terminator and stopping at index 0. D:\Tools\prog.exe gives D:\Tools,
// D:\prog.exe gives D:, and a path whose only backslash is its first character, or that has
// none, gives the empty text.
PathText WorkingDirectoryOf(const PathChar* modulePath);

// Targets are the same only when equal unit for unit: letter case counts and nothing is
// normalised.
bool SameLinkTarget(const PathChar* a, const PathChar* b);
