// The main window's menu commands.
#include "timer/Commands.h"

#include "about/AboutBox.h"
#include "about/WebSite.h"
#include "common/FormatText.h"
#include "common/Product.h"
#include "history/DataPaths.h"
#include "history/HistoryExport.h"
#include "history/HistoryFile.h"
#include "history/HistoryList.h"
#include "links/LinksDialog.h"
#include "res/resource.h"
#include "shell/Explorer.h"
#include "shell/ShellState.h"
#include "shell/Tray.h"
#include "shell/WideText.h"
#include "stats/StatisticsWindow.h"
#include "timer/BulkSmoke.h"
#include "timer/ConfirmPause.h"
#include "timer/MainControls.h"
#include "timer/Undo.h"

namespace {

bool Confirm(HWND window, const char* question) {
    return ShowMessage(window, question, MB_ICONWARNING | MB_YESNO) == IDYES;
}

// Commands that cannot be undone ask three times, each time more firmly ("Reset?" then
// "Continue?", "Are you sure?", "Are you really sure?"), with a short pause after each Yes that
// another question follows, so that a key held down or a double click cannot answer all three.
bool ConfirmThreeTimes(HWND window, const char* command) {
    static const char* const kAsks[3] = {"Continue?", "Are you sure?", "Are you really sure?"};
    for (int i = 0; i < 3; ++i) {
        char question[64];
        FormatText(question, sizeof question, "%s?\n\n%s", command, kAsks[i]);
        if (!Confirm(window, question)) {
            return false;
        }
        if (i < 2) {
            PauseAfterYes();
        }
    }
    return true;
}

// Explorer cannot show a path longer than Windows allows: the user is told why nothing opens.
void ShowInExplorer(HWND window, const char* option, const PathText& path) {
    if (path.fits) {
        StartExplorer(option, path.text);
        return;
    }
    char text[sizeof(Utf8Path) + 160];
    FormatText(text, sizeof text, "ERROR - could not show '%s' in Explorer.%s", Utf8Of(path.text).text,
               TooLongNote(path));
    ShowMessage(window, text, MB_ICONWARNING | MB_OK);
}

// Explorer rooted at the data folder, which need not exist yet (the first save creates it).
void OpenDataFolder(HWND window) { ShowInExplorer(window, "/root,", DataFolderPath()); }

// The module's own path, read into a buffer larger than Windows' limit, so that a path past it
// is told as such rather than cut into the name of another file.
void OpenContainingFolder(HWND window) {
    PathText path;
    const DWORD length = GetModuleFileNameW(nullptr, path.text, kPathTextSize);
    if (length == 0) {
        return;
    }
    path.text[kPathTextSize - 1] = L'\0';
    path.fits = length <= kLongestPath;
    ShowInExplorer(window, "/select,", path);
}

void RunDialog(HWND window, int dialog, DLGPROC procedure) {
    DialogBoxParamA(g_shell.instance, MAKEINTRESOURCEA(dialog), window, procedure, 0);
}

} // namespace

void HandleMenuCommand(HWND window, WORD id) {
    switch (id) {
    case ID_EXIT:
        if (Confirm(window, "Exit?\n\nWARINING: The current timer(s) will be lost.\n\nContinue?")) {
            PostQuitMessage(0);
        }
        break;
    case ID_EXPORT_HISTORY:
        ExportHistory(window);
        break;
    case ID_LINKS:
        RunDialog(window, IDD_LINKS, LinksDialogProc);
        break;
    case ID_OPEN_CONTAINING_FOLDER:
        OpenContainingFolder(window);
        break;
    case ID_VISIT_SITE:
        if (ConfirmVisit(window)) {
            VisitWebSite(QUELLAR_PRODUCT_URL);
        }
        break;
    case ID_ABOUT:
        RunDialog(window, IDD_ABOUT, AboutDialogProc);
        break;
    case ID_RESET_CONTROLS:
        if (ConfirmThreeTimes(window, "Reset")) {
            ResetControls(window);
            RefreshTray(window);
        }
        break;
    case ID_BALLOONS:
        ToggleBalloons();
        break;
    case ID_OPEN_MAIN_WINDOW:
        ShowMainWindow(window);
        break;
    case ID_CLEAR_HISTORY:
        if (ConfirmThreeTimes(window, "Clear History")) {
            HoldPendingHistory(); // the file still gets every record that it has not got yet
            ClearHistoryList(window);
            ForgetPress(window);
        }
        break;
    case ID_STATISTICS:
        ShowStatisticsWindow(window);
        break;
    case ID_OPEN_DATA_FOLDER:
        OpenDataFolder(window);
        break;
    case ID_BULK_SMOKE:
        RunDialog(window, IDD_BULK, BulkDialogProc);
        SavePendingHistory(window); // the batch's rows, in one append
        EndPress(window);           // a batch, once OK took it, can be taken back
        break;
    case ID_UNDO:
        UndoLastPress(window);
        break;
    default:
        break;
    }
}
