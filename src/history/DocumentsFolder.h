// The user's documents folder, read from the registry, and the prompt shown while it is unusable.
#pragma once

#include <windows.h>

// Sets g_history.documentsPath and g_history.documentsValid from the current user's "Personal"
// shell-folder value; a folder that does not exist is never valid.
void ResolveDocumentsFolder();

// True once the documents folder is usable, at once or after the user asked to retry (each
// Yes resolves it again); false when the user declined. `window` owns the prompt; `forTheEnd`
// when a No gives up the save at the program's end.
bool EnsureDocumentsFolder(HWND window, bool forTheEnd = false);
