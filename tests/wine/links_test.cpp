// The Links dialog from the real template, over the real registry of the throw-away prefix
// and the shell's real link object: which boxes it offers, and what Process does on disk.
#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstring>
#include <string>
#include <vector>

#include "Harness.h"
#include "app/AppState.h"
#include "links/LinkLocations.h"
#include "links/LinksDialog.h"
#include "links/ShellLinks.h"
#include "res/resource.h"

namespace {

constexpr char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr char kUserShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr char kQuickLaunch[] = "\\Microsoft\\Internet Explorer\\Quick Launch";
constexpr char kTitle[] = "Quellar v1.27";
constexpr UINT kQuestion = MB_ICONQUESTION | MB_YESNO;
constexpr UINT kWarning = MB_ICONWARNING | MB_OK;
constexpr UINT kInformation = MB_ICONINFORMATION | MB_OK;

// Where each row's folder comes from, in the dialog's row order; written out here rather than
// taken from the program, so that the program's own table is checked against it.
struct Row {
    HKEY hive;
    const char* value;
    int box;
    bool quickLaunch;
};
const Row kRows[kLinkLocationCount] = {
    {HKEY_CURRENT_USER, "Desktop", IDC_USER_DESKTOP, false},
    {HKEY_CURRENT_USER, "Start Menu", IDC_USER_START_MENU, false},
    {HKEY_CURRENT_USER, "Programs", IDC_USER_PROGRAMS, false},
    {HKEY_CURRENT_USER, "Startup", IDC_USER_STARTUP, false},
    {HKEY_CURRENT_USER, "AppData", IDC_USER_QUICK_LAUNCH, true},
    {HKEY_LOCAL_MACHINE, "Desktop", IDC_MACHINE_DESKTOP, false},
    {HKEY_LOCAL_MACHINE, "Start Menu", IDC_MACHINE_START_MENU, false},
    {HKEY_LOCAL_MACHINE, "Programs", IDC_MACHINE_PROGRAMS, false},
    {HKEY_LOCAL_MACHINE, "Startup", IDC_MACHINE_STARTUP, false},
    {HKEY_LOCAL_MACHINE, "AppData", IDC_MACHINE_QUICK_LAUNCH, true},
    {HKEY_LOCAL_MACHINE, "Common Desktop", IDC_COMMON_DESKTOP, false},
    {HKEY_LOCAL_MACHINE, "Common Start Menu", IDC_COMMON_START_MENU, false},
    {HKEY_LOCAL_MACHINE, "Common Programs", IDC_COMMON_PROGRAMS, false},
    {HKEY_LOCAL_MACHINE, "Common Startup", IDC_COMMON_STARTUP, false},
    {HKEY_LOCAL_MACHINE, "Common AppData", IDC_COMMON_QUICK_LAUNCH, true},
};

// Rows by number, 1 to 15, as the dialog shows them.
enum RowNumber {
    UserDesktop = 1, UserStartMenu, UserPrograms, UserStartup, UserQuickLaunch,
    MachineDesktop, MachineStartMenu, MachinePrograms, MachineStartup, MachineQuickLaunch,
    CommonDesktop, CommonStartMenu, CommonPrograms, CommonStartup, CommonQuickLaunch,
};

std::string ModulePath() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

// A shell link written by the test itself, pointing wherever it is told.
void MakeLink(const std::string& linkPath, const std::string& target) {
    IShellLinkA* link = nullptr;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                           reinterpret_cast<void**>(&link))));
    IPersistFile* persist = nullptr;
    ASSERT_TRUE(SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))));
    link->SetPath(target.c_str());
    link->SetDescription("someone else's shortcut");
    std::wstring wide(linkPath.begin(), linkPath.end());
    EXPECT_TRUE(SUCCEEDED(persist->Save(wide.c_str(), TRUE))) << linkPath;
    persist->Release();
    link->Release();
}

// What a shortcut holds, read through the link object.
struct LinkProperties {
    std::string target, workingDirectory, iconPath, description;
    int iconIndex = -1;
};

