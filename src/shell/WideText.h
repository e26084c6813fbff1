// Paths and messages for the wide functions: a path named in a message, and a message box
// whose text is UTF-8, so that any path shows as it is, whatever the code page.
#pragma once

#include <windows.h>

#include "common/PathText.h"

// A path in UTF-8, to be put into a message with "%s".
struct Utf8Path {
    char text[3 * kPathTextSize];
};
Utf8Path Utf8Of(const PathChar* path);

// A message box captioned with the product title, its text UTF-8; gives the answer.
int ShowMessage(HWND owner, const char* text, UINT style);
