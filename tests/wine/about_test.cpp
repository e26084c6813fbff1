// The About box from the real template, and the web-site visit through the referrer page,
// with the stand-in in the browser's place recording what the shell was asked to open.
#include <gtest/gtest.h>

#include <cstdlib>

#include <functional>
#include <optional>
#include <string>

#include "Harness.h"
#include "about/AboutBox.h"
#include "about/ReferrerPage.h"
#include "about/WebSite.h"
#include "app/AppState.h"
#include "res/resource.h"
#include "shell/Centring.h"

namespace {

const std::string kAddress = QUELLAR_PRODUCT_URL;
const std::string kPageName = "Quellar v1.27 - Internet Referrering Page.htm";
constexpr size_t kRoom = 214; // 259 characters less the page name
// Wine's ShellExecuteA gives "file not found" for a path of this many characters or more
// (measured), so a page path at the very limit is written but not opened under Wine.
constexpr size_t kWineShellPathLimit = 256;

// The stand-in gets the shell's "%1" in quotes.
std::string Quoted(const std::string& target) { return "\"" + target + "\""; }

// The page as the program composes it (checked byte for byte natively), as a text-mode
// stream stores it: every line end a CR LF.
std::string PageOnDisk(const std::string& address) {
    char page[kReferrerPageSize];
    EXPECT_TRUE(ComposeReferrerPage(kPageName.c_str(), address.c_str(), QUELLAR_MAKER_URL, page, sizeof page));
    std::string bytes;
    for (const char* c = page; *c; ++c) {
        if (*c == '\n') {
            bytes += '\r';
        }
        bytes += *c;
    }
    return bytes;
}

// Sets or unsets an environment variable of this process, which VisitWebSite reads.
void SetVariable(const char* name, const std::optional<std::string>& value) {
    SetEnvironmentVariableA(name, value ? value->c_str() : nullptr);
}

std::optional<std::string> GetVariable(const char* name) {
    char value[32768];
    SetLastError(0);
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
        return std::nullopt;
    }
    return std::string(value, length);
}

// Every test here may change "TEMP" and "TMP"; they are put back afterwards, since the
// harness finds its own temporary folders through them.
class WithTempVariables : public testing::Test {
protected:
    void SetUp() override {
        temp_ = GetVariable("TEMP");
        tmp_ = GetVariable("TMP");
    }
    void TearDown() override { RestoreVariables(); }
    void RestoreVariables() {
        SetVariable("TEMP", temp_);
        SetVariable("TMP", tmp_);
    }

private:
    std::optional<std::string> temp_, tmp_;
};

// ---- VisitWebSite ---------------------------------------------------------------------------

using VisitTest = WithTempVariables;

// The folders of one case, made fresh before the variables change.
struct Folders {
    std::string a, b;
    std::string deep; // an existing folder whose path is room - 1 characters
};

Folders MakeFolders() {
    Folders f;
    f.a = qt::MakeTempFolder("temp");
    f.b = qt::MakeTempFolder("tmp");
    EXPECT_LT(f.a.size() + 2, kRoom - 1);
    f.deep = f.a + "\\" + std::string(kRoom - 1 - f.a.size() - 1, 'd');
    EXPECT_TRUE(CreateDirectoryA(f.deep.c_str(), nullptr)) << f.deep;
    EXPECT_EQ(f.deep.size(), kRoom - 1);
    return f;
}