LinkProperties ReadLink(const std::string& linkPath) {
    LinkProperties properties;
    IShellLinkA* link = nullptr;
    IPersistFile* persist = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link)))) {
        ADD_FAILURE() << "no link object";
        return properties;
    }
    link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist));
    std::wstring wide(linkPath.begin(), linkPath.end());
    if (persist && SUCCEEDED(persist->Load(wide.c_str(), 0))) {
        char text[MAX_PATH] = {};
        link->GetPath(text, sizeof text, nullptr, 0);
        properties.target = text;
        text[0] = '\0';
        link->GetWorkingDirectory(text, sizeof text);
        properties.workingDirectory = text;
        text[0] = '\0';
        link->GetIconLocation(text, sizeof text, &properties.iconIndex);
        properties.iconPath = text;
        text[0] = '\0';
        link->GetDescription(text, sizeof text);
        properties.description = text;
    } else {
        ADD_FAILURE() << "cannot load " << linkPath;
    }
    if (persist) {
        persist->Release();
    }
    link->Release();
    return properties;
}

// The script of message boxes for one step; the Links dialog itself is left alone whenever it
// is activated again after a box.
struct Boxes : qt::BoxScript {
    explicit Boxes(std::vector<qt::ExpectedBox> expected = {}) : qt::BoxScript(std::move(expected)) {
        OnDialog([](HWND) {});
    }
};

class LinksTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        qt::ResetAppState();
        // Each test starts as a new run does: no reading yet.
        std::memset(g_linkLocations, 0, sizeof g_linkLocations);
        module = ModulePath();
        for (int row = 1; row <= kLinkLocationCount; ++row) {
            value[row] = qt::MakeTempFolder("row" + std::to_string(row));
            folder[row] = value[row];
            if (kRows[row - 1].quickLaunch) {
                folder[row] += kQuickLaunch;
                CreateDirectoryA((value[row] + "\\Microsoft").c_str(), nullptr);
                CreateDirectoryA((value[row] + "\\Microsoft\\Internet Explorer").c_str(), nullptr);
                CreateDirectoryA(folder[row].c_str(), nullptr);
            }
            SetValue(row, value[row]);
        }
    }
    void TearDown() override {
        if (dialog) {
            DestroyWindow(dialog);
        }
        CoUninitialize();
    }

    // Points a row's registry value somewhere. "User Shell Folders" gets the same text, since
    // the shell rewrites "Shell Folders" from it whenever a folder is looked up.
    void SetValue(int row, const std::string& text, DWORD type = REG_SZ) {
        const Row& r = kRows[row - 1];
        qt::SetRegString(r.hive, kShellFolders, r.value, text, type);
        qt::SetRegString(r.hive, kUserShellFolders, r.value, text, REG_SZ);
    }
    void SetValueBytes(int row, const void* data, DWORD size, DWORD type = REG_SZ) {
        const Row& r = kRows[row - 1];
        qt::SetRegBytes(r.hive, kShellFolders, r.value, data, size, type);
    }
    void DeleteValue(int row) {
        const Row& r = kRows[row - 1];
        qt::DeleteRegValue(r.hive, kShellFolders, r.value);
        qt::DeleteRegValue(r.hive, kUserShellFolders, r.value);
    }
    std::string LinkIn(int row) const { return folder[row] + "\\Quellar.lnk"; }
    void Own(int row) { MakeLink(LinkIn(row), module); }
    void Foreign(int row) { MakeLink(LinkIn(row), "C:\\windows\\notepad.exe"); }

    // The dialog, modeless, so that the test can drive it between messages; every procedure
    // path is the same as in the modal dialog.
    HWND Open() {
        dialog = CreateDialogParamA(g_app.instance, MAKEINTRESOURCEA(IDD_LINKS), nullptr, LinksDialogProc, 0);
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    void Close() {
        DestroyWindow(dialog);
        dialog = nullptr;
    }

    // The boxes in row order, in blocks of five: 'x' enabled and checked, 'o' enabled and
    // unchecked, '.' disabled and unchecked, 'X' disabled but checked.
    std::string States() const {
        std::string states;
        for (int row = 1; row <= kLinkLocationCount; ++row) {
            const bool enabled = qt::IsEnabled(dialog, kRows[row - 1].box);
            const bool checked = IsDlgButtonChecked(dialog, kRows[row - 1].box) == BST_CHECKED;
            states += enabled ? (checked ? 'x' : 'o') : (checked ? 'X' : '.');
            if (row % 5 == 0 && row < kLinkLocationCount) {
                states += ' ';
            }
        }
        return states;
    }
    // Clicks the box, as the user does, when its state is not the one wanted.
    void Check(int row, bool on) {
        HWND box = GetDlgItem(dialog, kRows[row - 1].box);
        ASSERT_TRUE(IsWindowEnabled(box)) << "row " << row;
        if ((IsDlgButtonChecked(dialog, kRows[row - 1].box) == BST_CHECKED) != on) {
            SendMessageA(box, BM_CLICK, 0, 0);
        }
        EXPECT_EQ(IsDlgButtonChecked(dialog, kRows[row - 1].box) == BST_CHECKED, on) << "row " << row;
    }
    void Process() { qt::Press(dialog, IDC_PROCESS); }
    bool Exists(int row) const { return qt::FileExists(LinkIn(row)); }

    std::string module;
    std::string value[kLinkLocationCount + 1];  // the registry text of each row
    std::string folder[kLinkLocationCount + 1]; // the folder it names, Quick Launch included
    HWND dialog = nullptr;
};

