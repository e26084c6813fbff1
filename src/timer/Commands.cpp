// The main window's menu commands.
#include "timer/Commands.h"

#include "res/resource.h"
#include "shell/AppState.h"

namespace {

bool Confirm(HWND window, const char* question) {
    return MessageBoxA(window, question, kProductTitle, MB_ICONWARNING | MB_YESNO) == IDYES;
}

} // namespace

void HandleMenuCommand(HWND window, WORD id) {
    switch (id) {
    case ID_EXIT:
        if (Confirm(window, "Exit?\n\nWARINING: The current timer(s) will be lost.\n\nContinue?")) {
            PostQuitMessage(0);
        }
        break;
    default:
        break;
    }
}
