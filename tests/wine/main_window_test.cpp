// The main window built from the real template, driven by real ticks and button presses.
#include <gtest/gtest.h>

#include "Harness.h"
#include "app/AppState.h"
#include "history/HistoryList.h"
#include "res/resource.h"
#include "timer/MainControls.h"
#include "timer/MainWindow.h"

#include <commctrl.h>
#include <functional>
#include <vector>

namespace {

class MainWindowTest : public qt::MainWindowFixture {
protected:
    std::string Interval() const { return qt::ControlText(window, IDC_INTERVAL); }
    std::string Status() const { return qt::ControlText(window, IDC_STATUS); }
    HWND List() const { return GetDlgItem(window, IDC_HISTORY); }
    // Focuses the list on `row` and types `text` into it, as the keyboard would.
    void SelectAndTypeTag(int row, const char* text) {
        ShowWindow(window, SW_SHOWNORMAL);
        SetForegroundWindow(window);
        SetFocus(List());
        LVITEMA state = {};
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(List(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
        for (const char* c = text; *c != '\0'; ++c) {
            PostMessageA(List(), WM_CHAR, static_cast<unsigned char>(*c), 1);
        }
        qt::Pump(100);
    }
};

// The template as created, before the window's own initialisation changes it.
TEST(MainWindowTemplate, AsItsTableGivesIt) {
    constexpr DWORD kButton = BS_TYPEMASK | WS_TABSTOP | WS_DISABLED;
    constexpr DWORD kStatic = SS_TYPEMASK | WS_TABSTOP | WS_DISABLED;
    constexpr DWORD kEdit = ES_CENTER | ES_RIGHT | ES_NUMBER | ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP | WS_DISABLED;
    constexpr DWORD kList = LVS_TYPEMASK | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER |
                            LVS_OWNERDATA | WS_TABSTOP | WS_DISABLED;
    constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_CENTER;
    const qt::DialogLayout main = {
        341, 130, kStyle | WS_VISIBLE, kStyle,
        {
            // The box's label right before it: a control takes its name from the label before it.
            {"Button", -1, {7, 7, 111, 34}, kButton | BS_CENTER, BS_GROUPBOX | BS_CENTER, "&Interval [minutes]"},
            {"Edit", IDC_INTERVAL, {43, 21, 38, 12}, kEdit, ES_NUMBER | ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP, "", true},
            {"Button", IDC_SMOKE, {14, 50, 47, 13}, kButton, BS_PUSHBUTTON | WS_TABSTOP, "&Smoke!"},
            {"Button", IDC_CHEAT, {65, 50, 47, 13}, kButton, BS_PUSHBUTTON | WS_TABSTOP, "C&heat"},
            {"SysListView32", IDC_HISTORY, {128, 7, 205, 95}, kList,
             LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER | LVS_OWNERDATA |
                 WS_TABSTOP,
             "History", true},
            {"Static", IDC_STATUS, {7, 73, 111, 8}, kStatic, SS_CENTER, "Static"},
            {"Static", -1, {54, 99, 20, 20}, kStatic, SS_ICON, nullptr},
            {"Static", IDC_FILE_MODIFIED, {73, 104, 260, 19}, kStatic | WS_GROUP, SS_RIGHT | WS_GROUP, "File Last Modified"},
        }};
    HWND window = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIN), nullptr, qt::PlainDialogProc, 0);
    qt::ExpectDialogLayout(window, main);
    // The list view's client edge (the live list view keeps no WS_BORDER beside it).
    EXPECT_NE(GetWindowLongA(GetDlgItem(window, IDC_HISTORY), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    DestroyWindow(window);
}

TEST_F(MainWindowTest, StartsHiddenInTheStartState) {
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(States(), "off / off / on");
    EXPECT_EQ(Interval(), "9999999");
    EXPECT_EQ(Status(), "Minutes since last smoke... 0");
    // The harness gives the window an empty data file, whose time the load shows.
    EXPECT_EQ(qt::ControlText(window, IDC_FILE_MODIFIED).rfind("Last (Read) Data Modified Time:\n", 0), 0u);
    EXPECT_TRUE(qt::ListRows(List()).empty());
    // Full-row selection, and nothing else, among the extended styles.
    EXPECT_EQ(SendMessageA(List(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LVS_EX_FULLROWSELECT);
}

// The worked example: the box starts at 60 and the user does not type into it.
TEST_F(MainWindowTest, WorkedExample) {
    qt::SetControlText(window, IDC_INTERVAL, "60");
    struct Step {
        const char* event;
        int ticks;          // ticks before the press
        int press;          // 0, IDC_SMOKE or IDC_CHEAT
        uint32_t counter;
        const char* box;
        const char* states;
        std::vector<std::vector<std::string>> rows;
    };
    using Rows = std::vector<std::vector<std::string>>;
    const Rows smoked = {{"#1", "75m", "Smoke"}};
    const Rows cheated = {{"#1", "75m", "Smoke"}, {"#2", "30m", "Cheat"}};
    const Step steps[] = {
        {"start", 0, 0, 0, "60", "off / off / on", {}},
        {"ticks 1 to 60", 60, 0, 60, "60", "off / off / on", {}},
        {"tick 61", 1, 0, 61, "61", "on / off / on", {}},
        {"ticks 62 to 75", 14, 0, 75, "75", "on / off / on", {}},
        {"Smoke! at 75", 0, IDC_SMOKE, 0, "76", "off / on / off", smoked},
        {"30 ticks", 30, 0, 30, "76", "off / on / off", smoked},
        {"Cheat at 30", 0, IDC_CHEAT, 0, "124", "off / off / off", cheated},
        {"tick 125", 125, 0, 125, "125", "on / off / on", cheated},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.event);
        qt::Tick(window, step.ticks);
        if (step.press) {
            ASSERT_TRUE(qt::IsEnabled(window, step.press));
            qt::Press(window, step.press);
        }
        EXPECT_EQ(g_app.minutesElapsed, step.counter);
        EXPECT_EQ(Status(), "Minutes since last smoke... " + std::to_string(step.counter));
        EXPECT_EQ(Interval(), step.box);
        EXPECT_EQ(States(), step.states);
        EXPECT_EQ(qt::ListRows(List()), step.rows);
    }
}

// Variants of the worked example, each from the state reached at some step of it.
TEST_F(MainWindowTest, WorkedExampleVariants) {
    struct Variant {
        const char* name;
        std::function<void(HWND)> run;
        const char* box;
        std::vector<std::string> lastRow;
    };
    const Variant variants[] = {
        {"typed 100 at 70, Smoke! at 75",
         [](HWND w) {
             qt::SetControlText(w, IDC_INTERVAL, "60");
             qt::Tick(w, 70);
             qt::SetControlText(w, IDC_INTERVAL, "100");
             qt::Tick(w, 5);
             EXPECT_EQ(qt::ControlText(w, IDC_INTERVAL), "100");
             qt::Press(w, IDC_SMOKE);
         },
         "101", {"#1", "75m", "Smoke"}},
        {"typed 10 at 75, Smoke! before the next tick",
         [](HWND w) {
             qt::SetControlText(w, IDC_INTERVAL, "60");
             qt::Tick(w, 75);
             qt::SetControlText(w, IDC_INTERVAL, "10");
             qt::Press(w, IDC_SMOKE);
         },
         "75", {"#1", "75m", "Smoke"}},
        {"Reset Controls at 30 after Smoke!, then Smoke!",
         [](HWND w) {
             qt::SetControlText(w, IDC_INTERVAL, "60");
             qt::Tick(w, 75);
             qt::Press(w, IDC_SMOKE);
             qt::Tick(w, 30);
             ResetControls(w);
             EXPECT_TRUE(qt::IsEnabled(w, IDC_SMOKE));
             EXPECT_FALSE(qt::IsEnabled(w, IDC_CHEAT));
             EXPECT_TRUE(qt::IsEnabled(w, IDC_INTERVAL));
             EXPECT_EQ(qt::ControlText(w, IDC_INTERVAL), "76");
             qt::Press(w, IDC_SMOKE);
         },
         "77", {"#2", "30m", "Smoke"}},
        {"Cheat at 5 with the box ten below the ceiling",
         [](HWND w) {
             qt::SetControlText(w, IDC_INTERVAL, "9999988");
             qt::Tick(w, 1);
             ResetControls(w);
             qt::Press(w, IDC_SMOKE); // 9999989 written, Cheat enabled
             qt::Tick(w, 5);
             qt::Press(w, IDC_CHEAT);
         },
         "9999999", {"#2", "5m", "Cheat"}},
        {"a pasted 2147483647 does not wrap",
         [](HWND w) {
             ResetControls(w);
             qt::SetControlText(w, IDC_INTERVAL, "2147483647");
             qt::Press(w, IDC_SMOKE);
         },
         "9999999", {"#1", "0m", "Smoke"}},
        {"a pasted number of more than ten digits does not wrap",
         [](HWND w) {
             ResetControls(w);
             qt::Press(w, IDC_SMOKE);
             qt::SetControlText(w, IDC_INTERVAL, "999999999999999999999");
             qt::Press(w, IDC_CHEAT);
         },
         "9999999", {"#2", "0m", "Cheat"}},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        TearDown();
        SetUp();
        v.run(window);
        EXPECT_EQ(Interval(), v.box);
        auto rows = qt::ListRows(List());
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back(), v.lastRow);
        EXPECT_EQ(g_app.minutesElapsed, 0u);
    }
}

TEST_F(MainWindowTest, CaretStaysAfterTheLastDigit) {
    struct Case { const char* box; uint32_t counterBefore; DWORD start, end; const char* after; DWORD wantStart, wantEnd; };
    const Case cases[] = {
        {"99", 99, 2, 2, "100", 3, 3},
        {"5", 11, 0, 1, "12", 1, 2},
        {"0060", 60, 4, 4, "61", 2, 2}, // shorter: 4,4 is put back, which the control clips to the end
        {"", 0, 0, 0, "1", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        qt::SetCounter(c.counterBefore);
        qt::SetControlText(window, IDC_INTERVAL, c.box);
        SendDlgItemMessageA(window, IDC_INTERVAL, EM_SETSEL, c.start, c.end);
        qt::Tick(window);
        EXPECT_EQ(Interval(), c.after);
        DWORD start = 0, end = 0;
        qt::GetSelection(window, IDC_INTERVAL, &start, &end);
        EXPECT_EQ(start, c.wantStart);
        EXPECT_EQ(end, c.wantEnd);
    }
}

TEST_F(MainWindowTest, CounterStopsAtTheCeilingWithAWarning) {
    qt::SetCounter(9999998);
    qt::Tick(window, 3);
    EXPECT_EQ(g_app.minutesElapsed, 9999999u);
    EXPECT_EQ(Status(), "WARNING: OVERFLOW! (PLEASE EXIT)");
    EXPECT_EQ(States(), "off / off / on"); // 9999999 is never below the counter
    ResetControls(window);
    qt::Press(window, IDC_SMOKE);
    EXPECT_EQ(qt::ListRows(List()).back(), (std::vector<std::string>{"#1", "9999999m", "Smoke"}));
    EXPECT_EQ(Status(), "Minutes since last smoke... 0");
}

TEST_F(MainWindowTest, NegativeIntervalIsNeverPassed) {
    qt::SetControlText(window, IDC_INTERVAL, "-5");
    qt::Tick(window, 10);
    EXPECT_EQ(States(), "off / off / on");
    EXPECT_EQ(Interval(), "-5");
}

TEST_F(MainWindowTest, NewRowIsTheOnlySelectedAndFocusedOne) {
    ResetControls(window);
    qt::Press(window, IDC_SMOKE);
    ResetControls(window);
    ListView_SetItemState(List(), 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    qt::Press(window, IDC_SMOKE);
    EXPECT_EQ(qt::SelectedRow(List()), 1);
    EXPECT_EQ(qt::FocusedRow(List()), 1);
    EXPECT_EQ(ListView_GetSelectedCount(List()), 1u);
    EXPECT_EQ(g_app.nextEntryNumber, 3);
}

// The list holds no rows of its own: the user's keys and clicks select among the records' rows.
TEST_F(MainWindowTest, KeysAndClicksSelectRows) {
    for (int i = 0; i < 3; ++i) {
        ResetControls(window);
        qt::Press(window, IDC_SMOKE);
    }
    ASSERT_EQ(qt::SelectedRow(List()), 2);
    SendMessageA(List(), WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(qt::SelectedRow(List()), 1);
    SendMessageA(List(), WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(qt::SelectedRow(List()), 0);
    RECT row = {LVIR_BOUNDS, 0, 0, 0};
    ASSERT_TRUE(SendMessageA(List(), LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row)));
    const LPARAM at = MAKELPARAM(row.left + 5, (row.top + row.bottom) / 2);
    SendMessageA(List(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(List(), WM_LBUTTONUP, 0, at);
    EXPECT_EQ(qt::SelectedRow(List()), 2);
    EXPECT_EQ(ListView_GetSelectedCount(List()), 1u);
}

// A cell asked for in either character set is given within the asker's buffer, cut short if
// the buffer is small; a row that is not there has empty cells.
TEST_F(MainWindowTest, CellsAreGivenInEitherCharacterSetWithinTheBuffer) {
    AddHistoryEntry(window, EntryKind::Cheat, -12345, true);
    // Returns the buffer and the first character past it.
    auto ask = [this](UINT code, int row, int subItem, int room) {
        char narrow[16];
        WCHAR wide[16];
        for (int i = 0; i < 16; ++i) {
            narrow[i] = '*';
            wide[i] = L'*';
        }
        const bool isWide = code == static_cast<UINT>(LVN_GETDISPINFOW);
        NMLVDISPINFOW request = {};
        request.hdr = {List(), static_cast<UINT_PTR>(IDC_HISTORY), code};
        request.item.mask = LVIF_TEXT;
        request.item.iItem = row;
        request.item.iSubItem = subItem;
        request.item.pszText = isWide ? wide : reinterpret_cast<WCHAR*>(narrow);
        request.item.cchTextMax = room;
        SendMessageA(window, WM_NOTIFY, IDC_HISTORY, reinterpret_cast<LPARAM>(&request));
        std::string got;
        for (int i = 0; i <= room; ++i) {
            got += isWide ? static_cast<char>(wide[i]) : narrow[i];
        }
        return got;
    };
    const UINT a = static_cast<UINT>(LVN_GETDISPINFOA);
    const UINT w = static_cast<UINT>(LVN_GETDISPINFOW);
    EXPECT_EQ(ask(a, 0, 1, 10), std::string("-12345m\0***", 11));
    EXPECT_EQ(ask(w, 0, 1, 10), std::string("-12345m\0***", 11));
    EXPECT_EQ(ask(a, 0, 2, 4), std::string("Che\0*", 5));
    EXPECT_EQ(ask(w, 0, 0, 3), std::string(">1\0*", 4));
    EXPECT_EQ(ask(w, 0, 1, 4), std::string("-12\0*", 5));
    EXPECT_EQ(ask(a, 1, 0, 4), std::string("\0****", 5));
    EXPECT_EQ(ask(w, -1, 1, 4), std::string("\0****", 5));
    // A buffer with no room is left alone, in either character set.
    EXPECT_EQ(ask(a, 0, 1, 0), "*");
    EXPECT_EQ(ask(w, 0, 1, 0), "*");
}

// The list finds a row by its tag as an ordinary list would, for another program's
// LVM_FINDITEM as for the user's typing: it asks the main window, which answers with the row.
TEST_F(MainWindowTest, TheListFindsARowByItsTag) {
    for (int i = 0; i < 3; ++i) {
        AddHistoryEntry(window, EntryKind::Smoke, 10 + i, true);
    }
    for (int i = 0; i < 12; ++i) {
        AddHistoryEntry(window, EntryKind::Bulk, 5, false);
    }
    // Rows: >1 >2 >3, then #4 to #15.
    struct Case { const char* text; UINT flags; int start; int row; };
    const Case cases[] = {
        {">2", LVFI_STRING, -1, 1},
        {"#12", LVFI_STRING, -1, 11},
        {"#1", LVFI_STRING, -1, -1},            // no row is tagged #1
        {"#1", LVFI_PARTIAL | LVFI_STRING, -1, 9}, // the first of #10 to #15
        {">", LVFI_PARTIAL | LVFI_STRING, -1, 0},
        {">", LVFI_PARTIAL | LVFI_STRING, 5, -1},  // nothing below row 5 starts with ">"
        {">", LVFI_PARTIAL | LVFI_STRING | LVFI_WRAP, 5, 0},
        {"#9", LVFI_STRING, -1, 8},
        {"#99", LVFI_PARTIAL | LVFI_STRING | LVFI_WRAP, -1, -1},
        {"", LVFI_PARAM, -1, -1},                // rows carry no item data
    };
    for (const Case& c : cases) {
        LVFINDINFOA find = {};
        find.flags = c.flags;
        find.psz = c.text;
        EXPECT_EQ(SendMessageA(List(), LVM_FINDITEMA, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(&find)),
                  c.row)
            << '"' << c.text << "\" flags " << c.flags << " from " << c.start;
    }

    // The same search in the wide form, which another list may send.
    NMLVFINDITEMW wide = {};
    wide.hdr = {List(), static_cast<UINT_PTR>(IDC_HISTORY), static_cast<UINT>(LVN_ODFINDITEMW)};
    wide.iStart = 0;
    wide.lvfi.flags = LVFI_STRING;
    wide.lvfi.psz = L"#12";
    EXPECT_EQ(SendMessageA(window, WM_NOTIFY, IDC_HISTORY, reinterpret_cast<LPARAM>(&wide)), 11);

    // Typing into the focused list moves to the row that starts with what was typed, and not
    // to the first row.
    SelectAndTypeTag(3, "#7");
    EXPECT_EQ(qt::FocusedRow(List()), 6);
}

TEST_F(MainWindowTest, ClearHistoryListRestartsTheNumbering) {
    ResetControls(window);
    qt::Press(window, IDC_SMOKE);
    ClearHistoryList(window);
    EXPECT_TRUE(qt::ListRows(List()).empty());
    ResetControls(window);
    qt::Tick(window, 42);
    qt::Press(window, IDC_SMOKE);
    EXPECT_EQ(qt::ListRows(List()), (std::vector<std::vector<std::string>>{{"#1", "42m", "Smoke"}}));
}

TEST_F(MainWindowTest, OtherCommandsAreIgnored) {
    for (int id : {IDOK, IDCANCEL, IDC_INTERVAL, ID_MENU_TITLE, 40005, 12345}) {
        qt::Command(window, id);
    }
    EXPECT_EQ(States(), "off / off / on");
    EXPECT_TRUE(qt::ListRows(List()).empty());
}

// Any process can send WM_NOTIFY; one without its header changes nothing and opens no menu.
TEST_F(MainWindowTest, NotifyWithoutAHeaderIsIgnored) {
    qt::BoxScript none;
    ResetControls(window);
    qt::Press(window, IDC_SMOKE);
    for (WPARAM id : {static_cast<WPARAM>(IDC_HISTORY), static_cast<WPARAM>(0)}) {
        qt::PostMenuKeys(window, {VK_ESCAPE});
        SendMessageA(window, WM_NOTIFY, id, 0);
        EXPECT_EQ(qt::DrainKeys(), 1) << "a menu opened for identifier " << id;
    }
    EXPECT_EQ(qt::ListRows(List()), (std::vector<std::vector<std::string>>{{"#1", "0m", "Smoke"}}));
    EXPECT_EQ(States(), "off / on / off");
}

// Once active, the window keeps the focus on one of its controls: one that the system left
// with none gets the first enabled control.
TEST_F(MainWindowTest, AnActiveWindowKeepsTheFocusOnAControl) {
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    ASSERT_EQ(GetActiveWindow(), window);
    const auto activate = [&] {
        SendMessageA(window, WM_ACTIVATE, WA_ACTIVE, 0);
        qt::Pump(50);
    };
    for (const bool due : {false, true}) {
        SCOPED_TRACE(due ? "due" : "after a press");
        if (due) {
            ResetControls(window);
        } else {
            qt::Tick(window);
            ResetControls(window);
            qt::Press(window, IDC_SMOKE); // the box and Smoke! disabled: Cheat comes first
        }
        SetFocus(nullptr);
        activate();
        EXPECT_EQ(GetFocus(), GetDlgItem(window, due ? IDC_INTERVAL : IDC_CHEAT));
    }
    SetFocus(List());
    activate();
    EXPECT_EQ(GetFocus(), List()) << "a control that has the focus keeps it";
}

} // namespace

// The list's columns are sized for the window's DPI, and follow a move to a monitor of another.
TEST_F(MainWindowTest, ListColumnsFollowTheScreensDpiAndItsChanges) {
    HWND list = GetDlgItem(window, IDC_HISTORY);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    auto widths = [&] {
        std::vector<int> all;
        for (int column = 0; column < 3; ++column) {
            all.push_back(static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, column, 0)));
        }
        return all;
    };
    EXPECT_EQ(widths(), (std::vector<int>{MulDiv(43, dpi, 96), MulDiv(55, dpi, 96), MulDiv(60, dpi, 96)}));
    RECT frame = {};
    GetWindowRect(window, &frame);
    SendMessageA(window, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&frame));
    EXPECT_EQ(widths(), (std::vector<int>{86, 110, 120}));
    SendMessageA(window, 0x02E0, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&frame));
    EXPECT_EQ(widths(), (std::vector<int>{MulDiv(43, dpi, 96), MulDiv(55, dpi, 96), MulDiv(60, dpi, 96)}));
}

// The tag column has room for the widest tag that the list shows, however many rows it holds,
// and grows with the number as rows are added; the four columns still fit beside the scroll bar.
TEST_F(MainWindowTest, TheTagColumnFitsTheWidestTagAtTheScreensDpi) {
    for (const size_t rows : {999u, 99999u}) {
        SCOPED_TRACE(rows);
        DestroyWindow(window);
        qt::ResetAppState();
        const std::string documents = qt::UseFreshDocumentsFolder();
        std::string bytes;
        for (size_t i = 0; i < rows; ++i) {
            bytes += "1\r\nB\r\n";
        }
        ASSERT_TRUE(qt::WriteFileBytes(documents + "\\[velloran]QuellarData\\Quellar.dta", bytes));
        window = qt::CreateMainWindow(false);
        ASSERT_NE(window, nullptr);
        HWND list = GetDlgItem(window, IDC_HISTORY);
        const auto expectRoomFor = [&](const std::string& tag) {
            SCOPED_TRACE(tag);
            EXPECT_EQ(qt::ListRows(list).back()[0], tag);
            EXPECT_LE(ListView_GetStringWidth(list, tag.c_str()) + 12, ListView_GetColumnWidth(list, 0))
                << "with the list's margins on both sides";
            qt::ExpectColumnsFit(list, 4);
        };
        expectRoomFor(">" + std::to_string(rows));
        ResetControls(window);
        qt::Press(window, IDC_SMOKE); // one more digit
        expectRoomFor("#" + std::to_string(rows + 1));
    }
}

// A new colour scheme reaches the history list through its parent, as the common controls ask:
// a list left to itself keeps the colours it started with.
TEST_F(MainWindowTest, TheListTakesANewColourSchemeFromTheMainWindow) {
    HWND list = GetDlgItem(window, IDC_HISTORY);
    const int elements[] = {COLOR_WINDOW, COLOR_WINDOWTEXT};
    const COLORREF before[] = {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)};
    const COLORREF dark[] = {RGB(0, 0, 0), RGB(255, 255, 255)};
    ASSERT_TRUE(SetSysColors(2, elements, dark));
    SendMessageA(window, WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(list, LVM_GETBKCOLOR, 0, 0)), RGB(0, 0, 0));
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(list, LVM_GETTEXTCOLOR, 0, 0)), RGB(255, 255, 255));
    ASSERT_TRUE(SetSysColors(2, elements, before));
    SendMessageA(window, WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(list, LVM_GETBKCOLOR, 0, 0)), before[0]);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageA(list, LVM_GETTEXTCOLOR, 0, 0)), before[1]);
}