qt::ExpectedBox ProcessQuestion(int answer = IDYES) { return {"Process the specified links?", kQuestion, answer}; }
qt::ExpectedBox ProcessingComplete() { return {"Processing complete.", kInformation, IDOK}; }
qt::ExpectedBox Overwrite(const std::string& link, const std::string& target, int answer) {
    return {"The link '" + link + "' already exists. It links to '" + target + "'.\n\nOverwrite?", kQuestion, answer};
}

// The program's row table pairs each check box with its hive value exactly as the dialog's
// labels say.
TEST_F(LinksTest, RowTableMatchesTheLabels) {
    for (int i = 0; i < kLinkLocationCount; ++i) {
        EXPECT_EQ(kLinkRows[i].checkBox, kRows[i].box) << "row " << i + 1;
        EXPECT_EQ(kLinkRows[i].machine, kRows[i].hive == HKEY_LOCAL_MACHINE) << "row " << i + 1;
        EXPECT_EQ(qt::Narrow(kLinkRows[i].value), kRows[i].value) << "row " << i + 1;
        EXPECT_EQ(kLinkRows[i].quickLaunch, kRows[i].quickLaunch) << "row " << i + 1;
    }
}

TEST_F(LinksTest, OpensFromTheMainWindowDressedAndInTemplateOrder) {
    HWND main = qt::CreateMainWindow();
    ASSERT_NE(main, nullptr);
    Own(UserDesktop);
    std::vector<std::pair<int, std::string>> controls;
    HWND seenOwner = nullptr;
    std::string caption, states;
    qt::BoxScript script;
    script.OnDialog([&](HWND links) {
        seenOwner = GetWindow(links, GW_OWNER);
        caption = qt::Text(links);
        for (HWND child = GetWindow(links, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            controls.emplace_back(GetDlgCtrlID(child), qt::Text(child));
        }
        dialog = links;
        states = States();
        dialog = nullptr;
        qt::PostClick(links, IDCANCEL);
    });
    qt::Command(main, ID_LINKS);
    EXPECT_EQ(seenOwner, main);
    EXPECT_EQ(caption, std::string(kTitle) + " - Links");
    EXPECT_EQ(states, "xoooo ooooo ooooo");
    const std::vector<std::pair<int, std::string>> expected = {
        {IDC_PROCESS, "P&rocess"},
        {IDOK, "OK"},
        {IDC_USER_DESKTOP, "User &Desktop"},
        {IDC_USER_START_MENU, "&User Start Menu"},
        {IDC_USER_PROGRAMS, "User Start Menu -> &Programs"},
        {IDC_USER_STARTUP, "User Start Menu -> Programs -> S&tartup"},
        {IDC_MACHINE_DESKTOP, "&Machine Desktop"},
        {IDC_MACHINE_START_MENU, "Machine St&art Menu"},
        {IDC_MACHINE_PROGRAMS, "Machine Start Menu -> Pro&grams"},
        {IDC_MACHINE_STARTUP, "Mac&hine Start Menu -> Programs -> Startup"},
        {IDC_COMMON_DESKTOP, "&Common Desktop"},
        {IDC_COMMON_START_MENU, "Common &Start Menu"},
        {IDC_COMMON_PROGRAMS, "C&ommon Start Menu -> Programs"},
        {IDC_COMMON_STARTUP, "Common Start Me&nu -> Programs -> Startup"},
        {-1, "Link Locations"},
        {IDC_COMMON_QUICK_LAUNCH, "Common Quic&k Launch"},
        {IDC_MACHINE_QUICK_LAUNCH, "Machine Quick &Launch"},
        {IDC_USER_QUICK_LAUNCH, "User &Quick Launch"},
    };
    EXPECT_EQ(controls, expected);
    DestroyWindow(main);
}

TEST(LinksTemplate, AsItsTableGivesIt) {
    constexpr DWORD kButton = BS_TYPEMASK | WS_TABSTOP | WS_GROUP | WS_DISABLED;
    constexpr DWORD kBox = BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP | WS_DISABLED; // a check box, as its template has it
    constexpr DWORD kStyle =
        WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_3DLOOK;
    auto box = [&](int id, const char* text, LONG x, LONG y) {
        return qt::ControlLayout{"Button", id, {x, y, 161, 10}, kButton, kBox, text};
    };
    const qt::DialogLayout links = {
        197, 285, kStyle, kStyle,
        {
            {"Button", IDC_PROCESS, {140, 244, 50, 14}, kButton, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, "P&rocess"},
            {"Button", IDOK, {140, 264, 50, 14}, kButton, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, "OK"},
            box(IDC_USER_DESKTOP, "User &Desktop", 19, 22),
            box(IDC_USER_START_MENU, "&User Start Menu", 19, 35),
            box(IDC_USER_PROGRAMS, "User Start Menu -> &Programs", 19, 48),
            box(IDC_USER_STARTUP, "User Start Menu -> Programs -> S&tartup", 19, 61),
            box(IDC_MACHINE_DESKTOP, "&Machine Desktop", 19, 94),
            box(IDC_MACHINE_START_MENU, "Machine St&art Menu", 19, 108),
            box(IDC_MACHINE_PROGRAMS, "Machine Start Menu -> Pro&grams", 19, 121),
            box(IDC_MACHINE_STARTUP, "Mac&hine Start Menu -> Programs -> Startup", 19, 134),
            box(IDC_COMMON_DESKTOP, "&Common Desktop", 19, 166),
            box(IDC_COMMON_START_MENU, "Common &Start Menu", 19, 179),
            box(IDC_COMMON_PROGRAMS, "C&ommon Start Menu -> Programs", 19, 192),
            box(IDC_COMMON_STARTUP, "Common Start Me&nu -> Programs -> Startup", 19, 205),
            {"Button", -1, {7, 7, 183, 231}, kButton, BS_GROUPBOX | WS_GROUP, "Link Locations"},
            box(IDC_COMMON_QUICK_LAUNCH, "Common Quic&k Launch", 19, 218),
            box(IDC_MACHINE_QUICK_LAUNCH, "Machine Quick &Launch", 19, 146),
            box(IDC_USER_QUICK_LAUNCH, "User &Quick Launch", 19, 74),
        }};
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_LINKS), nullptr, qt::PlainDialogProc, 0);
    qt::ExpectDialogLayout(dialog, links);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        EXPECT_EQ(SendMessageA(child, BM_GETCHECK, 0, 0), BST_UNCHECKED) << GetDlgCtrlID(child);
    }
    DestroyWindow(dialog);
}