TEST_F(VisitTest, PageOrAddressByTheTemporaryFolder) {
    using Value = std::function<std::optional<std::string>(const Folders&)>;
    auto unset = [](const Folders&) { return std::optional<std::string>(); };
    auto text = [](std::string s) { return [s](const Folders&) { return std::optional<std::string>(s); }; };
    struct Case {
        const char* name;
        Value temp, tmp;
        // The folder the page must be in, or nothing when the address is opened directly.
        std::function<std::optional<std::string>(const Folders&)> page;
    };
    const Case cases[] = {
        {"TEMP an existing folder", [](const Folders& f) { return std::optional(f.a); },
         [](const Folders& f) { return std::optional(f.b); }, [](const Folders& f) { return std::optional(f.a); }},
        {"TEMP unset, TMP set", unset, [](const Folders& f) { return std::optional(f.b); },
         [](const Folders& f) { return std::optional(f.b); }},
        {"TEMP empty, TMP set", text(""), [](const Folders& f) { return std::optional(f.b); },
         [](const Folders& f) { return std::optional(f.b); }},
        {"both unset", unset, unset, unset},
        {"both empty", text(""), text(""), unset},
        {"a trailing backslash gets no second one", [](const Folders& f) { return std::optional(f.a + "\\"); },
         unset, [](const Folders& f) { return std::optional(f.a); }},
        {"TMP longer than room while TEMP is short", [](const Folders& f) { return std::optional(f.a); },
         [](const Folders& f) { return std::optional(f.b + "\\" + std::string(kRoom - f.b.size(), 't')); }, unset},
        {"TEMP longer than room", [](const Folders& f) { return std::optional(f.deep + "\\x"); },
         [](const Folders& f) { return std::optional(f.b); }, unset},
        {"TEMP a folder that does not exist", [](const Folders& f) { return std::optional(f.a + "\\missing"); },
         [](const Folders& f) { return std::optional(f.b); }, unset},
        {"room - 1 characters and the backslash", [](const Folders& f) { return std::optional(f.deep); }, unset,
         [](const Folders& f) { return std::optional(f.deep); }},
        {"room characters ending with the backslash", [](const Folders& f) { return std::optional(f.deep + "\\"); },
         unset, [](const Folders& f) { return std::optional(f.deep); }},
        // The page path would need 260 characters: the address is opened instead.
        {"room characters with no backslash", [](const Folders& f) { return std::optional(f.deep + "e"); }, unset,
         unset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestoreVariables(); // the harness makes its folders through them
        const Folders f = MakeFolders();
        CreateDirectoryA((f.deep + "e").c_str(), nullptr);
        qt::ResetStandInLog();
        SetVariable("TEMP", c.temp(f));
        SetVariable("TMP", c.tmp(f));

        VisitWebSite(kAddress.c_str());

        const std::optional<std::string> folder = c.page(f);
        const std::string page = folder ? *folder + "\\" + kPageName : "";
        if (page.size() < kWineShellPathLimit) {
            EXPECT_EQ(qt::StandInLaunches(1), std::vector<std::string>{Quoted(folder ? page : kAddress)});
        } else {
            const std::vector<std::string> launches = qt::StandInLaunches(1, 1000);
            EXPECT_TRUE(launches.empty() || launches == std::vector<std::string>{Quoted(page)});
        }
        for (const std::string& other : {f.a, f.b, f.deep, f.deep + "e"}) {
            const std::string path = other + "\\" + kPageName;
            if (path != page) {
                EXPECT_FALSE(qt::FileExists(path)) << path;
            }
        }
        if (folder) {
            std::string bytes;
            ASSERT_TRUE(qt::ReadFileBytes(page, &bytes)) << page;
            EXPECT_EQ(bytes, PageOnDisk(kAddress));
        }
    }
}

// A second visit empties and rewrites the page, here with a shorter text than the first.
TEST_F(VisitTest, SecondVisitOverwritesThePage) {
    const std::string folder = qt::MakeTempFolder("again");
    const std::string page = folder + "\\" + kPageName;
    const std::string first = "https://first.example.org/" + std::string(300, 'x') + "/software/quellar";
    const std::string second = "https://second.example.org/software/quellar";
    qt::ResetStandInLog();
    SetVariable("TEMP", folder);
    VisitWebSite(first.c_str());
    VisitWebSite(second.c_str());
    EXPECT_EQ(qt::StandInLaunches(2), (std::vector<std::string>{Quoted(page), Quoted(page)}));
    std::string bytes;
    ASSERT_TRUE(qt::ReadFileBytes(page, &bytes));
    EXPECT_EQ(bytes, PageOnDisk(second));
}

// ---- The main menu's visit command ----------------------------------------------------------

TEST_F(VisitTest, MenuCommandAsksThenVisitsThroughThePage) {
    qt::ResetAppState();
    HWND window = qt::CreateMainWindow();
    ASSERT_NE(window, nullptr);
    const std::string folder = qt::MakeTempFolder("menu");
    qt::ResetStandInLog();
    SetVariable("TEMP", folder);
    {
        qt::BoxScript boxes({{"Visit the Quellar internet site?", MB_ICONWARNING | MB_YESNO, IDNO},
                             {"Visit the Quellar internet site?", MB_ICONWARNING | MB_YESNO, IDYES}});
        qt::Command(window, ID_VISIT_SITE);
        EXPECT_FALSE(qt::FileExists(folder + "\\" + kPageName)) << "No must not write the page";
        qt::Command(window, ID_VISIT_SITE);
        boxes.Finish();
        EXPECT_EQ(boxes.OwnerOf(0), window);
        EXPECT_EQ(boxes.OwnerOf(1), window);
    }
    // Only the Yes launched anything.
    EXPECT_EQ(qt::StandInLaunches(2, 1500), std::vector<std::string>{Quoted(folder + "\\" + kPageName)});
    DestroyWindow(window);
}

// ---- The About box --------------------------------------------------------------------------

class AboutTest : public WithTempVariables {
protected:
    void SetUp() override {
        WithTempVariables::SetUp();
        qt::ResetAppState();
        window = qt::CreateMainWindow();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        if (about && IsWindow(about)) {
            DestroyWindow(about);
        }
        DestroyWindow(window);
        WithTempVariables::TearDown();
    }
    // The box as a modeless dialog over the main window, so that the test can send it
    // messages one at a time; EndDialog then shows as the box being hidden.
    HWND OpenModeless() {
        about = CreateDialogParamA(g_app.instance, MAKEINTRESOURCEA(IDD_ABOUT), window, AboutDialogProc, 0);
        return about;
    }
    HWND window = nullptr;
    HWND about = nullptr;
};

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

TEST_F(AboutTest, TemplateAsItsTableGivesIt) {
    HWND box = OpenModeless();
    ASSERT_NE(box, nullptr);
    // The kind of each control, and whether it is a tab stop.
    constexpr DWORD kButton = BS_TYPEMASK | WS_TABSTOP;
    constexpr DWORD kStatic = SS_TYPEMASK | WS_TABSTOP;
    constexpr DWORD kEdit = ES_READONLY | ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP;
    constexpr DWORD kEditMask = kEdit | ES_RIGHT | ES_NUMBER;
    constexpr DWORD kStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_CENTER;
    const qt::DialogLayout about = {
        291, 290, kStyle, kStyle,
        {
            {"Static", -1, {7, 239, 277, 8}, kStatic, SS_LEFT, "Internet site &address:"}, // names the box
            {"Edit", IDC_URL, {7, 249, 277, 13}, kEditMask, kEdit, nullptr, true},
            {"Button", IDC_VISIT, {7, 269, 221, 14}, kButton, BS_PUSHBUTTON | WS_TABSTOP, "&Visit Internet Site"},
            {"Button", IDOK, {234, 269, 50, 14}, kButton, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK"},
            {"Static", IDC_VERSION, {7, 35, 277, 8}, kStatic, SS_CENTER, nullptr},
            {"Static", -1, {21, 200, 248, 31}, kStatic, SS_LEFT, nullptr},
            {"Button", -1, {7, 184, 277, 51}, kButton, BS_GROUPBOX, "LICENCE"},
            {"Static", -1, {21, 86, 248, 20}, kStatic, SS_LEFT, nullptr},
            {"Static", -1, {21, 107, 248, 34}, kStatic, SS_LEFT, nullptr},
            {"Static", -1, {21, 142, 248, 20}, kStatic, SS_LEFT, nullptr},
            {"Button", -1, {7, 70, 277, 101}, kButton, BS_GROUPBOX, "LEGAL DISCLAIMER"},
            {"Static", IDC_NOTICE, {7, 47, 277, 8}, kStatic, SS_CENTER, nullptr},
            {"Static", -1, {135, 7, 20, 20}, kStatic, SS_ICON, nullptr},
        }};
    qt::ExpectDialogLayout(box, about);
    // The icon shows the application icon.
    HWND icon = GetWindow(GetWindow(box, GW_CHILD), GW_HWNDLAST);
    EXPECT_NE(SendMessageA(icon, STM_GETICON, 0, 0), 0);
}

// Every text must show whole in its control: paragraphs wrap within their boxes, the single
// lines fit their width.
TEST_F(AboutTest, TextsFitTheirControls) {
    HWND box = OpenModeless();
    ASSERT_NE(box, nullptr);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0));
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const DWORD style = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE));
        if (ClassOf(child) != "Static" || (style & SS_TYPEMASK) == SS_ICON) {
            continue;
        }
        const std::string text = qt::Text(child);
        SCOPED_TRACE(text);
        EXPECT_FALSE(text.empty());
        RECT client;
        GetClientRect(child, &client);
        HDC dc = GetDC(child);
        HGDIOBJ previous = SelectObject(dc, font);
        RECT need = client;
        DrawTextA(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_WORDBREAK);
        RECT line = {0, 0, 0, 0};
        DrawTextA(dc, text.c_str(), -1, &line, DT_CALCRECT | DT_SINGLELINE);
        SelectObject(dc, previous);
        ReleaseDC(child, dc);
        EXPECT_LE(need.bottom, client.bottom) << "lines cut off at the bottom";
        EXPECT_LE(need.right, client.right);
        if (client.bottom < 2 * (line.bottom - line.top)) {
            EXPECT_LE(line.right, client.right) << "a one-line control whose text wraps";
        }
    }
}

