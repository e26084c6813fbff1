// The notification icon and the two pop-up menus, on the real main window.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Harness.h"
#include "app/AppState.h"
#include "history/DocumentsFolder.h"
#include "res/resource.h"
#include "shell/Tray.h"

namespace {

constexpr UINT kQuestion = MB_ICONWARNING | MB_YESNO;
// Sends "TaskbarCreated" from another thread, as a restarted shell does.
DWORD WINAPI SendTaskbarCreated(void* window) {
    SendMessageA(static_cast<HWND>(window), TaskbarCreatedMessage(), 0, 0);
    return 0;
}

const std::string kExitQuestion = "Exit?\n\nWARINING: The current timer(s) will be lost.\n\nContinue?";

class TrayTest : public qt::MainWindowFixture {
protected:
    void TearDown() override {
        qt::DrainKeys();
        Shell_NotifyIconA(NIM_DELETE, Probe());
        MainWindowFixture::TearDown();
    }
    // A record naming the icon by window and identifier only, as the shell keys it.
    PNOTIFYICONDATAA Probe() { return Probe(window); }
    PNOTIFYICONDATAA Probe(HWND owner) {
        probe = {};
        probe.cbSize = NOTIFYICONDATAA_V1_SIZE;
        probe.hWnd = owner;
        probe.uID = TRAY_ICON_ID;
        return &probe;
    }
    bool IconExists() { return Shell_NotifyIconA(NIM_MODIFY, Probe()) != FALSE; }
    // Deletes icons of this window and identifier until none is left; says how many there were.
    int CountAndRemoveIcons() { return CountAndRemoveIcons(window); }
    int CountAndRemoveIcons(HWND owner) {
        int count = 0;
        while (count < 5 && Shell_NotifyIconA(NIM_DELETE, Probe(owner))) {
            ++count;
        }
        return count;
    }
    // An event as the shell sends it in the way that the icon's add agreed on; with no icon
    // added, in the oldest way (mouse messages only).
    void Notify(UINT event, UINT id = TRAY_ICON_ID) { qt::TrayEvent(window, event, id); }

    NOTIFYICONDATAA probe = {};
};

// Also run at 144 DPI (wine.tray_144dpi), where the shell shows small icons of 24 pixels.
TEST_F(TrayTest, HandsTheShellTheImageAtTheSizeItShowsAtTheScreensDpi) {
    AddTrayIcon(true);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    if (const char* asked = getenv("QUELLAR_TEST_DPI")) {
        ASSERT_EQ(dpi, atoi(asked)) << "the run's DPI did not take";
    }
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), dpi * 16 / 96);
    EXPECT_EQ(qt::IconWidth(g_app.trayIcon.hIcon), GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(qt::IconWidth(g_app.trayDueImage), GetSystemMetrics(SM_CXSMICON));
    // The application's own icon stays at the large size, for captions and the About box.
    EXPECT_EQ(qt::IconWidth(g_app.appIcon), GetSystemMetrics(SM_CXICON));
    RemoveTrayIcon();
    EXPECT_EQ(g_app.trayAppImage, nullptr) << "the images go with the icon";
}

TEST_F(TrayTest, AddsOneIconAndReAddsWithoutDoubling) {
    AddTrayIcon(true);
    const TrayIconRecord& icon = g_app.trayIcon;
    EXPECT_EQ(icon.cbSize, 488u);
    EXPECT_EQ(icon.hWnd, window);
    EXPECT_EQ(icon.uID, TRAY_ICON_ID);
    EXPECT_EQ(icon.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP | 0x80)); // and NIF_SHOWTIP
    EXPECT_EQ(icon.uCallbackMessage, WM_TRAYNOTIFY);
    EXPECT_EQ(icon.hIcon, g_app.trayAppImage);
    EXPECT_STREQ(icon.szTip, "Quellar v1.27\n0 of 9999999 minutes");
    EXPECT_TRUE(IconExists());

    for (int i = 0; i < 3; ++i) {
        AddTrayIcon(false);
    }
    EXPECT_EQ(CountAndRemoveIcons(), 1);
    EXPECT_FALSE(IconExists());

    // A shell that restarts and sends "TaskbarCreated" from another thread gets the icon back.
    AddTrayIcon(true);
    Shell_NotifyIconA(NIM_DELETE, Probe());
    EXPECT_FALSE(IconExists());
    HANDLE sender = CreateThread(nullptr, 0, SendTaskbarCreated, window, 0, nullptr);
    qt::PumpUntil([&] { return WaitForSingleObject(sender, 0) == WAIT_OBJECT_0; });
    CloseHandle(sender);
    EXPECT_EQ(CountAndRemoveIcons(), 1);
}

// The main window of this thread while it is still being created (its history list marks it).
BOOL CALLBACK KeepIfMainWindow(HWND w, LPARAM found) {
    if (GetDlgItem(w, IDC_HISTORY) == nullptr) {
        return TRUE;
    }
    *reinterpret_cast<HWND*>(found) = w;
    return FALSE;
}

