// The history list: the list-view control that shows the history's records (g_history.history).
#include "history/HistoryList.h"

#include "common/FormatText.h"
#include "history/DataFileFormat.h"
#include "history/HistoryState.h"
#include "res/resource.h"
#include "shell/Dpi.h"
#include "shell/LocalClock.h"
#include "shell/WideText.h"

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

// The margins that a cell keeps on both sides of its text.
constexpr int kCellMargins = 12;

int TextWidth(HWND list, const char* text) {
    return static_cast<int>(SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text)));
}

// Room for the widest time that the column can show, in the list's own font: the widest
// weekday and month name, the digits of a day, a year and a time, and the margins.
int WhenColumnWidth(HWND list) {
    int weekday = 0;
    for (int32_t day = 0; day < 7; ++day) {
        const int w = TextWidth(list, WeekdayName(day));
        weekday = w > weekday ? w : weekday;
    }
    int month = 0;
    for (int number = 1; number <= 12; ++number) {
        const int w = TextWidth(list, MonthName(number));
        month = w > month ? w : month;
    }
    return weekday + month + TextWidth(list, " 00  0000 00:00") + kCellMargins;
}

// The tag column at 96 DPI while the tags are short.
constexpr int kShortTagsWidth = 43;

// Room for the widest tag that the list shows: "#" or ">", whichever is wider, and the last
// row's number with each digit as wide as the widest, in the list's own font, and the margins;
// never narrower than the column is for short tags.
int TagColumnWidth(HWND list, int digits, int dpi) {
    int widestDigit = 0;
    char widest = '0';
    for (char digit = '0'; digit <= '9'; ++digit) {
        const char text[2] = {digit, '\0'};
        const int w = TextWidth(list, text);
        if (w > widestDigit) {
            widestDigit = w;
            widest = digit;
        }
    }
    char tag[16] = {};
    for (int i = 0; i < digits && i + 1 < static_cast<int>(sizeof tag) - 1; ++i) {
        tag[i + 1] = widest;
    }
    tag[0] = '#';
    const int sharp = TextWidth(list, tag);
    tag[0] = '>';
    const int greater = TextWidth(list, tag);
    const int width = (sharp > greater ? sharp : greater) + kCellMargins;
    const int shortTags = ScaleForDpi(kShortTagsWidth, dpi);
    return width > shortTags ? width : shortTags;
}

// The tag column as last fitted: the list, the digits of its last row's number, the DPI.
struct FittedTags {
    HWND list;
    int digits;
    int dpi;
} g_fittedTags = {};

int DigitsOf(size_t number) {
    int digits = 1;
    for (; number >= 10; number /= 10) {
        ++digits;
    }
    return digits;
}

// Fits the tag column to the rows, measuring again only when the last number gains or loses
// a digit, or the DPI changed.
void FitTagColumn(HWND list, int dpi) {
    const int digits = DigitsOf(g_history.history.Count());
    if (g_fittedTags.list == list && g_fittedTags.digits == digits && g_fittedTags.dpi == dpi) {
        return;
    }
    g_fittedTags = {list, digits, dpi};
    SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, TagColumnWidth(list, digits, dpi));
}

// Keeps the record and takes its number. A record refused for want of memory leaves the number
// free and shows no row; made in this run, it still goes to the data file with the next save.
bool AddRecord(EntryKind kind, int32_t minutes, bool loaded, RecordTime time) {
    if (!g_history.history.Append({minutes, time, kind, loaded})) {
        if (!loaded) {
            AppendRecord(&g_history.refusedRecords, {minutes, time, kind, false});
        }
        g_history.historyRefused = true;
        return false;
    }
    ++g_history.nextEntryNumber;
    return true;
}

// Once in a run, after the history refused a record: how many it shows, and that the file
// still gets every new one.
void TellHistoryFull(HWND window) {
    if (!g_history.historyRefused || g_history.historyFullShown) {
        return;
    }
    g_history.historyFullShown = true;
    char text[200];
    FormatText(text, sizeof text,
               "WARNING - history list full: only the first %lu records are shown.\n\n"
               "New entries are still saved to the history data file.",
               static_cast<unsigned long>(g_history.history.Count()));
    ShowMessage(window, text, MB_ICONWARNING | MB_OK);
}

// Whoever follows the history (the Statistics window, through the main window) hears of each
// change of the records.
void TellChanged() {
    if (g_history.changed != nullptr) {
        g_history.changed();
    }
}

void ShowRecordCount(HWND list) {
    SendMessageA(list, LVM_SETITEMCOUNT, g_history.history.Count(), 0);
    FitTagColumn(list, g_fittedTags.list == list ? g_fittedTags.dpi : WindowDpi(GetParent(list)));
}