// Also run at 144 DPI (wine.about_144dpi), where the box at its natural size is taller than
// the 1024 x 768 screen: drawn smaller as a whole, it fits, with every control inside it.
TEST_F(AboutTest, FitsTheWorkAreaAtTheScreensDpi) {
    const int dpi = qt::ScreenDpi();
    ShowWindow(window, SW_SHOWNORMAL);
    HWND box = OpenModeless();
    ASSERT_NE(box, nullptr);
    qt::ExpectInsideWorkArea(box);
    if (dpi >= 144) {
        RECT frame = {};
        RECT client = {};
        RECT work = {};
        GetWindowRect(box, &frame);
        GetClientRect(box, &client);
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        RECT natural = {0, 0, 291, 290};
        MapDialogRect(box, &natural);
        EXPECT_GT(natural.bottom + (frame.bottom - frame.top) - client.bottom, work.bottom - work.top)
            << "at its natural size it would not fit";
        // The smaller font still reads: at least as tall as at 100 %.
        TEXTMETRICA metrics = {};
        HDC dc = GetDC(box);
        HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(GetDlgItem(box, IDC_VERSION), WM_GETFONT, 0, 0)));
        GetTextMetricsA(dc, &metrics);
        SelectObject(dc, previous);
        ReleaseDC(box, dc);
        EXPECT_GE(metrics.tmHeight, 13);
    }
}

