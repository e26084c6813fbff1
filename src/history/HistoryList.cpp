// The history list: the list-view control that is the program's only in-memory history.
#include "history/HistoryList.h"

#include <commctrl.h>
#include <cstdio>

#include "res/resource.h"
#include "shell/AppState.h"

namespace {

void InsertColumn(HWND list, int position, const char* text, int width) {
    LVCOLUMNA column = {};
    column.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | LVCF_ORDER;
    column.cx = width;
    column.pszText = const_cast<char*>(text);
    column.iSubItem = position;
    column.iOrder = position;
    SendMessageA(list, LVM_INSERTCOLUMNA, position, reinterpret_cast<LPARAM>(&column));
}

void SetCellText(HWND list, int row, int subItem, const char* text) {
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = subItem;
    item.pszText = const_cast<char*>(text);
    SendMessageA(list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

} // namespace

void SetUpHistoryList(HWND window) {
    HWND list = GetDlgItem(window, IDC_HISTORY);
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    InsertColumn(list, 0, "1", 43);
    InsertColumn(list, 1, "2", 55);
    InsertColumn(list, 2, "3", 60);
}

namespace {

// Steps shared by the single and the batch form: the row with its three cells, numbered.
// Returns the row's index, or -1 when the control took no row (the number then stays free).
int AppendRow(HWND list, EntryKind kind, int32_t minutes, bool loaded) {
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));

    char text[32];
    std::snprintf(text, sizeof text, loaded ? ">%ld" : "#%ld", static_cast<long>(g_app.nextEntryNumber));
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = count + 1; // past the end: the control appends
    item.pszText = text;
    const int row = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    if (row < 0) {
        return -1;
    }

    std::snprintf(text, sizeof text, "%ldm", static_cast<long>(minutes));
    SetCellText(list, row, 1, text);
    SetCellText(list, row, 2, EntryKindName(kind));
    ++g_app.nextEntryNumber;
    return row;
}

void SelectAndFocus(HWND list, int row) {
    LVITEMA state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
}

} // namespace

void AddHistoryEntry(HWND window, EntryKind kind, int32_t minutes, bool loaded) {
    HWND list = GetDlgItem(window, IDC_HISTORY);
    const int row = AppendRow(list, kind, minutes, loaded);
    if (row < 0) {
        return;
    }
    SendMessageA(list, LVM_SCROLL, 0, 100000);
    SelectAndFocus(list, row);
}

HistoryBatch BeginHistoryBatch(HWND window) {
    HWND list = GetDlgItem(window, IDC_HISTORY);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    return {list, static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0))};
}

void AddHistoryBatchEntry(const HistoryBatch& batch, EntryKind kind, int32_t minutes, bool loaded) {
    AppendRow(batch.list, kind, minutes, loaded);
}

// Each single add scrolls 100000 pixels further down, which keeps the newest row in view at
// the bottom; making the last row visible gives the same position in one step. The first
// row of the batch is selected on the way, so that the selection mark (the anchor that the
// control may set from the first selection) ends where single adds would leave it.
void EndHistoryBatch(const HistoryBatch& batch) {
    SendMessageA(batch.list, WM_SETREDRAW, TRUE, 0);
    const int count = static_cast<int>(SendMessageA(batch.list, LVM_GETITEMCOUNT, 0, 0));
    if (batch.firstRow >= 0 && batch.firstRow < count) {
        SelectAndFocus(batch.list, batch.firstRow);
        SelectAndFocus(batch.list, count - 1);
        SendMessageA(batch.list, LVM_ENSUREVISIBLE, count - 1, FALSE);
    }
    InvalidateRect(batch.list, nullptr, TRUE);
}

void ClearHistoryList(HWND window) {
    SendMessageA(GetDlgItem(window, IDC_HISTORY), LVM_DELETEALLITEMS, 0, 0);
    g_app.nextEntryNumber = 1;
    g_app.savedRowCount = 0;
}
