// The Links dialog: shows where a shortcut to the program exists, and creates or deletes
// them to match the check boxes.
#include "links/LinksDialog.h"

#include <shlwapi.h>
#include <windowsx.h>

#include "links/LinkLocations.h"
#include "links/LinkPaths.h"
#include "links/ShellLinks.h"
#include "res/resource.h"
#include "shell/Dress.h"
#include "shell/ShellState.h"
#include "shell/WideText.h"

namespace {

// The hourglass while shortcuts are read or made; gives the cursor to put back.
HCURSOR ShowWaitCursor() { return SetCursor(LoadCursorA(nullptr, IDC_WAIT)); }

// A box is usable only for a known folder that exists; it is enabled before its link is
// inspected, and shows whether the folder holds a shortcut to this executable. An unusable
// box keeps its check state.
void RefreshBoxes(HWND dialog) {
    HCURSOR previous = ShowWaitCursor();
    for (int row = 0; row < kLinkLocationCount; ++row) {
        const LinkLocation& location = g_linkLocations[row];
        const bool usable = location.valid && PathIsDirectoryW(location.path);
        HWND box = GetDlgItem(dialog, kLinkRows[row].checkBox);
        EnableWindow(box, usable);
        if (!usable) {
            continue;
        }
        // A link path past Windows' limit holds no shortcut: Process then says why it makes none.
        const PathText linkPath = ComposeLinkPath(location.path);
        const bool own = linkPath.fits && LinkPointsToSelf(linkPath.text);
        Button_SetCheck(box, own ? BST_CHECKED : BST_UNCHECKED);
    }
    SetCursor(previous);
}

// Every row is created or deleted by its box's check state alone, disabled boxes included;
// the deletion does nothing for an empty or missing folder.
void Process(HWND dialog) {
    if (ShowMessage(dialog, "Process the specified links?", MB_YESNO | MB_ICONQUESTION) == IDNO) {
        return;
    }
    HCURSOR previous = ShowWaitCursor();
    for (int row = 0; row < kLinkLocationCount; ++row) {
        if (Button_GetCheck(GetDlgItem(dialog, kLinkRows[row].checkBox)) != BST_UNCHECKED) {
            CreateSelfLink(dialog, g_linkLocations[row].path);
        } else {
            DeleteSelfLink(g_linkLocations[row].path);
        }
    }
    SetCursor(previous);
    // The boxes are brought up to date from the same readings once this command is over.
    PostMessageA(dialog, WM_REFRESHLINKS, 0, 0);
    ShowMessage(dialog, "Processing complete.", MB_ICONINFORMATION);
}

} // namespace

INT_PTR CALLBACK LinksDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
    case WM_INITDIALOG:
        // The template centres the dialog itself.
        DressDialog(dialog, "Links", false);
        ReadLinkLocations();
        RefreshBoxes(dialog);
        break;
    case WM_REFRESHLINKS:
        RefreshBoxes(dialog);
        break;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_PROCESS:
            Process(dialog);
            break;
        case IDOK:
        case IDCANCEL:
            EndDialog(dialog, 0);
            break;
        default:
            break;
        }
        break;
    case WM_CLOSE:
    case WM_DESTROY:
        EndDialog(dialog, 0);
        break;
    default:
        break;
    }
    return FALSE;
}