// The row selected before is let go first, by its number: a single-selection list that is left
// to find it itself may look at every row for it, which under Wine costs about 1.5 ms per
// 1,000 rows on each new selection. Asking the list which row is selected costs the same, so
// the row selected last is tried first, and the list is asked only when the user has since
// selected another.
void SelectAndFocus(HWND list, int row) {
    int selected = g_history.selectedRow;
    if (selected < 0 || SendMessageA(list, LVM_GETITEMSTATE, static_cast<WPARAM>(selected), LVIS_SELECTED) == 0) {
        selected = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    LVITEMA state = {};
    if (selected >= 0 && selected != row) {
        state.stateMask = LVIS_SELECTED; // with no state under the mask: deselected
        SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(&state));
    }
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    g_history.selectedRow = row;
}

// Room for the longest cell, a time; a tag or minutes take at most 12 characters.
constexpr int kCellTextSize = kWhenTextSize;

// The text of one cell: the tag with the row's number (which is its place, counted from 1),
// the minutes with their m, the kind's name, or the time. Empty for a row or column that is
// not there. A text that is made here is made in `buffer`.
const char* CellText(int row, int subItem, char (&buffer)[kCellTextSize]) {
    if (row < 0 || static_cast<size_t>(row) >= g_history.history.Count()) {
        return "";
    }
    const HistoryRecord& record = g_history.history[static_cast<size_t>(row)];
    switch (subItem) {
    case 0:
        FormatText(buffer, sizeof buffer, record.loaded ? ">%ld" : "#%ld", static_cast<long>(row) + 1);
        return buffer;
    case 1:
        FormatText(buffer, sizeof buffer, "%ldm", static_cast<long>(record.minutes));
        return buffer;
    case 2:
        return EntryKindName(record.kind);
    case 3:
        FormatWhen(record.time, CurrentLocalYear(), buffer);
        return buffer;
    default:
        return "";
    }
}

} // namespace

// The widths at 96 DPI of the minutes and kind columns; the tag and When columns are measured.
constexpr int kColumnWidths[] = {55, 60};

void SetUpHistoryList(HWND window) {
    HWND list = GetDlgItem(window, IDC_HISTORY);
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    const int dpi = WindowDpi(window);
    // The header is hidden, but a screen reader names each cell by its column. The columns are
    // then sized as for a change of DPI.
    InsertColumn(list, 0, "tag", ScaleForDpi(kShortTagsWidth, dpi));
    InsertColumn(list, 1, "minutes", 0);
    InsertColumn(list, 2, "kind", 0);
    InsertColumn(list, 3, "when", 0);
    FollowHistoryListDpi(window, dpi);
}

void FollowHistoryListDpi(HWND window, int dpi) {
    HWND list = GetDlgItem(window, IDC_HISTORY);
    for (int column = 1; column <= 2; ++column) {
        SendMessageA(list, LVM_SETCOLUMNWIDTH, column, ScaleForDpi(kColumnWidths[column - 1], dpi));
    }
    // Measured in the list's font, which follows the DPI.
    FitTagColumn(list, dpi);
    SendMessageA(list, LVM_SETCOLUMNWIDTH, 3, WhenColumnWidth(list));
}

void AddHistoryEntry(HWND window, EntryKind kind, int32_t minutes, bool loaded, RecordTime time) {
    const int row = static_cast<int>(g_history.history.Count());
    if (!AddRecord(kind, minutes, loaded, time)) {
        TellHistoryFull(window);
        return;
    }
    HWND list = GetDlgItem(window, IDC_HISTORY);
    ShowRecordCount(list);
    SendMessageA(list, LVM_SCROLL, 0, 100000);
    SelectAndFocus(list, row);
    TellChanged();
}

void InsertHistoryEntry(HWND window, size_t index, EntryKind kind, int32_t minutes, RecordTime time) {
    if (!g_history.history.Insert(index, {minutes, time, kind, true})) {
        return;
    }
    ++g_history.insertedRecords;
    ++g_history.nextEntryNumber;
    HWND list = GetDlgItem(window, IDC_HISTORY);
    ShowRecordCount(list);
    SelectAndFocus(list, static_cast<int>(g_history.history.Count()) - 1);
    TellChanged();
}

HistoryBatch BeginHistoryBatch(HWND window) {
    return {GetDlgItem(window, IDC_HISTORY), static_cast<int>(g_history.history.Count())};
}

void AddHistoryBatchEntry(const HistoryBatch& /*batch*/, EntryKind kind, int32_t minutes, bool loaded,
                          RecordTime time) {
    AddRecord(kind, minutes, loaded, time);
}

// Each single add scrolls 100000 pixels further down, which keeps the newest row in view at
// the bottom; making the last row visible gives the same position in one step. The first
// row of the batch is selected on the way, so that the selection mark (the anchor that the
// control may set from the first selection) ends where single adds would leave it.
void EndHistoryBatch(const HistoryBatch& batch) {
    ShowRecordCount(batch.list);
    const int count = static_cast<int>(g_history.history.Count());
    if (batch.firstRow >= 0 && batch.firstRow < count) {
        SelectAndFocus(batch.list, batch.firstRow);
        SelectAndFocus(batch.list, count - 1);
        SendMessageA(batch.list, LVM_ENSUREVISIBLE, count - 1, FALSE);
    }
    TellChanged(); // once for the whole batch
    TellHistoryFull(GetParent(batch.list));
}