TEST_F(AboutTest, ShowsTitleRightsAndTheAddressSelected) {
    // Off the middle of the screen, where a box centred on the screen would sit elsewhere.
    ShowWindow(window, SW_SHOWNORMAL);
    SetWindowPos(window, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    HWND box = OpenModeless();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(qt::Text(box), "Quellar v1.27 - About");
    EXPECT_EQ(qt::IconWidth(reinterpret_cast<HICON>(SendMessageA(box, WM_GETICON, ICON_SMALL, 0))),
              GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(SendMessageA(box, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(g_app.appIcon));
    EXPECT_EQ(qt::ControlText(box, IDC_VERSION), "Quellar v1.27");
    EXPECT_EQ(qt::ControlText(box, IDC_NOTICE), "Copyright (C) Velloran. All rights reserved.");
    EXPECT_EQ(qt::ControlText(box, IDC_URL), kAddress);
    DWORD start = 1, end = 0;
    qt::GetSelection(box, IDC_URL, &start, &end);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, kAddress.size());
    // Typing into the box changes nothing.
    HWND edit = GetDlgItem(box, IDC_URL);
    SendMessageA(edit, WM_CHAR, 'x', 1);
    SendMessageA(edit, WM_CHAR, VK_BACK, 1);
    EXPECT_EQ(qt::Text(edit), kAddress);

    // Centred over the main window, within the work area.
    RECT a, m, work;
    GetWindowRect(box, &a);
    GetWindowRect(window, &m);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const Box want = CentreOver({0, 0, a.right - a.left, a.bottom - a.top}, {m.left, m.top, m.right, m.bottom},
                                m.left, m.top, {work.left, work.top, work.right, work.bottom});
    EXPECT_EQ(a.left, want.left);
    EXPECT_EQ(a.top, want.top);
}

// The Visit button asks with a warning icon and, on Yes, opens the address itself: no page
// is written even with a usable temporary folder. The box stays open either way.
TEST_F(AboutTest, VisitButtonOpensTheAddressDirectly) {
    HWND box = OpenModeless();
    ASSERT_NE(box, nullptr);
    const std::string folder = qt::MakeTempFolder("about");
    qt::ResetStandInLog();
    SetVariable("TEMP", folder);
    SetVariable("TMP", folder);
    {
        qt::BoxScript boxes({{"Visit the Quellar internet site?", MB_ICONWARNING | MB_YESNO, IDNO},
                             {"Visit the Quellar internet site?", MB_ICONWARNING | MB_YESNO, IDYES}});
        // The box itself is activated again after each answer; it is this test's own.
        boxes.OnDialog([](HWND) {});
        qt::Press(box, IDC_VISIT);
        EXPECT_TRUE(IsWindowVisible(box)) << "after No";
        qt::Press(box, IDC_VISIT);
        EXPECT_TRUE(IsWindowVisible(box)) << "after Yes";
        boxes.Finish();
        EXPECT_EQ(boxes.OwnerOf(0), box);
        EXPECT_EQ(boxes.OwnerOf(1), box);
    }
    EXPECT_EQ(qt::StandInLaunches(2, 1500), std::vector<std::string>{Quoted(kAddress)});
    EXPECT_FALSE(qt::FileExists(folder + "\\" + kPageName));
}

TEST_F(AboutTest, ClosesOnOkEscapeAndCloseOnly) {
    struct Closer { const char* name; UINT message; WPARAM wParam; };
    const Closer closers[] = {
        {"IDOK (Enter)", WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED)},
        {"IDCANCEL (Escape)", WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)},
        {"WM_CLOSE", WM_CLOSE, 0},
    };
    for (const Closer& closer : closers) {
        SCOPED_TRACE(closer.name);
        HWND box = OpenModeless();
        ASSERT_NE(box, nullptr);
        // Commands it does not know, whatever their high word, leave it open.
        for (WPARAM stray : {MAKEWPARAM(9999, 0), MAKEWPARAM(IDC_URL, EN_CHANGE), MAKEWPARAM(IDC_VERSION, 0),
                             MAKEWPARAM(ID_ABOUT, 1)}) {
            SendMessageA(box, WM_COMMAND, stray, 0);
        }
        EXPECT_TRUE(IsWindowVisible(box));
        SendMessageA(box, closer.message, closer.wParam, 0);
        EXPECT_FALSE(IsWindowVisible(box));
        DestroyWindow(box);
    }
}

