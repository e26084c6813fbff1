// The main window's menus and commands, carried out through the real window.
#include <gtest/gtest.h>

#include "Harness.h"
#include "app/AppState.h"
#include "history/HistoryList.h"
#include "res/resource.h"
#include "timer/ConfirmPause.h"
#include "timer/MainWindow.h"

namespace {

// This exe links a stand-in for the pause after a Yes: instead of waiting, it notes how many
// questions the box script had seen when the pause came.
const qt::BoxScript* g_pausingScript = nullptr;
// One entry for each pause, holding the number of questions seen by then: {1, 2} means a pause
// after the first and another after the second.
std::vector<size_t> g_pauses;

} // namespace

// Defined outside the unnamed namespace, which would give it internal linkage and hide it from the
// program code that calls it.
void PauseAfterYes() {
    // Tests that set no script still reach this function through their Yes answers; they record 0.
    g_pauses.push_back(g_pausingScript != nullptr ? g_pausingScript->Seen().size() : 0);
}

namespace {

constexpr UINT kQuestion = MB_ICONWARNING | MB_YESNO;

class CommandsTest : public qt::MainWindowFixture {
protected:
    // PM_REMOVE takes the quit message out of the queue, so a true answer comes once for each
    // quit, and no leftover can end a message loop in a later test.
    bool QuitPosted() {
        MSG msg;
        return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    }
    // Rows go straight into the history with 10, 11, ... minutes, without pressing a button and so
    // without changing the control states.
    void AddRows(int count) {
        for (int i = 0; i < count; ++i) {
            AddHistoryEntry(window, EntryKind::Smoke, 10 + i, false);
        }
    }
};

// One form for both the expected and the actual items, so that whole menus can be compared as
// vectors. The comparison covers text, id and grayed state together.
struct MenuItem {
    std::string text; // "-" for a separator
    UINT id;
    bool grayed;
    bool operator==(const MenuItem& o) const { return text == o.text && id == o.id && grayed == o.grayed; }
};

// gtest finds this by argument-dependent lookup when it prints a mismatch, so it has to stay in
// the namespace of MenuItem.
std::ostream& operator<<(std::ostream& out, const MenuItem& item) {
    return out << '"' << item.text << "\" " << item.id << (item.grayed ? " grayed" : "");
}

std::vector<MenuItem> Items(HMENU menu) {
    std::vector<MenuItem> items;
    // For an invalid menu handle the count is -1, so the loop does not run and the result is
    // empty.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        // Set up anew for each item, because GetMenuItemInfoA overwrites cch with the length of
        // the text it returned.
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        // TRUE asks by position, which also reaches separators and items that share an id.
        GetMenuItemInfoA(menu, i, TRUE, &info);
        const bool separator = (info.fType & MFT_SEPARATOR) != 0;
        // Separators are reduced to "-", id 0 and not grayed, so whatever id or state the system
        // reports for them does not matter. MFS_GRAYED covers two bits, and either one counts as
        // grayed.
        items.push_back({separator ? "-" : text, separator ? 0 : info.wID, !separator && (info.fState & MFS_GRAYED) != 0});
    }
    return items;
}

