// Starting Explorer on a path.
#include "shell/Explorer.h"

#include <windows.h>
#include <shellapi.h>
#include <cstdio>

#include "common/Product.h"

void StartExplorer(const char* format, const char* path) {
    char parameters[2 * kPathBufferSize];
    std::snprintf(parameters, sizeof parameters, format, path);
    ShellExecuteA(nullptr, nullptr, "Explorer", parameters, nullptr, SW_SHOWNORMAL);
}
