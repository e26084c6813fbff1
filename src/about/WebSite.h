// The web-site visit: the product web page opened through a local referrer page, and the
// shell's opening of a path or an address.
#pragma once

#include <windows.h>

#include "common/PathText.h"

// The one question before either visit (the main menu's and the About box's button), owned by
// `owner`; true when the user answers Yes.
bool ConfirmVisit(HWND owner);

// Writes the referrer page, which links to `address`, into the temporary folder ("TEMP",
// else "TMP") and opens it; opens `address` itself whenever the page cannot be written.
void VisitWebSite(const char* address);

// Hands a file path or a web address to the shell's default action; the outcome is ignored.
void OpenWithShell(const PathChar* target);
// The same for an address of the program's own (plain ASCII).
void OpenWithShell(const char* address);
