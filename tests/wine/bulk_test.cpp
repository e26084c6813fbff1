// Bulk Smoke through the real dialog, opened by its menu command and answered by the harness.
#include <gtest/gtest.h>

#include "Harness.h"
#include "app/AppState.h"
#include "res/resource.h"
#include "shell/Centring.h"
#include "timer/IntervalRules.h"
#include "timer/MainWindow.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A global, because a TimerProc is handed no user data. CancelLater writes it and the refusal test
// reads it once the command has returned. If the dialog had closed on the refused OK, its timer
// would have gone with it and the flag would keep the false set beforehand.
bool g_openAfterRefusal = false;

// Runs in the dialog's own loop once the refusal has been answered: notes that the dialog
// is still open, then cancels it.
void CALLBACK CancelLater(HWND dialog, UINT, UINT_PTR timer, DWORD) {
    // A timer from SetTimer repeats, so it is stopped first; otherwise it could fire again before
    // the cancel is carried out.
    KillTimer(dialog, timer);
    g_openAfterRefusal = IsWindowVisible(dialog) != FALSE;
    qt::PostClick(dialog, IDCANCEL);
}

// RunBulk installs the answer first and sends the menu command second, since the checks after the
// command expect the dialog to be finished already. Tests then compare the history rows and the
// shared g_app counter.
class BulkTest : public qt::MainWindowFixture {
protected:
    // Opens Bulk Smoke, types `count` and leaves by `button` (IDOK, IDCANCEL, or WM_CLOSE as 0).
    void RunBulk(const std::string& count, int button, qt::BoxScript& boxes) {
        // The handler borrows `count` and `button` by reference, so it has to run before RunBulk
        // returns.
        boxes.OnDialog([&](HWND dialog) {
            dialogs.push_back(dialog);
            qt::SetControlText(dialog, IDC_BULK_COUNT, count);
            if (button) {
                qt::PostClick(dialog, button);
            } else {
                PostMessageA(dialog, WM_CLOSE, 0, 0);
            }
        });
        qt::Command(window, ID_BULK_SMOKE);
    }
    void RunBulk(const std::string& count, int button = IDOK) {
        qt::BoxScript boxes;
        RunBulk(count, button, boxes);
    }
    Rows History() const { return qt::ListRows(GetDlgItem(window, IDC_HISTORY)); }

    // Handles in the order the dialogs opened. They are kept past closing so that a test can ask
    // whether the window still exists.
    std::vector<HWND> dialogs;
};

// Each row gets the counter divided by the count in whole minutes and the remainder is dropped:
// 100 over 3 gives 33 three times and 1 is lost, while 2 over 5 gives five rows of 0m. Text with
// no leading number counts as 0, which adds no rows but still sets the counter to zero.
TEST_F(BulkTest, SharesTheCounterOutAmongTheCigarettes) {
    struct Case { uint32_t counter; const char* count; Rows rows; };
    const Case cases[] = {
        {100, "3", {{"#1", "33m", "Bulk"}, {"#2", "33m", "Bulk"}, {"#3", "33m", "Bulk"}}},
        {9999999, "2", {{"#1", "4999999m", "Bulk"}, {"#2", "4999999m", "Bulk"}}},
        {100, "3 word", {{"#1", "33m", "Bulk"}, {"#2", "33m", "Bulk"}, {"#3", "33m", "Bulk"}}},
        {100, " 3", {{"#1", "33m", "Bulk"}, {"#2", "33m", "Bulk"}, {"#3", "33m", "Bulk"}}},
        {2, "5", Rows(5, {"", "0m", "Bulk"})},
        {41, "1", {{"#1", "41m", "Bulk"}}},
        {41, "0", {}},
        {41, "", {}},
        {41, "none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("count \"") + c.count + "\" at " + std::to_string(c.counter));
        // gtest has already run SetUp for the body and will run TearDown after it, so this order
        // keeps the two paired. Each case starts with a new window, and its rows number from #1.
        TearDown();
        SetUp();
        // A value typed beforehand gives the later check something to find unchanged.
        qt::SetControlText(window, IDC_INTERVAL, "60");
        // The counter is written directly, as one case would otherwise need 9999999 ticks.
        g_app.minutesElapsed = c.counter;
        RunBulk(c.count);
        // The numbers are filled in by position on a copy, because the Rows(5, ...) case repeats
        // one row with an empty number.
        Rows want = c.rows;
        for (size_t i = 0; i < want.size(); ++i) {
            want[i][0] = "#" + std::to_string(i + 1);
        }
        EXPECT_EQ(History(), want);
        EXPECT_EQ(g_app.minutesElapsed, 0u);
        EXPECT_EQ(qt::ControlText(window, IDC_STATUS), "Minutes since last smoke... 0");
        // Nothing else of the window changes.
        EXPECT_EQ(qt::ControlText(window, IDC_INTERVAL), "60");
        EXPECT_EQ(States(), "off / off / on");
        EXPECT_FALSE(IsWindow(dialogs.back()));
    }
}