// Every way of closing ends the modal dialog with 0.
// Also run at 144 DPI (wine.links_144dpi), where the dialog at its natural size is taller than
// the 1024 x 768 screen.
TEST_F(LinksTest, FitsTheWorkAreaAtTheScreensDpi) {
    qt::ScreenDpi();
    qt::ExpectInsideWorkArea(Open());
}

TEST_F(LinksTest, OkEscapeAndCloseEndTheDialogWithZero) {
    struct Way { const char* name; UINT message; WPARAM wParam; };
    const Way ways[] = {
        {"OK", WM_COMMAND, IDOK},
        {"Esc", WM_COMMAND, IDCANCEL},
        {"OK with a notification code", WM_COMMAND, MAKEWPARAM(IDOK, BN_DOUBLECLICKED)},
        {"close box", WM_CLOSE, 0},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        qt::BoxScript script;
        HWND seen = nullptr;
        script.OnDialog([&](HWND links) {
            seen = links;
            PostMessageA(links, way.message, way.wParam, 0);
        });
        const INT_PTR result =
            DialogBoxParamA(g_app.instance, MAKEINTRESOURCEA(IDD_LINKS), nullptr, LinksDialogProc, 12345);
        EXPECT_EQ(result, 0);
        EXPECT_NE(seen, nullptr);
        EXPECT_FALSE(IsWindow(seen));
    }
}