HWND MainWindowBeingCreated() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), KeepIfMainWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// A shell restarting while start-up's history box is up, before the first add: no icon
// appears, neither the window's nor one without an owner, until start-up adds it.
TEST_F(TrayTest, TaskbarCreatedBeforeTheFirstAddAddsNothing) {
    DestroyWindow(window);
    qt::ResetAppState();
    qt::SetDocumentsValue(qt::MakeTempFolder("no-data-file"));
    ResolveDocumentsFolder();
    int sent = 0;
    auto restartShell = [&](HWND target) {
        HANDLE sender = CreateThread(nullptr, 0, SendTaskbarCreated, target, 0, nullptr);
        qt::PumpUntil([&] { return WaitForSingleObject(sender, 0) == WAIT_OBJECT_0; });
        CloseHandle(sender);
        ++sent;
    };
    qt::BoxScript boxes({{"ERROR - could not open history data file.", MB_ICONWARNING | MB_OK, IDOK, "Quellar v1.27",
                          [&] { restartShell(MainWindowBeingCreated()); }}});
    window = qt::CreateMainWindow(false);
    ASSERT_NE(window, nullptr);
    boxes.Finish();
    // Once the window exists, but still before the first add.
    restartShell(window);
    ASSERT_EQ(sent, 2);
    EXPECT_EQ(CountAndRemoveIcons(), 0);
    EXPECT_EQ(CountAndRemoveIcons(nullptr), 0) << "an icon with no owner";

    AddTrayIcon(true);
    EXPECT_EQ(CountAndRemoveIcons(), 1);
}

TEST_F(TrayTest, LeftButtonUpShowsTheWindowAtTheFront) {
    ASSERT_FALSE(IsWindowVisible(window));
    Notify(WM_LBUTTONDOWN);
    Notify(WM_LBUTTONDBLCLK);
    Notify(WM_MOUSEMOVE);
    Notify(WM_LBUTTONUP, 0x01010102);
    EXPECT_FALSE(IsWindowVisible(window));
    Notify(WM_LBUTTONUP);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(GetForegroundWindow(), window);
}

// Wine's shell agrees to the newest way of telling of the icon (version 4), and sends each
// click's button messages and then its select or context-menu event. With no icon added, the
// oldest way (no version) stands: the buttons' own messages act.
TEST_F(TrayTest, AClickShowsTheWindowAndARightClickOpensTheMenuOnce) {
    struct Way {
        const char* name;
        bool addIcon;
    };
    const Way ways[] = {{"no version", false}, {"Wine's shell", true}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        if (way.addIcon) {
            AddTrayIcon(true);
            EXPECT_EQ(g_app.trayVersion, 4u);
        }
        // Up from no selection lands on the last item, Exit; Enter chooses it. A second menu
        // would find no keys and stay open: the watchdog would end the test.
        for (bool shown : {false, true}) {
            SCOPED_TRACE(shown ? "window shown" : "window hidden");
            ShowWindow(window, shown ? SW_SHOWNORMAL : SW_HIDE);
            qt::BoxScript boxes({{kExitQuestion, kQuestion, IDNO}});
            qt::PostMenuKeys(window, {VK_UP, VK_RETURN});
            qt::RightClickTrayIcon(window);
            // The chosen command is posted to the window: let it arrive.
            qt::PumpUntil([&] { return !boxes.Seen().empty(); });
            boxes.Finish();
            EXPECT_EQ(qt::DrainKeys(), 0);
            EXPECT_EQ(boxes.OwnerOf(0), window);
        }
        // Two more steps up (past the separator) reach Open Main Window.
        ShowWindow(window, SW_HIDE);
        qt::PostMenuKeys(window, {VK_UP, VK_UP, VK_RETURN});
        qt::RightClickTrayIcon(window);
        EXPECT_TRUE(qt::PumpUntil([&] { return IsWindowVisible(window) != FALSE; }));
        // Escape closes the menu without a command.
        {
            qt::BoxScript none;
            qt::PostMenuKeys(window, {VK_ESCAPE});
            qt::RightClickTrayIcon(window);
            EXPECT_EQ(qt::DrainKeys(), 0);
            qt::Pump(200);
        }
        ShowWindow(window, SW_HIDE);
        qt::ClickTrayIcon(window);
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_EQ(GetForegroundWindow(), window);
        ShowWindow(window, SW_HIDE);
    }
}

// The check mark of Show Balloons, read from the tray menu as it opens.
UINT g_balloonsState = 0;
WNDPROC g_mainProc = nullptr;
LRESULT CALLBACK ReadMenuOnOpen(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITMENUPOPUP) {
        g_balloonsState = GetMenuState(reinterpret_cast<HMENU>(wParam), ID_BALLOONS, MF_BYCOMMAND);
    }
    return CallWindowProcA(g_mainProc, window, message, wParam, lParam);
}