TEST_F(CommandsTest, MenusHoldTheirItems) {
    HMENU bar = GetMenu(window);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Items(bar).size(), 3u);
    const std::vector<std::pair<std::string, std::vector<MenuItem>>> popups = {
        {"&File", {{"&Export History...", ID_EXPORT_HISTORY, false}, {"-", 0, false}, {"E&xit", ID_EXIT, false}}},
        {"&Quellar",
         {{"&Undo\tCtrl+Z", ID_UNDO, true}, {"&Bulk Smoke...", ID_BULK_SMOKE, false},
          {"&Statistics...", ID_STATISTICS, false}, {"Open &Data Folder", ID_OPEN_DATA_FOLDER, false},
          {"&Reset Controls", ID_RESET_CONTROLS, false}}},
        {"&Common",
         {{"&About...", ID_ABOUT, false}, {"Create && Delete &Links...", ID_LINKS, false},
          {"Open Containing &Folder", ID_OPEN_CONTAINING_FOLDER, false},
          {"&Visit Quellar Internet Site", ID_VISIT_SITE, false}}},
    };
    // Texts are compared raw, with the & of the access keys, the doubled && that shows as one, and
    // the tab before a shortcut.
    for (size_t i = 0; i < popups.size(); ++i) {
        char text[64] = {};
        GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        EXPECT_EQ(text, popups[i].first);
        EXPECT_EQ(Items(GetSubMenu(bar, static_cast<int>(i))), popups[i].second);
    }

    struct PopupMenu { UINT id; std::string name; std::vector<MenuItem> items; };
    const MenuItem sep = {"-", 0, false};
    // These menus are loaded afresh from the resources, so the grayed flags are those of the
    // template and not of the running window.
    const PopupMenu menus[] = {
        {IDR_TRAY_MENU, "NI_MENU",
         {sep, sep, {"Quellar", ID_MENU_TITLE, true}, sep, sep, {"&Smoke!", ID_TRAY_SMOKE, true},
          {"C&heat", ID_TRAY_CHEAT, true}, {"&Undo", ID_UNDO, true}, sep, {"Show &Balloons", ID_BALLOONS, false},
          {"&Open Main Window", ID_OPEN_MAIN_WINDOW, false}, sep, {"E&xit", ID_EXIT, false}}},
        {IDR_HISTORY_MENU, "LV_MENU",
         {sep, sep, {"Quellar History", ID_MENU_TITLE, true}, sep, sep, {"&Clear History", ID_CLEAR_HISTORY, false}}},
    };
    for (const PopupMenu& m : menus) {
        HMENU menu = LoadMenuA(g_app.instance, MAKEINTRESOURCEA(m.id));
        ASSERT_NE(menu, nullptr);
        // A menu resource loads as a bar, which cannot be shown as a popup itself. The bar holds
        // one named entry, and the real items sit in its submenu.
        EXPECT_EQ(GetMenuItemCount(menu), 1);
        char text[64] = {};
        GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
        EXPECT_EQ(text, m.name);
        EXPECT_EQ(Items(GetSubMenu(menu, 0)), m.items);
        // No window owns a menu loaded here, so the test destroys it, and the submenu goes with
        // it. The main window's bar is left to its window.
        DestroyMenu(menu);
    }
}

TEST_F(CommandsTest, ExitAsksOnceAndQuitsOnYes) {
    const std::string question = "Exit?\n\nWARINING: The current timer(s) will be lost.\n\nContinue?";
    {
        qt::BoxScript boxes({{question, kQuestion, IDNO}});
        qt::Command(window, ID_EXIT);
        boxes.Finish();
        EXPECT_EQ(boxes.OwnerOf(0), window);
    }
    // This has to come before the Yes, since both answers share one message queue.
    EXPECT_FALSE(QuitPosted());
    {
        qt::BoxScript boxes({{question, kQuestion, IDYES}});
        qt::Command(window, ID_EXIT);
    }
    EXPECT_TRUE(QuitPosted());
}