// Which rows a reading accepts, and what the boxes show for them when the dialog opens.
TEST_F(LinksTest, OpeningOffersOnlyUsableFoldersAndChecksOnlyOwnLinks) {
    // Making a link has the shell rewrite the Desktop, Start Menu and Startup values from
    // "User Shell Folders", at once or a little later: the odd values below go only where it
    // does not write.
    Own(UserDesktop);
    Foreign(UserStartMenu);
    Own(UserQuickLaunch);
    // Differs from the module path only in letter case.
    std::string lower = module;
    CharLowerA(&lower[0]);
    ASSERT_NE(lower, module);
    MakeLink(LinkIn(CommonStartMenu), lower);
    ASSERT_TRUE(qt::WriteFileBytes(LinkIn(CommonDesktop), "not a shell link"));
    Own(CommonStartup);
    SetValue(CommonQuickLaunch, value[CommonQuickLaunch] + "\\");
    Own(CommonQuickLaunch);

    DeleteValue(UserPrograms);
    SetValue(UserStartup, value[UserStartup] + "\\missing");
    SetValue(MachineDesktop, value[MachineDesktop], REG_EXPAND_SZ);
    SetValue(MachineStartMenu, "");
    SetValueBytes(MachinePrograms, "", 0);
    // A value that fills the buffer with no terminator, and one too large for it.
    const std::string full(260, 'C'), large = value[CommonPrograms] + std::string(300, 'x');
    SetValueBytes(MachineStartup, full.data(), 260);
    SetValue(MachineQuickLaunch, "C:\\" + std::string(216, 'q')); // 219 characters: no room for the suffix
    SetValueBytes(CommonPrograms, large.c_str(), static_cast<DWORD>(large.size() + 1));

    Open();
    EXPECT_EQ(States(), "xo..x ..... oo.xx");

    const struct { int row; bool valid; std::string path; } expected[] = {
        {UserDesktop, true, folder[UserDesktop]},
        {UserPrograms, false, ""},
        {UserStartup, true, value[UserStartup] + "\\missing"},
        {UserQuickLaunch, true, folder[UserQuickLaunch]},
        {MachineDesktop, false, ""},
        {MachineStartMenu, false, ""},
        {MachinePrograms, false, ""},
        {MachineStartup, false, ""},
        {MachineQuickLaunch, false, ""},
        {CommonPrograms, false, ""},
        {CommonQuickLaunch, true, folder[CommonQuickLaunch]}, // one backslash before the suffix
    };
    for (const auto& e : expected) {
        EXPECT_EQ(g_linkLocations[e.row - 1].valid, e.valid) << "row " << e.row;
        EXPECT_EQ(qt::Narrow(g_linkLocations[e.row - 1].path), e.path) << "row " << e.row;
    }
}

TEST_F(LinksTest, ProcessCreatesCheckedRowsAndDeletesUncheckedOnes) {
    Own(UserDesktop);            // stays checked: replaced without a question
    Own(UserStartMenu);          // unchecked by the user: deleted
    Foreign(UserPrograms);       // left unchecked: deleted although it is not ours
    Foreign(UserStartup);        // checked by the user: replaced after the question
    ASSERT_TRUE(qt::WriteFileBytes(LinkIn(MachineDesktop), "junk")); // checked: replaced silently
    Open();
    ASSERT_EQ(States(), "xxooo ooooo ooooo");
    Check(UserStartMenu, false);
    Check(UserStartup, true);
    Check(MachineDesktop, true);
    Check(CommonQuickLaunch, true); // nothing there yet: created
    {
        Boxes script({ProcessQuestion(), Overwrite(LinkIn(UserStartup), "C:\\windows\\notepad.exe", IDYES),
                      ProcessingComplete()});
        Process();
        script.Finish();
        EXPECT_EQ(script.OwnerOf(0), dialog);
        EXPECT_EQ(script.OwnerOf(1), nullptr);
        EXPECT_EQ(script.OwnerOf(2), dialog);
    }
    EXPECT_EQ(States(), "xooxo xoooo oooox");
    for (int row : {UserDesktop, UserStartup, MachineDesktop, CommonQuickLaunch}) {
        SCOPED_TRACE(row);
        const LinkProperties link = ReadLink(LinkIn(row));
        EXPECT_EQ(link.target, module);
        EXPECT_EQ(link.workingDirectory, module.substr(0, module.rfind('\\')));
        EXPECT_EQ(link.iconPath, module);
        EXPECT_EQ(link.iconIndex, 0);
        EXPECT_EQ(link.description, kTitle);
    }
    for (int row : {UserStartMenu, UserPrograms}) {
        EXPECT_FALSE(Exists(row)) << row;
    }
}

