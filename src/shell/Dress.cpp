// The dressing that every dialog receives when it opens.
#include "shell/Dress.h"

#include <cstdio>

#include "common/Product.h"
#include "shell/Centring.h"
#include "shell/Dpi.h"
#include "shell/ShellState.h"

namespace {

Box ToBox(const RECT& r) { return Box{r.left, r.top, r.right, r.bottom}; }

// The first, 44-byte form of the placement record, which is all that is read or written.
constexpr UINT kPlacementLength = 44;
static_assert(sizeof(WINDOWPLACEMENT) >= kPlacementLength, "placement record too small");

} // namespace

void DressDialog(HWND window, const char* name, bool centre) {
    char caption[2048];
    std::snprintf(caption, sizeof caption, "%s - %s", kProductTitle, name);
    SetWindowTextA(window, caption);
    SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(g_shell.appIcon));
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(g_shell.appIcon));
    if (!centre) {
        return;
    }

    HWND parent = GetParent(window);
    RECT dialogRect = {};
    RECT parentRect = {};
    WINDOWPLACEMENT parentPlacement = {};
    parentPlacement.length = kPlacementLength;
    GetWindowRect(window, &dialogRect);
    GetWindowRect(parent, &parentRect);
    GetWindowPlacement(parent, &parentPlacement);
    // The work area of the owner's monitor, where the dialog opens.
    const RECT workArea = MonitorWorkArea(parent);

    const Box placed = CentreOver(ToBox(dialogRect), ToBox(parentRect), parentPlacement.rcNormalPosition.left,
                                  parentPlacement.rcNormalPosition.top, ToBox(workArea));
    WINDOWPLACEMENT placement = {};
    placement.length = kPlacementLength;
    placement.flags = 0;
    placement.showCmd = SW_SHOWNORMAL;
    placement.rcNormalPosition = RECT{placed.left, placed.top, placed.right, placed.bottom};
    SetWindowPlacement(window, &placement);
}
