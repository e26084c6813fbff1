// Shortcut files "Quellar.lnk" to the running executable: creation, deletion and inspection
// through the shell's link object. Paths are UTF-16, as Windows keeps them.
#pragma once

#include <windows.h>

#include "common/PathText.h"

// Creates or replaces the folder's "Quellar.lnk", asking before it replaces a shortcut to
// something else, and reporting a missing folder and a failed creation in message boxes (with
// the reason when a path is longer than Windows allows).
void CreateSelfLink(HWND owner, const PathChar* folder);
// Deletes the folder's "Quellar.lnk", whatever it is, silently.
void DeleteSelfLink(const PathChar* folder);

// The file exists and loads as a shell link.
bool IsLoadableLink(const PathChar* linkPath);
// Reads the link's target path into `target` (260 units); its content is undefined on false.
bool GetLinkTarget(const PathChar* linkPath, PathChar* target);
// The file loads as a shell link whose target is the running executable, unit for unit.
bool LinkPointsToSelf(const PathChar* linkPath);