TEST_F(LinksTest, NoToTheOverwriteQuestionLeavesTheFileAsItWas) {
    Foreign(UserDesktop);
    std::string lower = module;
    CharLowerA(&lower[0]);
    MakeLink(LinkIn(CommonStartup), lower); // same file in other letter case: still another target
    std::string foreignBytes, lowerBytes;
    ASSERT_TRUE(qt::ReadFileBytes(LinkIn(UserDesktop), &foreignBytes));
    ASSERT_TRUE(qt::ReadFileBytes(LinkIn(CommonStartup), &lowerBytes));
    Open();
    ASSERT_EQ(States(), "ooooo ooooo ooooo");
    Check(UserDesktop, true);
    Check(CommonStartup, true);
    {
        Boxes script({ProcessQuestion(), Overwrite(LinkIn(UserDesktop), "C:\\windows\\notepad.exe", IDNO),
                      Overwrite(LinkIn(CommonStartup), lower, IDNO), ProcessingComplete()});
        Process();
    }
    std::string bytes;
    ASSERT_TRUE(qt::ReadFileBytes(LinkIn(UserDesktop), &bytes));
    EXPECT_EQ(bytes, foreignBytes);
    ASSERT_TRUE(qt::ReadFileBytes(LinkIn(CommonStartup), &bytes));
    EXPECT_EQ(bytes, lowerBytes);
    EXPECT_EQ(States(), "ooooo ooooo ooooo");
}

// A file that loads as a link but has no readable target counts as another target, shown
// empty in the question.
TEST_F(LinksTest, LinkWithoutATargetAsksWithAnEmptyTarget) {
    IShellLinkA* link = nullptr;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                           reinterpret_cast<void**>(&link))));
    IPersistFile* persist = nullptr;
    ASSERT_TRUE(SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))));
    link->SetDescription("no target at all");
    const std::string path = LinkIn(UserDesktop);
    std::wstring wide(path.begin(), path.end());
    ASSERT_TRUE(SUCCEEDED(persist->Save(wide.c_str(), TRUE)));
    persist->Release();
    link->Release();
    ASSERT_TRUE(IsLoadableLink(qt::Wide(path).c_str()));

    Open();
    Check(UserDesktop, true);
    {
        Boxes script({ProcessQuestion(), Overwrite(path, "", IDYES), ProcessingComplete()});
        Process();
    }
    EXPECT_EQ(ReadLink(path).target, module);
}

TEST_F(LinksTest, MissingFolderWarnsThenFailsAtEveryProcess) {
    Own(UserStartup);
    Open();
    ASSERT_EQ(States(), "oooxo ooooo ooooo");
    ASSERT_TRUE(DeleteFileA(LinkIn(UserStartup).c_str()));
    ASSERT_TRUE(RemoveDirectoryA(folder[UserStartup].c_str()));
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        Boxes script({ProcessQuestion(),
                      {"'" + folder[UserStartup] + "' is not a valid directory name. [Create Link]", kWarning, IDOK},
                      {"Error creating link.", kWarning, IDOK},
                      ProcessingComplete()});
        Process();
        script.Finish();
        EXPECT_EQ(script.OwnerOf(1), dialog);
        EXPECT_EQ(script.OwnerOf(2), nullptr);
        EXPECT_EQ(States(), "oooXo ooooo ooooo");
    }
}

TEST_F(LinksTest, NoToProcessChangesNothingAndDoesNotRefresh) {
    Own(UserDesktop);
    Open();
    Check(UserDesktop, false);
    Check(UserStartMenu, true);
    {
        Boxes script({ProcessQuestion(IDNO)});
        Process();
    }
    qt::Pump(50);
    EXPECT_TRUE(Exists(UserDesktop));
    EXPECT_FALSE(Exists(UserStartMenu));
    EXPECT_EQ(States(), "oxooo ooooo ooooo");
}