// The typed 3 would add three rows if either way out were taken as OK. Both passes share one
// window, so rows added by the first would also fail the second.
TEST_F(BulkTest, CancelAndCloseChangeNothing) {
    for (int button : {IDCANCEL, 0}) {
        g_app.minutesElapsed = 50;
        RunBulk("3", button);
        EXPECT_TRUE(History().empty());
        EXPECT_EQ(g_app.minutesElapsed, 50u);
    }
}

TEST_F(BulkTest, RefusesNegativeAndHugeCountsAndStaysOpen) {
    const std::string refusal = "Please enter a count from 0 to " + std::to_string(kLargestBulkCount) + ".";
    // The first two lie one step outside each end of the range; 2147483647 is the largest signed
    // 32-bit value, and the last does not fit in 32 bits at all.
    for (const std::string& count : {std::string("-1"), std::to_string(kLargestBulkCount + 1), std::string("2147483647"),
                                      std::string("99999999999999")}) {
        SCOPED_TRACE(count);
        g_app.minutesElapsed = 50;
        qt::BoxScript boxes({{refusal, MB_ICONWARNING | MB_OK, IDOK}});
        // Cleared for each count, or a true left by the one before would hide a dialog that
        // closed.
        g_openAfterRefusal = false;
        boxes.OnDialog([&](HWND dialog) {
            qt::SetControlText(dialog, IDC_BULK_COUNT, count);
            qt::PostClick(dialog, IDOK);
            // A refused OK leaves the dialog open, so something else has to end it or the command
            // would not return. The timer belongs to the dialog and brings in CancelLater.
            SetTimer(dialog, 1, 300, CancelLater);
        });
        qt::Command(window, ID_BULK_SMOKE);
        boxes.Finish();
        EXPECT_TRUE(g_openAfterRefusal);
        EXPECT_EQ(boxes.Seen().size(), 1u);
        EXPECT_TRUE(History().empty());
        EXPECT_EQ(g_app.minutesElapsed, 50u);
    }
}

TEST_F(BulkTest, LargestCountIsAccepted) {
    // Twice the count makes every share exactly 2 minutes, so the last row shows both the division
    // and the numbering at the upper limit.
    g_app.minutesElapsed = 2 * kLargestBulkCount;
    RunBulk(std::to_string(kLargestBulkCount));
    const Rows rows = History();
    // An assertion rather than an expectation, since back() on an empty vector is undefined.
    ASSERT_EQ(rows.size(), static_cast<size_t>(kLargestBulkCount));
    EXPECT_EQ(rows.back(), (std::vector<std::string>{"#" + std::to_string(kLargestBulkCount), "2m", "Bulk"}));
}

// Bulk takes #1 and #2 and sets the counter to zero, so the Smoke after it is #3 with 0m. The due
// state reached after six ticks at an interval of 5 has to outlast the batch.
TEST_F(BulkTest, DueStateSurvivesAndTheTimerIsLeftAlone) {
    qt::SetControlText(window, IDC_INTERVAL, "5");
    qt::Tick(window, 6); // due
    RunBulk("2");
    EXPECT_EQ(States(), "on / off / on");
    qt::Press(window, IDC_SMOKE);
    EXPECT_EQ(History().back(), (std::vector<std::string>{"#3", "0m", "Smoke"}));
    EXPECT_EQ(qt::ControlText(window, IDC_INTERVAL), "7");
}

