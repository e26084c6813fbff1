// Starting Explorer on a path, as the menu commands and the history save do.
#pragma once

// Starts Explorer with the parameters `format` makes of `path` ("/select,\"%s\"" or
// "/root,\"%s\""); whether it started is not examined.
void StartExplorer(const char* format, const char* path);
