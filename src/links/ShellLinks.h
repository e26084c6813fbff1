// Shortcut files "Quellar.lnk" to the running executable: creation, deletion and inspection
// through the shell's link object.
#pragma once

#include <windows.h>

#include <cstddef>

// True when the last character of `text`, judged by the ANSI code page as PathAddBackslashA
// judges it, is a backslash; the trail byte of a double-byte character is not one.
bool EndsInBackslash(const char* text);

// The folder, one backslash unless it already ends with one, then "Quellar.lnk". False, with
// `out` empty, when that does not fit in `outSize` bytes.
bool ComposeLinkPath(const char* folder, char* out, size_t outSize);

// Creates or replaces the folder's "Quellar.lnk", asking before it replaces a shortcut to
// something else, and reporting a missing folder and a failed creation in message boxes.
void CreateSelfLink(HWND owner, const char* folder);
// Deletes the folder's "Quellar.lnk", whatever it is, silently.
void DeleteSelfLink(const char* folder);

// The file exists and loads as a shell link.
bool IsLoadableLink(const char* linkPath);
// Reads the link's target path into `target` (260 bytes); its content is undefined on false.
bool GetLinkTarget(const char* linkPath, char* target);
// The file loads as a shell link whose target is the running executable, byte for byte.
bool LinkPointsToSelf(const char* linkPath);