TEST_F(CommandsTest, TripleConfirmations) {
    struct Case { int command; const char* subject; };
    // Reset comes first because the checks after the loop look at the joint result: Reset's
    // control states, then the list emptied by Clear History.
    const Case cases[] = {{ID_RESET_CONTROLS, "Reset?"}, {ID_CLEAR_HISTORY, "Clear History?"}};
    for (const Case& c : cases) {
        const std::string q1 = std::string(c.subject) + "\n\nContinue?";
        const std::string q2 = std::string(c.subject) + "\n\nAre you sure?";
        const std::string q3 = std::string(c.subject) + "\n\nAre you really sure?";
        // Any No, at any of the three questions, changes nothing; three Yes answers carry the
        // command out.
        const std::vector<std::vector<qt::ExpectedBox>> scripts = {
            {{q1, kQuestion, IDNO}},
            {{q1, kQuestion, IDYES}, {q2, kQuestion, IDNO}},
            {{q1, kQuestion, IDYES}, {q2, kQuestion, IDYES}, {q3, kQuestion, IDNO}},
            {{q1, kQuestion, IDYES}, {q2, kQuestion, IDYES}, {q3, kQuestion, IDYES}},
        };
        for (const auto& script : scripts) {
            // Only the last script ends in Yes; each of the others stops at its one No.
            const bool carriedOut = script.back().answer == IDYES;
            SCOPED_TRACE(std::string(c.subject) + (carriedOut ? " confirmed" : " declined at question ") +
                         (carriedOut ? "" : std::to_string(script.size())));
            // Rows are added on every pass, so the list is not empty and a clear carried out after
            // a No would show in the count.
            AddRows(2);
            const size_t rows = qt::ListRows(GetDlgItem(window, IDC_HISTORY)).size();
            const std::string states = States();
            qt::BoxScript boxes(script);
            // PauseAfterYes reads the script through this pointer while the command runs. It is
            // reset straight afterwards because `boxes` lives for one pass only.
            g_pausingScript = &boxes;
            g_pauses.clear();
            qt::Command(window, c.command);
            g_pausingScript = nullptr;
            boxes.Finish();
            if (!carriedOut) {
                EXPECT_EQ(States(), states);
                EXPECT_EQ(qt::ListRows(GetDlgItem(window, IDC_HISTORY)).size(), rows);
            }
            // A pause follows each Yes that another question follows, and nothing else: never
            // a No, never the last Yes.
            std::vector<size_t> expectedPauses;
            for (size_t i = 0; i < script.size(); ++i) {
                EXPECT_EQ(boxes.OwnerOf(i), window);
                // The third question has index 2 and is left out, as nothing follows it. A No at
                // the first question expects {}, a No at the second {1}, and both a No at the
                // third and three Yes answers expect {1, 2}.
                if (script[i].answer == IDYES && i < 2) {
                    expectedPauses.push_back(i + 1);
                }
            }
            EXPECT_EQ(g_pauses, expectedPauses) << "pauses, by the questions asked before each";
        }
    }
    // Reset put the controls in the due state; Clear History emptied the list and left them.
    EXPECT_EQ(States(), "on / off / on");
    EXPECT_TRUE(qt::ListRows(GetDlgItem(window, IDC_HISTORY)).empty());
    // Clearing the list also starts the numbering again.
    EXPECT_EQ(g_app.nextEntryNumber, 1);
}

// Clear History runs in the middle of an interval and must keep the control states, the interval
// box and the counter. Reset then changes the states and keeps the box.
TEST_F(CommandsTest, ResetAndClearLeaveTheRestAlone) {
    qt::SetControlText(window, IDC_INTERVAL, "60");
    qt::Tick(window, 61);
    qt::Press(window, IDC_SMOKE); // after-smoke state, box 62
    // Seven minutes make the counter differ from zero, so a clear that also reset it would be
    // noticed.
    qt::Tick(window, 7);
    const std::vector<qt::ExpectedBox> yes3 = {
        {"Clear History?\n\nContinue?", kQuestion, IDYES},
        {"Clear History?\n\nAre you sure?", kQuestion, IDYES},
        {"Clear History?\n\nAre you really sure?", kQuestion, IDYES}};
    {
        qt::BoxScript boxes(yes3);
        qt::Command(window, ID_CLEAR_HISTORY);
    }
    EXPECT_EQ(States(), "off / on / off");
    EXPECT_EQ(qt::ControlText(window, IDC_INTERVAL), "62");
    EXPECT_EQ(g_app.minutesElapsed, 7u);
    // The new record shows both halves of the rule: it is #1 because the numbering restarted, and
    // 7m because the counter did not.
    qt::Press(window, IDC_CHEAT);
    EXPECT_EQ(qt::ListRows(GetDlgItem(window, IDC_HISTORY)),
              (std::vector<std::vector<std::string>>{{"#1", "7m", "Cheat"}}));

    {
        qt::BoxScript boxes({{"Reset?\n\nContinue?", kQuestion, IDYES},
                             {"Reset?\n\nAre you sure?", kQuestion, IDYES},
                             {"Reset?\n\nAre you really sure?", kQuestion, IDYES}});
        qt::Command(window, ID_RESET_CONTROLS);
    }
    EXPECT_EQ(States(), "on / off / on");
    EXPECT_EQ(qt::ControlText(window, IDC_INTERVAL), "119"); // 2 x 63 - 7, untouched by the reset
    EXPECT_EQ(g_app.minutesElapsed, 0u);
}