// Any answer but No goes on: a box closed without Yes or No (IDCANCEL here) still processes.
TEST_F(LinksTest, OnlyNoDeclinesProcess) {
    Open();
    Check(UserDesktop, true);
    {
        Boxes script({ProcessQuestion(IDCANCEL), ProcessingComplete()});
        Process();
    }
    EXPECT_TRUE(Exists(UserDesktop));
}

// Between openings the records keep what the last reading left; a later opening reads them
// afresh, and a row that is refused keeps its older folder, which Process still clears.
TEST_F(LinksTest, RefusedRowKeepsItsOlderFolderForProcess) {
    Open();
    Close();
    Own(UserPrograms);
    Own(MachineStartup);
    DeleteValue(UserPrograms);
    SetValue(MachineStartup, value[MachineStartup], REG_EXPAND_SZ);
    Open();
    EXPECT_EQ(States(), "oo.oo ooo.o ooooo");
    EXPECT_FALSE(g_linkLocations[UserPrograms - 1].valid);
    EXPECT_EQ(qt::Narrow(g_linkLocations[UserPrograms - 1].path), folder[UserPrograms]);
    EXPECT_FALSE(g_linkLocations[MachineStartup - 1].valid);
    EXPECT_EQ(qt::Narrow(g_linkLocations[MachineStartup - 1].path), folder[MachineStartup]);
    {
        Boxes script({ProcessQuestion(), ProcessingComplete()});
        Process();
    }
    EXPECT_FALSE(Exists(UserPrograms));
    EXPECT_FALSE(Exists(MachineStartup));
}

// Gives the hive's "Shell Folders" key an empty access list, so that nobody may read it (the
// shell cannot rewrite it either), or, with `readable`, an open one again.
void SetShellFoldersReadable(HKEY hive, bool readable) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(hive, kShellFolders, 0, WRITE_DAC, &key), ERROR_SUCCESS);
    SECURITY_DESCRIPTOR descriptor;
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    ACL emptyAcl;
    InitializeAcl(&emptyAcl, sizeof emptyAcl, ACL_REVISION);
    // No access list at all means everyone may do anything; an empty one means nobody may.
    SetSecurityDescriptorDacl(&descriptor, TRUE, readable ? nullptr : &emptyAcl, FALSE);
    EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor), ERROR_SUCCESS);
    RegCloseKey(key);
}

// A hive whose key cannot be opened leaves its rows as they were; the other hive is read.
TEST_F(LinksTest, UnopenableHiveKeepsItsRows) {
    for (HKEY lost : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        SCOPED_TRACE(lost == HKEY_CURRENT_USER ? "user hive" : "machine hive");
        std::memset(g_linkLocations, 0, sizeof g_linkLocations);
        for (int row = 1; row <= kLinkLocationCount; ++row) {
            SetValue(row, value[row]);
        }
        Open();
        Close();
        // New folders for every row, then one hive's key is locked.
        std::string newer[kLinkLocationCount + 1];
        for (int row = 1; row <= kLinkLocationCount; ++row) {
            newer[row] = qt::MakeTempFolder("newer" + std::to_string(row));
            SetValue(row, newer[row]);
        }
        SetShellFoldersReadable(lost, false);
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExA(lost, kShellFolders, 0, KEY_READ, &key), ERROR_ACCESS_DENIED);
        Open();
        SetShellFoldersReadable(lost, true);
        for (int row = 1; row <= kLinkLocationCount; ++row) {
            const bool lostRow = kRows[row - 1].hive == lost;
            std::string expected = lostRow ? value[row] : newer[row];
            if (kRows[row - 1].quickLaunch) {
                expected += kQuickLaunch;
            }
            EXPECT_TRUE(g_linkLocations[row - 1].valid) << "row " << row;
            EXPECT_EQ(qt::Narrow(g_linkLocations[row - 1].path), expected) << "row " << row;
        }
        Close();
    }
}