// The menu's About opens the box modally over the main window. The box is first activated
// while it is still being initialised (the centring shows it), so it is read from a timer
// that runs in its own modal loop.
HWND g_modalBox = nullptr;
std::function<void(HWND)> g_readModalBox;

void CALLBACK ReadModalBox(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    g_readModalBox(g_modalBox);
    qt::PostClick(g_modalBox, IDCANCEL);
}

TEST_F(AboutTest, MenuCommandOpensItModal) {
    qt::BoxScript boxes;
    bool read = false;
    g_readModalBox = [&](HWND dialog) {
        read = true;
        EXPECT_EQ(qt::Text(dialog), "Quellar v1.27 - About");
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), window);
        EXPECT_FALSE(IsWindowEnabled(window));
        EXPECT_EQ(qt::ControlText(dialog, IDC_URL), kAddress);
        DWORD start = 1, end = 0;
        qt::GetSelection(dialog, IDC_URL, &start, &end);
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, kAddress.size());
    };
    boxes.OnDialog([](HWND dialog) {
        g_modalBox = dialog;
        SetTimer(nullptr, 0, 10, ReadModalBox);
    });
    qt::Command(window, ID_ABOUT);
    EXPECT_TRUE(read);
    EXPECT_FALSE(IsWindow(g_modalBox));
    EXPECT_TRUE(IsWindowEnabled(window));
}

} // namespace