TEST_F(CommandsTest, OpenMainWindowShowsAndCloseOnlyHides) {
    EXPECT_FALSE(IsWindowVisible(window));
    qt::Command(window, ID_OPEN_MAIN_WINDOW);
    EXPECT_TRUE(IsWindowVisible(window));
    // Sent a second time to a window already visible, to show that the command opens and does not
    // toggle.
    qt::Command(window, ID_OPEN_MAIN_WINDOW);
    EXPECT_TRUE(IsWindowVisible(window));
    // SendMessageA returns after the message is handled, so the result can be checked at once. The
    // window is hidden but still exists, and no quit is posted.
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(QuitPosted());
    // The timer goes on: ticks still count while the window is hidden.
    qt::Tick(window, 2);
    EXPECT_EQ(g_app.minutesElapsed, 2u);
}

TEST_F(CommandsTest, OpenContainingFolderShowsTheProgramInExplorer) {
    // Emptied first, so that the one launch found below comes from this command.
    qt::ResetStandInLog();
    qt::Command(window, ID_OPEN_CONTAINING_FOLDER);
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    const auto launches = qt::StandInLaunches(1);
    ASSERT_EQ(launches.size(), 1u);
    // The quotes keep a path with spaces together as one argument.
    EXPECT_EQ(launches[0], std::string("/select,\"") + self + "\"");
}

// Windows does not start an exe whose path is past 259 characters; should the module's name
// still come back longer, the command says why it shows nothing rather than naming a cut path.
DWORD WINAPI LongModuleName(HMODULE, LPWSTR name, DWORD size) {
    // 3 + 300 + 12 characters make 315, well past the limit of 259.
    const std::wstring path = L"C:\\" + std::wstring(300, L'd') + L"\\Quellar.exe";
    lstrcpynW(name, path.c_str(), static_cast<int>(size));
    // Follows the real function: a buffer too small for the path and its terminator gets a cut
    // copy, the error code and its own size as the result. Thus 260 returns 260, while 512 returns
    // 315.
    SetLastError(path.size() >= size ? ERROR_INSUFFICIENT_BUFFER : ERROR_SUCCESS);
    return path.size() >= size ? size : static_cast<DWORD>(path.size());
}

TEST_F(CommandsTest, AModuleNamePastTheLimitIsToldAndNotShown) {
    qt::ResetStandInLog();
    {
        // The block keeps the patch in place while the command runs and ends its life before the
        // launches are checked.
        qt::ImportPatch patch("kernel32.dll", "GetModuleFileNameW", reinterpret_cast<void*>(&LongModuleName));
        const std::string path = "C:\\" + std::string(300, 'd') + "\\Quellar.exe";
        qt::BoxScript boxes({{"ERROR - could not show '" + path + "' in Explorer.\n\nThe path is longer than the 259 "
                              "characters that Windows allows.",
                              MB_ICONWARNING | MB_OK, IDOK}});
        qt::Command(window, ID_OPEN_CONTAINING_FOLDER);
    }
    // The warning has to replace the launch, not come in addition to it.
    EXPECT_TRUE(qt::StandInLaunches(1, 300).empty());
}

TEST_F(CommandsTest, OpenDataFolderRootsExplorerAtTheDataFolder) {
    struct Case { std::string documents; std::string folder; };
    const Case cases[] = {
        {"C:\\Docs", "C:\\Docs\\[velloran]QuellarData"},
        {"D:\\", "D:\\[velloran]QuellarData"}, // a drive root gets no second backslash
        {"BLEUGH", "BLEUGH\\[velloran]QuellarData"}, // neither tested nor created
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.documents);
        qt::SetDocumentsPath(c.documents);
        // Set again for each case, so the command runs with the documents folder marked as not
        // valid.
        g_app.documentsValid = false;
        qt::ResetStandInLog();
        qt::Command(window, ID_OPEN_DATA_FOLDER);
        const auto launches = qt::StandInLaunches(1);
        ASSERT_EQ(launches.size(), 1u);
        EXPECT_EQ(launches[0], "/root,\"" + c.folder + "\"");
        // Showing the folder must not create it, even when it does not exist.
        EXPECT_FALSE(qt::FileExists(c.folder));
    }
}

} // namespace