// A folder so long that "\Quellar.lnk" does not fit in 259 characters: never inspected,
// created or deleted, and reported as a failed creation.
TEST_F(LinksTest, LinkPathTooLongIsRefused) {
    std::string longFolder = value[UserDesktop] + "\\";
    longFolder += std::string(250 - longFolder.size(), 'L');
    ASSERT_EQ(longFolder.size(), 250u);
    ASSERT_TRUE(CreateDirectoryA(longFolder.c_str(), nullptr)) << GetLastError();
    const std::string tooLong = longFolder + "\\Quellar.lnk";
    std::wstring wide(tooLong.begin(), tooLong.end());
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    SetValue(UserDesktop, longFolder);
    EXPECT_FALSE(IsLoadableLink(wide.c_str()));
    wchar_t target[MAX_PATH];
    EXPECT_FALSE(GetLinkTarget(wide.c_str(), target));
    EXPECT_FALSE(LinkPointsToSelf(wide.c_str()));

    Open();
    EXPECT_EQ(States(), "ooooo ooooo ooooo");
    {
        Boxes script({ProcessQuestion(), ProcessingComplete()});
        Process(); // unchecked: the delete does nothing
    }
    // Wide calls here: the ANSI ones of this Wine refuse paths beyond 259 characters.
    EXPECT_NE(GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES);
    Check(UserDesktop, true);
    {
        Boxes script({ProcessQuestion(),
                      {"Error creating link '" + tooLong + "'.\n\nThe path is longer than the 259 characters that "
                       "Windows allows.",
                       kWarning, IDOK},
                      ProcessingComplete()});
        Process();
    }
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ASSERT_TRUE(GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeLow, 0u); // still the empty file, not a shortcut
}

// The shortcut operations on their own, where the dialog cannot reach them.
TEST_F(LinksTest, EmptyFolderIsIgnoredAndInspectionsNeedTheFolder) {
    {
        Boxes script;
        CreateSelfLink(nullptr, L"");
        DeleteSelfLink(L"");
    }
    const std::wstring missing = qt::Wide(value[UserDesktop] + "\\gone\\Quellar.lnk");
    wchar_t target[MAX_PATH];
    EXPECT_FALSE(IsLoadableLink(missing.c_str()));
    EXPECT_FALSE(GetLinkTarget(missing.c_str(), target));
    EXPECT_FALSE(LinkPointsToSelf(missing.c_str()));
    Own(UserDesktop);
    const std::wstring own = qt::Wide(LinkIn(UserDesktop));
    EXPECT_TRUE(IsLoadableLink(own.c_str()));
    ASSERT_TRUE(GetLinkTarget(own.c_str(), target));
    EXPECT_EQ(qt::Narrow(target), module);
    EXPECT_TRUE(LinkPointsToSelf(own.c_str()));
}

// Without the thread's COM apartment no link object can be made.
TEST_F(LinksTest, WithoutComCreationReportsAnError) {
    Own(UserDesktop);
    CoUninitialize();
    EXPECT_FALSE(IsLoadableLink(qt::Wide(LinkIn(UserDesktop)).c_str()));
    {
        Boxes script({{"Error creating link.", kWarning, IDOK}});
        CreateSelfLink(nullptr, qt::Wide(folder[UserStartMenu]).c_str());
        script.Finish();
        EXPECT_EQ(script.OwnerOf(0), nullptr);
    }
    EXPECT_FALSE(Exists(UserStartMenu));
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
}

// With QUELLAR_LNKINFO_DIR set (a Unix folder), Process makes a shortcut there for another
// reader to check, and writes what it must find beside it. Run by links-lnkinfo.sh.
TEST_F(LinksTest, ShortcutForAnotherReader) {
    char unixFolder[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("QUELLAR_LNKINFO_DIR", unixFolder, sizeof unixFolder)) {
        GTEST_SKIP() << "only for links-lnkinfo.sh";
    }
    std::string windowsFolder = std::string("Z:") + unixFolder;
    for (char& c : windowsFolder) {
        if (c == '/') {
            c = '\\';
        }
    }
    SetValue(UserDesktop, windowsFolder);
    Open();
    Check(UserDesktop, true);
    {
        Boxes script({ProcessQuestion(), ProcessingComplete()});
        Process();
    }
    EXPECT_EQ(States(), "xoooo ooooo ooooo");
    const std::string expected = module + "\n" + module.substr(0, module.rfind('\\')) + "\n" + kTitle + "\n";
    EXPECT_TRUE(qt::WriteFileBytes(windowsFolder + "\\expected.txt", expected));
}

} // namespace
