// Starting Explorer on a path, as the menu commands and the history save do.
#pragma once

#include "common/PathText.h"

// Starts Explorer with `option` ("/select," or "/root,") followed by `path` in double quotes;
// whether it started is not examined.
void StartExplorer(const char* option, const PathChar* path);