TEST_F(TrayTest, ShowBalloonsIsCheckedWhileOnAndRememberedAcrossARestart) {
    constexpr char kKey[] = "Software\\Velloran\\Quellar";
    qt::DeleteRegValue(HKEY_CURRENT_USER, kKey, "Balloons");
    auto restart = [&] {
        DestroyWindow(window);
        qt::ResetAppState();
        window = qt::CreateMainWindow();
        g_mainProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ReadMenuOnOpen)));
    };
    // Opens the tray menu with these keys and says whether Show Balloons was checked.
    auto checkedWith = [&](const std::vector<WORD>& keys) {
        g_balloonsState = 0xFFFFFFFF;
        qt::PostMenuKeys(window, keys);
        Notify(WM_RBUTTONUP);
        EXPECT_EQ(qt::DrainKeys(), 0);
        EXPECT_NE(g_balloonsState, 0xFFFFFFFF) << "no menu opened";
        return (g_balloonsState & MF_CHECKED) != 0;
    };
    auto stored = [&] { return qt::RegDwordText(HKEY_CURRENT_USER, kKey, "Balloons"); };
    const std::vector<WORD> choose = {VK_UP, VK_UP, VK_UP, VK_RETURN}; // Exit, Open Main Window, Show Balloons

    restart();
    EXPECT_TRUE(checkedWith({VK_ESCAPE})) << "on by default";
    EXPECT_EQ(stored(), "none") << "nothing is written until the user chooses";
    EXPECT_TRUE(checkedWith(choose));
    qt::Pump(100); // the chosen command is posted
    EXPECT_FALSE(g_app.balloonsOn);
    EXPECT_EQ(stored(), "0");
    EXPECT_FALSE(checkedWith({VK_ESCAPE}));

    restart();
    EXPECT_FALSE(g_app.balloonsOn);
    EXPECT_FALSE(checkedWith(choose));
    qt::Pump(100);
    EXPECT_EQ(stored(), "1");
    restart();
    EXPECT_TRUE(checkedWith({VK_ESCAPE}));

    // A value of another type is no choice, even one of a number's four bytes: the default holds.
    qt::SetRegString(HKEY_CURRENT_USER, kKey, "Balloons", "0");
    restart();
    EXPECT_TRUE(g_app.balloonsOn);
    const BYTE zeros[4] = {};
    qt::SetRegBytes(HKEY_CURRENT_USER, kKey, "Balloons", zeros, sizeof zeros, REG_BINARY);
    restart();
    EXPECT_TRUE(g_app.balloonsOn);
    qt::DeleteRegValue(HKEY_CURRENT_USER, kKey, "Balloons");
}

TEST_F(TrayTest, OtherIdentifiersAndMessagesOpenNoMenu) {
    qt::BoxScript none;
    for (WPARAM id : {static_cast<WPARAM>(0), static_cast<WPARAM>(0x01010102)}) {
        qt::PostMenuKeys(window, {VK_ESCAPE});
        Notify(WM_RBUTTONUP, id);
        EXPECT_EQ(qt::DrainKeys(), 1) << "a menu opened for identifier " << id;
    }
    for (UINT message : {WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, WM_MOUSEMOVE}) {
        qt::PostMenuKeys(window, {VK_ESCAPE});
        Notify(message);
        EXPECT_EQ(qt::DrainKeys(), 1) << "a menu opened for message " << message;
    }
    EXPECT_FALSE(IsWindowVisible(window));
}

// The list's menu comes from WM_CONTEXTMENU: the list sends it after a right click, on a row or
// not, and the keyboard's Shift+F10 and menu key send it with no point (-1).
TEST_F(TrayTest, TheListsContextMenuOpensTheHistoryMenu) {
    HWND list = GetDlgItem(window, IDC_HISTORY);
    ShowWindow(window, SW_SHOWNORMAL);
    // The last item is Clear History; declining its first question leaves the list alone.
    const std::vector<WORD> clearHistory = {VK_UP, VK_RETURN};
    const auto rightClick = [&] {
        PostMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        PostMessageA(list, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
        qt::PostMenuKeys(window, clearHistory); // behind the click, for the menu that it opens
        qt::Pump(100);
    };
    const auto keyboard = [&] {
        qt::PostMenuKeys(window, clearHistory);
        SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), -1);
    };
    for (const auto& open : {std::function<void()>(rightClick), std::function<void()>(keyboard)}) {
        qt::BoxScript boxes({{"Clear History?\n\nContinue?", kQuestion, IDNO}});
        open();
        qt::PumpUntil([&] { return !boxes.Seen().empty(); });
        boxes.Finish();
        EXPECT_EQ(qt::DrainKeys(), 0) << "a second menu opened, or none";
    }
    // The context menu of another window of the dialog opens nothing.
    qt::BoxScript none;
    qt::PostMenuKeys(window, {VK_ESCAPE});
    SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), -1);
    EXPECT_EQ(qt::DrainKeys(), 1) << "a menu opened for the window itself";
}

} // namespace