void RemoveLastHistoryEntries(HWND window, size_t count) {
    g_history.history.RemoveLast(count);
    const size_t left = g_history.history.Count();
    g_history.nextEntryNumber = static_cast<int32_t>(left) + 1;
    if (g_history.savedRowCount > left) {
        g_history.savedRowCount = left;
    }
    ForgetRecordsFrom(&g_history.dataFiles, left);
    HWND list = GetDlgItem(window, IDC_HISTORY);
    ShowRecordCount(list);
    if (left > 0) {
        SelectAndFocus(list, static_cast<int>(left) - 1);
        SendMessageA(list, LVM_ENSUREVISIBLE, left - 1, FALSE);
    }
    TellChanged();
}

void ClearHistoryList(HWND window) {
    SendMessageA(GetDlgItem(window, IDC_HISTORY), LVM_DELETEALLITEMS, 0, 0);
    g_history.history.Clear();
    g_history.nextEntryNumber = 1;
    g_history.savedRowCount = 0;
    ForgetRecordsFrom(&g_history.dataFiles, 0);
    g_history.selectedRow = -1;
    TellChanged();
}

bool ShowHistoryCell(const NMHDR* header) {
    if (header->idFrom != IDC_HISTORY ||
        (header->code != static_cast<UINT>(LVN_GETDISPINFOA) && header->code != static_cast<UINT>(LVN_GETDISPINFOW))) {
        return false;
    }
    // Both forms begin with the same item record; only the text's characters differ.
    const auto* request = reinterpret_cast<const NMLVDISPINFOA*>(header);
    const LVITEMA& item = request->item;
    if (!(item.mask & LVIF_TEXT) || item.pszText == nullptr || item.cchTextMax <= 0) {
        return true;
    }
    char buffer[kCellTextSize];
    const char* text = CellText(item.iItem, item.iSubItem, buffer);
    if (header->code == static_cast<UINT>(LVN_GETDISPINFOA)) {
        lstrcpynA(item.pszText, text, item.cchTextMax);
        return true;
    }
    WCHAR* out = reinterpret_cast<const NMLVDISPINFOW*>(header)->item.pszText;
    const int room = item.cchTextMax - 1;
    int length = 0;
    for (; length < room && text[length] != '\0'; ++length) {
        out[length] = static_cast<unsigned char>(text[length]); // the cells are plain ASCII
    }
    out[length] = L'\0';
    return true;
}

namespace {

// Whether the search text `wanted` matches the tag: the whole tag, or its start for a partial
// search. The text comes in either character set (`wide`), and is compared unit by unit: a
// tag holds only "#", ">" and digits, so there is no letter case to fold.
bool TagMatches(const char* tag, const void* wanted, bool wide, bool partial) {
    for (size_t i = 0;; ++i) {
        const unsigned unit = wide ? static_cast<const WCHAR*>(wanted)[i]
                                   : static_cast<unsigned char>(static_cast<const char*>(wanted)[i]);
        if (unit == 0) {
            return partial || tag[i] == '\0';
        }
        if (unit != static_cast<unsigned char>(tag[i])) {
            return false;
        }
    }
}

// The first row from `start` on (and, with `wrap`, from the top) whose tag matches, or -1.
int FindRowByTag(int start, const void* wanted, bool wide, bool partial, bool wrap) {
    const int count = static_cast<int>(g_history.history.Count());
    if (start < 0 || start >= count) {
        start = 0;
    }
    const int searched = wrap ? count : count - start;
    for (int n = 0; n < searched; ++n) {
        const int row = (start + n) % count;
        char buffer[kCellTextSize];
        if (TagMatches(CellText(row, 0, buffer), wanted, wide, partial)) {
            return row;
        }
    }
    return -1;
}

} // namespace

bool FindHistoryRow(const NMHDR* header, LRESULT* row) {
    const bool wide = header->code == static_cast<UINT>(LVN_ODFINDITEMW);
    if (header->idFrom != IDC_HISTORY || (!wide && header->code != static_cast<UINT>(LVN_ODFINDITEMA))) {
        return false;
    }
    // Both forms begin with the same record; only the text's characters differ. A row has no
    // item data or position of its own to be found by, so only a search by text can match.
    const auto* request = reinterpret_cast<const NMLVFINDITEMA*>(header);
    const LVFINDINFOA& find = request->lvfi;
    *row = -1;
    if (!(find.flags & (LVFI_STRING | LVFI_PARTIAL)) || find.psz == nullptr) {
        return true;
    }
    *row = FindRowByTag(request->iStart, find.psz, wide, (find.flags & LVFI_PARTIAL) != 0, (find.flags & LVFI_WRAP) != 0);
    return true;
}
