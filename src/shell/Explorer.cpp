// Starting Explorer on a path.
#include "shell/Explorer.h"

#include <windows.h>
#include <shellapi.h>

void StartExplorer(const char* option, const PathChar* path) {
    PathText parameters = MakePath(L"");
    AppendToPath(&parameters, option);
    // The quotes keep a path with spaces or commas in one piece: "/select," and C:\My Files become
    // /select,"C:\My Files".
    AppendToPath(&parameters, "\"");
    AppendToPath(&parameters, path);
    AppendToPath(&parameters, "\"");
    ShellExecuteW(nullptr, nullptr, L"Explorer", parameters.text, nullptr, SW_SHOWNORMAL);
}
