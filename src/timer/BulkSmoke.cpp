// Bulk Smoke: records several cigarettes at once, sharing the counted minutes out among them.
#include "timer/BulkSmoke.h"

#include "common/FormatText.h"
#include "common/NumberText.h"
#include "common/Product.h"
#include "history/HistoryList.h"
#include "res/resource.h"
#include "shell/Dress.h"
#include "shell/LocalClock.h"
#include "shell/WideText.h"
#include "timer/IntervalRules.h"
#include "timer/MainControls.h"
#include "timer/TimerState.h"
#include "timer/Undo.h"

namespace {

void OnOk(HWND dialog) {
    char text[kNumberBufferSize] = {};
    GetDlgItemTextA(dialog, IDC_BULK_COUNT, text, sizeof text);
    const int32_t count = ReadNumberText(text);
    if (!BulkCountAccepted(count)) {
        // Refused before anything changes: the dialog stays open with the count to correct.
        char message[128];
        FormatText(message, sizeof message, "Please enter a count from 0 to %ld.", static_cast<long>(kLargestBulkCount));
        ShowMessage(dialog, message, MB_ICONWARNING | MB_OK);
        return;
    }
    HWND mainWindow = GetParent(dialog);
    BeginPress(mainWindow, EntryKind::Bulk);
    const int32_t share = BulkShare(g_timer.minutesElapsed, count);
    // The batch is one moment: every record of it keeps the same time.
    const RecordTime time = CurrentRecordTime();
    const HistoryBatch batch = BeginHistoryBatch(mainWindow);
    for (int32_t i = 0; i < count; ++i) {
        AddHistoryBatchEntry(batch, EntryKind::Bulk, share, false, time);
    }
    EndHistoryBatch(batch);
    RestartCounter(mainWindow);
    RefreshTray(mainWindow);
    EndDialog(dialog, 0);
}

} // namespace

INT_PTR CALLBACK BulkDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
    case WM_INITDIALOG:
        DressDialog(dialog, "Bulk Smoke", true);
        break;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            OnOk(dialog);
            break;
        case IDCANCEL:
            EndDialog(dialog, 0);
            break;
        default:
            break;
        }
        break;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        break;
    default:
        break;
    }
    return FALSE;
}