TEST(BulkTemplate, AsItsTableGivesIt) {
    // The first style value of each entry is the mask of bits to compare, the second the bits
    // expected among them. BS_TYPEMASK is needed because button types are numbers in the low bits,
    // not separate flags.
    constexpr DWORD kButton = BS_TYPEMASK | WS_TABSTOP | WS_DISABLED;
    constexpr DWORD kEdit = ES_CENTER | ES_RIGHT | ES_NUMBER | ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP | WS_DISABLED;
    constexpr DWORD kStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK;
    // DS_CENTER is in the mask but not in the expected style, so the template must not ask the
    // system to centre the dialog.
    const qt::DialogLayout bulk = {
        217, 60, kStyle | DS_CENTER, kStyle,
        {
            // The label right before the box, which takes its name from it.
            {"Button", -1, {7, 7, 127, 46}, kButton, BS_GROUPBOX, "&Bulk Smoke"},
            // Any characters may be typed: no ES_NUMBER.
            {"Edit", IDC_BULK_COUNT, {49, 25, 40, 12}, kEdit, ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP, "", true},
            {"Button", IDOK, {160, 14, 50, 14}, kButton, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK"},
            {"Button", IDCANCEL, {160, 32, 50, 14}, kButton, BS_PUSHBUTTON | WS_TABSTOP, "Cancel"},
        }};
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_BULK), nullptr, qt::PlainDialogProc, 0);
    qt::ExpectDialogLayout(dialog, bulk);
    // CreateDialogParamA makes a modeless dialog, which is ended by DestroyWindow and not by
    // EndDialog.
    DestroyWindow(dialog);
}

TEST_F(BulkTest, IsDressedAndCentredOverTheMainWindow) {
    ShowWindow(window, SW_SHOWNORMAL);
    // SWP_NOSIZE makes the two zeros ignored; only the position changes.
    SetWindowPos(window, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    std::string caption;
    HICON small = nullptr, big = nullptr;
    RECT placed = {}, mainRect = {}, work = {};
    qt::BoxScript boxes;
    // Caption, icons and rectangle are read here because the dialog no longer exists once the
    // command returns.
    boxes.OnDialog([&](HWND dialog) {
        caption = qt::Text(dialog);
        small = reinterpret_cast<HICON>(SendMessageA(dialog, WM_GETICON, ICON_SMALL, 0));
        big = reinterpret_cast<HICON>(SendMessageA(dialog, WM_GETICON, ICON_BIG, 0));
        GetWindowRect(dialog, &placed);
        qt::PostClick(dialog, IDCANCEL);
    });
    qt::Command(window, ID_BULK_SMOKE);
    GetWindowRect(window, &mainRect);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);

    EXPECT_EQ(caption, "Quellar v1.27 - Bulk Smoke");
    // The caption's small icon is the icon's own image of that size, not the large one shrunk.
    EXPECT_EQ(qt::IconWidth(small), GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(big, g_app.appIcon);
    // The dialog's rectangle is shifted to the origin, so only its size goes in and its actual
    // place cannot sway the expected one. A dialog from (100, 80) to (400, 200) enters as (0, 0,
    // 300, 120).
    const Box want = CentreOver({0, 0, placed.right - placed.left, placed.bottom - placed.top},
                                {mainRect.left, mainRect.top, mainRect.right, mainRect.bottom}, mainRect.left,
                                mainRect.top, {work.left, work.top, work.right, work.bottom});
    EXPECT_EQ(placed.left, want.left);
    EXPECT_EQ(placed.top, want.top);
    // The main window itself is dressed but not moved by the dressing.
    EXPECT_EQ(qt::Text(window), "Quellar v1.27 - Main");
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_BIG, 0)), g_app.appIcon);
}

} // namespace
