// Quellar's per-user setup run for real, silently and as a wizard: a first install, upgrades over
// a running Quellar (one that is asking a question too), an install into another folder, one
// setup at a time, and the uninstaller; its files, shortcuts, pages and registry values; the
// history kept.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Driver.h"
#include "HistoryTexts.h"
#include "SavedTimes.h"
#include "res/resource.h"

namespace {

constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quellar";
constexpr char kSettingsKey[] = "Software\\Velloran\\Quellar";
constexpr UINT kQuestion = MB_ICONWARNING | MB_YESNO;

std::string ShellFolder(int csidl) {
    char path[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

// A string value, "none" when it is missing, "bad type" when it is not REG_SZ.
std::string RegText(const char* key, const char* name) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) {
        return "none";
    }
    char text[1024] = {};
    DWORD type = 0, size = sizeof text - 1;
    const LONG result = RegQueryValueExA(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(handle);
    return result != ERROR_SUCCESS ? "none" : type != REG_SZ ? "bad type" : text;
}

bool KeyExists(const char* key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(handle);
    return true;
}

// The target of a shortcut as the shell's link object reads it; "" when it does not load.
std::string LinkTarget(const std::string& link) {
    std::string target;
    IShellLinkA* shellLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&shellLink)))) {
        return target;
    }
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        wchar_t wide[MAX_PATH] = {};
        MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH);
        char path[MAX_PATH] = {};
        if (SUCCEEDED(file->Load(wide, STGM_READ)) && SUCCEEDED(shellLink->GetPath(path, MAX_PATH, nullptr, 0))) {
            target = path;
        }
        file->Release();
    }
    shellLink->Release();
    return target;
}

// Makes a shortcut to `target`, as the Links dialog would.
bool MakeLink(const std::string& link, const std::string& target) {
    IShellLinkA* shellLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&shellLink)))) {
        return false;
    }
    bool saved = false;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shellLink->SetPath(target.c_str())) &&
        SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        wchar_t wide[MAX_PATH] = {};
        MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH);
        saved = SUCCEEDED(file->Save(wide, TRUE));
        file->Release();
    }
    shellLink->Release();
    return saved;
}

uint64_t FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        return 0;
    }
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Quellar's main window in any process, found as the setup finds it: a dialog captioned with
// the product title and "Main".
HWND AnyMainWindow(DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    do {
        if (HWND main = FindWindowA("#32770", "Quellar v1.27 - Main")) {
            return main;
        }
        Sleep(20);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

// The image file of a running process ("" when it cannot be read).
std::string ProcessExe(DWORD pid) {
    std::string path;
    if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {
        char name[MAX_PATH] = {};
        DWORD size = MAX_PATH;
        if (QueryFullProcessImageNameA(process, 0, name, &size)) {
            path = name;
        }
        CloseHandle(process);
    }
    return path;
}

// A Quellar main window whose process is not `notPid`, waiting for one: the copy started again.
HWND OtherMainWindow(DWORD notPid, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    do {
        HWND main = FindWindowA("#32770", "Quellar v1.27 - Main");
        DWORD pid = 0;
        if (main && GetWindowThreadProcessId(main, &pid) && pid != notPid) {
            return main;
        }
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

// Every window below a wizard's, at any depth.
std::vector<HWND> Descendants(HWND window) {
    std::vector<HWND> children;
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

// The text of the page that a wizard shows: its caption and every visible control's text.
std::string PageTexts(HWND wizard) {
    std::string texts = qt::RemoteText(wizard);
    for (HWND child : Descendants(wizard)) {
        if (IsWindowVisible(child)) {
            texts += "\n" + qt::RemoteText(child);
        }
    }
    return texts;
}

// The visible wizard window whose caption begins with `caption`, in any process (an uninstaller
// runs as a copy of itself), waiting for it; null if none came.
HWND WaitForWizard(const std::string& caption, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    do {
        for (HWND window = FindWindowExA(nullptr, nullptr, "#32770", nullptr); window;
             window = FindWindowExA(nullptr, window, "#32770", nullptr)) {
            if (IsWindowVisible(window) && !qt::IsMessageBox(window) && GetDlgItem(window, IDCANCEL) &&
                qt::RemoteText(window).compare(0, caption.size(), caption) == 0) {
                return window;
            }
        }
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

// Waits until a wizard's Next (or I Agree, Install, Uninstall) is enabled and reads `label`,
// that is, until the page that it belongs to shows; false if it did not in time.
bool WaitForNext(HWND wizard, const char* label) {
    HWND next = GetDlgItem(wizard, IDOK);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 20000) {
        std::string text = qt::RemoteText(next);
        text.erase(std::remove(text.begin(), text.end(), '&'), text.end()); // access keys
        if (IsWindowEnabled(next) && text.find(label) != std::string::npos) {
            return true;
        }
        Sleep(50);
    }
    ADD_FAILURE() << "the wizard's \"" << label << "\" button did not come; it reads \"" << qt::RemoteText(next) << "\"";
    return false;
}

// Clicks that button once it reads `label`.
bool ClickNext(HWND wizard, const char* label) {
    if (!WaitForNext(wizard, label)) {
        return false;
    }
    PostMessageA(GetDlgItem(wizard, IDOK), BM_CLICK, 0, 0);
    return true;
}

// Text with every line end made LF, and no line end at the end.
std::string Lines(std::string text) {
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            lines += text[i];
        }
    }
    while (!lines.empty() && lines.back() == '\n') {
        lines.pop_back();
    }
    return lines;
}

// The picture that a setup's Welcome or Finish page shows, as the wizard unpacks it into its
// temporary folder; "" when no running setup has unpacked one.
std::string WizardPicture() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    WIN32_FIND_DATAA found = {};
    HANDLE search = FindFirstFileA((std::string(temp) + "ns*.tmp").c_str(), &found);
    std::string bytes;
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (qt::ReadFileBytes(std::string(temp) + found.cFileName + "\\modern-wizard.bmp", &bytes)) {
                break;
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    return bytes;
}

class InstallerTest : public testing::Test {
protected:
    void SetUp() override {
        CoInitialize(nullptr);
        documents = qt::UseFreshDocuments();
        dataFile = documents + "\\[velloran]QuellarData\\Quellar.dta";
        ASSERT_TRUE(qt::WriteFileBytes(dataFile, "200\r\nS\r\n"));
        folder = ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Programs\\Quellar";
        exe = folder + "\\Quellar.exe";
        programsLink = ShellFolder(CSIDL_PROGRAMS) + "\\Quellar.lnk";
        startupLink = ShellFolder(CSIDL_STARTUP) + "\\Quellar.lnk";
        // Each test starts with no Quellar installed: an earlier test's copy, wherever it went,
        // is forgotten.
        RegDeleteKeyA(HKEY_CURRENT_USER, kUninstallKey);
        DeleteFileA(programsLink.c_str());
        DeleteFileA(startupLink.c_str());
        DeleteFileA((ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\Quellar.lnk").c_str());
    }
    void TearDown() override { CoUninitialize(); }

    // Runs the setup with these switches and waits for it; its exit status.
    DWORD Setup(qt::QuellarProcess& setup, const std::string& switches) {
        EXPECT_TRUE(setup.Start("Quellar-setup.exe", switches));
        DWORD code = 99;
        EXPECT_TRUE(setup.WaitExit(60000, &code)) << "setup " << switches << " did not end";
        return code;
    }

    std::string Data() {
        std::string bytes;
        EXPECT_TRUE(qt::ReadFileBytes(dataFile, &bytes));
        return bytes;
    }

    // Installs Quellar silently and starts the installed copy with rows that it cannot save:
    // the data file is held by another program, and the save's Retry question is left
    // unanswered. Returns the handle that holds the file.
    HANDLE InstallAndAskRetry(qt::QuellarProcess& quellar) {
        {
            qt::QuellarProcess setup;
            EXPECT_EQ(Setup(setup, "/S"), 0u);
        }
        EXPECT_TRUE(quellar.Start(exe));
        HWND main = quellar.MainWindow();
        EXPECT_NE(main, nullptr);
        // The file is held only once Quellar has loaded it.
        for (int i = 0; i < 250 && quellar.ListRows(GetDlgItem(main, IDC_HISTORY)).size() != 1; ++i) {
            Sleep(20);
        }
        HANDLE held = CreateFileA(dataFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(quellar.BulkSmoke("2"));
        EXPECT_TRUE(quellar.AnswerBox(qt::ExploreQuestion(dataFile), kQuestion, IDNO));
        HWND retry = quellar.WaitForBox();
        EXPECT_NE(retry, nullptr);
        if (retry) {
            EXPECT_EQ(qt::QuellarProcess::ReadBox(retry).text, qt::RunningRetry(dataFile));
        }
        return held;
    }

    // Lets go of the data file and answers Quellar's questions (Yes to Retry, No to Explore)
    // until it has ended, as it does once it has answered a request to end.
    void AnswerUntilEnded(qt::QuellarProcess& quellar, HANDLE held) {
        CloseHandle(held);
        const DWORD start = GetTickCount();
        while (quellar.Running() && GetTickCount() - start < 30000) {
            if (HWND box = quellar.WaitForBox(500)) {
                const bool explore = qt::QuellarProcess::ReadBox(box).text.find("Explore") != std::string::npos;
                qt::QuellarProcess::Answer(box, explore ? IDNO : IDYES);
            }
        }
        DWORD code = 0;
        EXPECT_TRUE(quellar.WaitExit(10000, &code)) << "Quellar did not end once its questions were answered";
    }

    std::string documents, dataFile, folder, exe, programsLink, startupLink;
};

TEST_F(InstallerTest, InstallUpgradeAndUninstallSilently) {
    // A first install: the program and its texts in the user's programs folder, a Start-menu
    // shortcut, no Startup shortcut unless asked for, and the entry of the installed apps.
    {
        qt::QuellarProcess setup;
        ASSERT_EQ(Setup(setup, "/S"), 0u);
    }
    std::string built, installed;
    ASSERT_TRUE(qt::ReadFileBytes(qt::ExeFolder() + "\\Quellar.exe", &built));
    ASSERT_TRUE(qt::ReadFileBytes(exe, &installed)) << exe;
    EXPECT_TRUE(installed == built) << "the installed Quellar.exe is not the one built";
    for (const char* name : {"README.txt", "LICENCE.txt", "Uninstall.exe"}) {
        EXPECT_TRUE(qt::FileExists(folder + "\\" + name)) << name;
    }
    EXPECT_EQ(LinkTarget(programsLink), exe);
    EXPECT_FALSE(qt::FileExists(startupLink));

    const std::string quoted = "\"" + folder + "\\Uninstall.exe\"";
    struct Value { const char* name; std::string text; };
    const Value values[] = {
        {"DisplayName", "Quellar"},
        {"DisplayVersion", "1.27"},
        {"Publisher", "Velloran"},
        {"DisplayIcon", exe + ",0"},
        {"InstallLocation", folder},
        {"UninstallString", quoted},
        {"QuietUninstallString", quoted + " /S"},
    };
    for (const Value& v : values) {
        EXPECT_EQ(RegText(kUninstallKey, v.name), v.text) << v.name;
    }
    EXPECT_EQ(qt::RegDwordText(HKEY_CURRENT_USER, kUninstallKey, "NoModify"), "1");
    EXPECT_EQ(qt::RegDwordText(HKEY_CURRENT_USER, kUninstallKey, "NoRepair"), "1");
    uint64_t bytes = 0;
    for (const char* name : {"Quellar.exe", "README.txt", "LICENCE.txt", "Uninstall.exe"}) {
        bytes += FileSize(folder + "\\" + name);
    }
    const std::string size = qt::RegDwordText(HKEY_CURRENT_USER, kUninstallKey, "EstimatedSize");
    EXPECT_NEAR(std::stod(size), static_cast<double>(bytes) / 1024, 4) << "EstimatedSize is in KiB";

    // Asked for, the Startup shortcut appears: the one that the Links dialog shows.
    {
        qt::QuellarProcess setup;
        ASSERT_EQ(Setup(setup, "/S /STARTUP=1"), 0u);
    }
    EXPECT_EQ(LinkTarget(startupLink), exe);

    // The installed Quellar runs with a choice of the user's and rows that it could not save:
    // the data file was held by another program when they were made.
    qt::QuellarProcess quellar;
    ASSERT_TRUE(quellar.Start(exe));
    HWND main = quellar.MainWindow();
    ASSERT_NE(main, nullptr);
    quellar.PostCommand(ID_BALLOONS);
    for (int i = 0; i < 250 && qt::RegDwordText(HKEY_CURRENT_USER, kSettingsKey, "Balloons") != "0"; ++i) {
        Sleep(20);
    }
    ASSERT_EQ(qt::RegDwordText(HKEY_CURRENT_USER, kSettingsKey, "Balloons"), "0");
    HANDLE held = CreateFileA(dataFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(quellar.BulkSmoke("2"));
    ASSERT_TRUE(quellar.AnswerBox(qt::ExploreQuestion(dataFile), kQuestion, IDNO));
    ASSERT_TRUE(quellar.AnswerBox(qt::RunningRetry(dataFile), kQuestion, IDNO));
    CloseHandle(held);
    ASSERT_EQ(Data(), "200\r\nS\r\n");

    // An upgrade over it: Quellar is asked to end, saves its rows and ends normally; the
    // choices stay, and the silent setup starts Quellar again as it found it.
    qt::QuellarProcess upgrade;
    ASSERT_EQ(Setup(upgrade, "/S"), 0u);
    DWORD code = 0;
    ASSERT_TRUE(quellar.WaitExit(10000, &code)) << "the running Quellar was not ended";
    EXPECT_EQ(code, 1u) << "Quellar did not end through its normal shut-down";
    EXPECT_EQ(qt::NewTimesRemoved(Data(), 8), "200\r\nS\r\n0\r\nB\r\n0\r\nB\r\n");
    EXPECT_EQ(LinkTarget(startupLink), exe);
    EXPECT_EQ(LinkTarget(programsLink), exe);
    EXPECT_EQ(qt::RegDwordText(HKEY_CURRENT_USER, kSettingsKey, "Balloons"), "0");
    HWND again = AnyMainWindow(10000);
    ASSERT_NE(again, nullptr) << "the silent upgrade did not start Quellar again";
    DWORD pid = 0;
    GetWindowThreadProcessId(again, &pid);
    HANDLE restarted = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid);
    ASSERT_NE(restarted, nullptr);

    // The uninstaller, as Windows starts it for a quiet removal, ends the running Quellar and
    // removes the program, its shortcuts and its registry values, and nothing of the history.
    const std::string history = Data();
    const std::string quiet = RegText(kUninstallKey, "QuietUninstallString");
    const std::string uninstaller = quiet.substr(1, quiet.find('"', 1) - 1);
    {
        qt::QuellarProcess uninstall;
        ASSERT_TRUE(uninstall.Start(uninstaller, quiet.substr(quiet.find('"', 1) + 2)));
        EXPECT_TRUE(uninstall.WaitJobEmpty(60000)) << "the uninstaller did not end";
    }
    EXPECT_EQ(WaitForSingleObject(restarted, 10000), WAIT_OBJECT_0) << "the running Quellar was not ended";
    GetExitCodeProcess(restarted, &code);
    CloseHandle(restarted);
    EXPECT_EQ(code, 1u);
    EXPECT_FALSE(qt::FileExists(folder)) << folder;
    EXPECT_FALSE(qt::FileExists(programsLink));
    EXPECT_FALSE(qt::FileExists(startupLink));
    EXPECT_FALSE(KeyExists(kUninstallKey));
    EXPECT_FALSE(KeyExists(kSettingsKey)) << "the balloon setting is left";
    EXPECT_EQ(Data(), history);
}

// The wizard as a user meets it, every page taken with its default: Quellar's own picture on
// the Welcome and Finish pages, the licence as the file has it and "licence" wherever the word
// shows, no Startup shortcut, and Quellar started at the end.
TEST_F(InstallerTest, TheWizardStartsQuellarAtTheEnd) {
    std::string picture;
    ASSERT_TRUE(qt::ReadFileBytes(qt::ExeFolder() + "\\Quellar-setup-picture.bmp", &picture));
    qt::QuellarProcess setup;
    ASSERT_TRUE(setup.Start("Quellar-setup.exe"));
    HWND wizard = WaitForWizard("Quellar 1.27 Setup", 20000);
    ASSERT_NE(wizard, nullptr);
    std::string shown; // every text of every page

    // The Welcome page: the picture is unpacked for it as it shows.
    ASSERT_TRUE(ClickNext(wizard, "Next"));
    EXPECT_TRUE(WizardPicture() == picture) << "the Welcome page does not show Quellar's picture";
    // The licence page: the file's text in its box.
    ASSERT_TRUE(WaitForNext(wizard, "I Agree"));
    shown += PageTexts(wizard);
    std::string licence;
    for (HWND control : Descendants(wizard)) {
        char name[64] = {};
        GetClassNameA(control, name, sizeof name);
        if (IsWindowVisible(control) && std::string(name).find("RichEdit") != std::string::npos) {
            licence = qt::RemoteText(control);
        }
    }
    ASSERT_TRUE(ClickNext(wizard, "I Agree"));
    ASSERT_TRUE(WaitForNext(wizard, "Next")); // the components: Startup unticked
    shown += PageTexts(wizard);
    ASSERT_TRUE(ClickNext(wizard, "Next"));
    ASSERT_TRUE(WaitForNext(wizard, "Install")); // the folder
    shown += PageTexts(wizard);
    ASSERT_TRUE(ClickNext(wizard, "Install"));

    // The last page offers to start Quellar (the box ticked), and to show the guide. It makes its
    // boxes only once it is showing, and Finish may already be enabled then: it is clicked once
    // the box has been seen.
    HWND run = nullptr;
    for (int i = 0; i < 400 && !(run && IsWindowVisible(run)); ++i, Sleep(50)) {
        for (HWND control : Descendants(wizard)) {
            if (GetDlgCtrlID(control) == 1203) {
                run = control;
            }
        }
    }
    ASSERT_NE(run, nullptr) << "the Finish page offers no start";
    EXPECT_EQ(qt::RemoteText(run), "Start Quellar now");
    EXPECT_EQ(SendMessageA(run, BM_GETCHECK, 0, 0), BST_CHECKED);
    shown += PageTexts(wizard);
    EXPECT_TRUE(WizardPicture() == picture) << "the Finish page does not show Quellar's picture";
    ASSERT_TRUE(ClickNext(wizard, "Finish"));

    DWORD code = 99;
    ASSERT_TRUE(setup.WaitExit(20000, &code)) << "the wizard did not finish";
    EXPECT_EQ(code, 0u);
    EXPECT_NE(shown.find("Licence"), std::string::npos) << shown;
    for (const char* word : {"License", "license", "LICENSE"}) {
        EXPECT_EQ(shown.find(word), std::string::npos) << "the wizard writes \"" << word << "\":\n" << shown;
    }
    std::string file;
    ASSERT_TRUE(qt::ReadFileBytes(folder + "\\LICENCE.txt", &file));
    EXPECT_EQ(Lines(licence), Lines(file));
    EXPECT_TRUE(qt::FileExists(exe));
    EXPECT_EQ(LinkTarget(programsLink), exe);
    EXPECT_FALSE(qt::FileExists(startupLink));
    HWND main = AnyMainWindow(10000);
    ASSERT_NE(main, nullptr) << "Quellar was not started at the end";
    PostThreadMessageA(GetWindowThreadProcessId(main, nullptr), WM_QUIT, 0, 0);
    for (int i = 0; i < 500 && IsWindow(main); ++i) {
        Sleep(20);
    }
    EXPECT_FALSE(IsWindow(main));
}

// What setup sends a Quellar that is busy with a question of its own. The test stands in for
// Quellar's main window (a hidden dialog of the same caption) and, while it "asks", goes on
// dispatching messages as a message box does, recording each one. Setup waits the 30 s that it
// states for the query, gives up (status 2), and sends no end request after it.
std::vector<UINT> g_received;
const qt::QuellarProcess* g_asker = nullptr;
WNDPROC g_dialogProc = nullptr;
LRESULT CALLBACK AskingMainWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_QUERYENDSESSION || message == WM_ENDSESSION) {
        g_received.push_back(message);
    }
    if (message == WM_QUERYENDSESSION) {
        while (g_asker->Running()) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageA(&msg);
            }
            Sleep(10);
        }
        return TRUE;
    }
    return CallWindowProcA(g_dialogProc, window, message, wParam, lParam);
}

TEST_F(InstallerTest, NoEndRequestFollowsAnUnansweredQuery) {
    HWND main = CreateWindowExA(0, "#32770", "Quellar v1.27 - Main", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    g_dialogProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AskingMainWindow)));
    qt::QuellarProcess setup;
    g_asker = &setup;
    const DWORD start = GetTickCount();
    ASSERT_TRUE(setup.Start("Quellar-setup.exe", "/S"));
    while (setup.Running() && GetTickCount() - start < 90000) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
    const DWORD waited = GetTickCount() - start;
    DWORD code = 99;
    ASSERT_TRUE(setup.WaitExit(1000, &code)) << "setup did not give up";
    EXPECT_EQ(code, 2u);
    EXPECT_GE(waited, 29000u) << "setup did not wait for the answer";
    EXPECT_LT(waited, 60000u) << "setup waited past the 30 s that it states";
    for (DWORD late = GetTickCount(); GetTickCount() - late < 1000; Sleep(10)) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
    }
    EXPECT_EQ(g_received, std::vector<UINT>{WM_QUERYENDSESSION}) << "an end request followed the query";
    DestroyWindow(main);
}

// A silent setup over a Quellar whose save is asking Retry: the query goes unanswered, so no
// end request follows it, and setup gives up (status 2) after the 30 s that it states, not
// three times that. Quellar keeps its question; once it has answered, it ends, as it was asked
// to, and the copy that ran is started again with every row saved.
TEST_F(InstallerTest, ASilentSetupGivesUpOnAQuestionAndQuellarComesBack) {
    qt::QuellarProcess quellar;
    HANDLE held = InstallAndAskRetry(quellar);
    qt::QuellarProcess setup;
    EXPECT_EQ(Setup(setup, "/S"), 2u);
    EXPECT_TRUE(quellar.Running()) << "Quellar ended before its question was answered";
    AnswerUntilEnded(quellar, held);
    HWND again = OtherMainWindow(quellar.Pid(), 15000);
    ASSERT_NE(again, nullptr) << "the Quellar that setup asked to end was not started again";
    DWORD pid = 0;
    GetWindowThreadProcessId(again, &pid);
    EXPECT_EQ(ProcessExe(pid), exe);
    EXPECT_EQ(qt::NewTimesRemoved(Data(), 8), "200\r\nS\r\n0\r\nB\r\n0\r\nB\r\n");
}

// The same with the quiet uninstall: it gives up, removes nothing, and leaves a copy of itself
// that starts the Quellar that ran again once it has answered.
TEST_F(InstallerTest, ASilentUninstallGivesUpOnAQuestionAndQuellarComesBack) {
    qt::QuellarProcess quellar;
    HANDLE held = InstallAndAskRetry(quellar);
    qt::QuellarProcess uninstall;
    ASSERT_TRUE(uninstall.Start(folder + "\\Uninstall.exe", "/S"));
    // Uninstall.exe hands its work to a copy of itself, which gives up and leaves a third that
    // waits for Quellar.
    EXPECT_TRUE(uninstall.WaitJobCounts(3, 1, 60000)) << "the uninstaller did not give up";
    EXPECT_TRUE(quellar.Running()) << "Quellar ended before its question was answered";
    EXPECT_TRUE(qt::FileExists(exe));
    EXPECT_TRUE(KeyExists(kUninstallKey));
    AnswerUntilEnded(quellar, held);
    HWND again = OtherMainWindow(quellar.Pid(), 15000);
    ASSERT_NE(again, nullptr) << "the Quellar that the uninstaller asked to end was not started again";
    DWORD pid = 0;
    GetWindowThreadProcessId(again, &pid);
    EXPECT_EQ(ProcessExe(pid), exe);
}

// The wizard over the same Quellar says what Quellar is waiting for, keeping Cancel usable;
// with Quellar answered, Retry goes on, and the Quellar that setup ended runs again from the
// new copy (the Finish page says so in place of offering a start).
TEST_F(InstallerTest, TheWizardWaitsForQuellarsAnswer) {
    qt::QuellarProcess quellar;
    HANDLE held = InstallAndAskRetry(quellar);
    qt::QuellarProcess setup;
    ASSERT_TRUE(setup.Start("Quellar-setup.exe"));
    HWND wizard = WaitForWizard("Quellar 1.27 Setup", 20000);
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(ClickNext(wizard, "Next"));
    ASSERT_TRUE(ClickNext(wizard, "I Agree"));
    ASSERT_TRUE(ClickNext(wizard, "Next"));
    ASSERT_TRUE(ClickNext(wizard, "Install"));

    HWND box = nullptr;
    for (int i = 0; i < 1200 && !box; ++i, Sleep(50)) {
        for (HWND window : setup.Windows()) {
            if (window != wizard && IsWindowVisible(window) && qt::IsMessageBox(window)) {
                box = window;
            }
        }
    }
    ASSERT_NE(box, nullptr) << "setup did not say what Quellar is waiting for";
    const qt::BoxInfo info = qt::QuellarProcess::ReadBox(box);
    EXPECT_EQ(info.text, "Quellar is waiting for an answer in its own window: answer it, then choose Retry.");
    EXPECT_EQ(info.style, static_cast<UINT>(MB_RETRYCANCEL | MB_ICONWARNING));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(box, IDCANCEL)));
    AnswerUntilEnded(quellar, held);
    qt::QuellarProcess::Answer(box, IDRETRY);

    HWND text = nullptr;
    for (int i = 0; i < 400 && !(text && IsWindowVisible(text)); ++i, Sleep(50)) {
        for (HWND control : Descendants(wizard)) {
            if (GetDlgCtrlID(control) == 1202 && qt::RemoteText(control).find("running again") != std::string::npos) {
                text = control;
            }
        }
    }
    ASSERT_NE(text, nullptr) << "the Finish page does not say that Quellar runs again:\n" << PageTexts(wizard);
    for (HWND control : Descendants(wizard)) {
        if (GetDlgCtrlID(control) == 1203) {
            EXPECT_FALSE(IsWindowVisible(control)) << "the Finish page offers to start a running Quellar";
        }
    }
    ASSERT_TRUE(ClickNext(wizard, "Finish"));
    DWORD code = 99;
    ASSERT_TRUE(setup.WaitExit(20000, &code));
    EXPECT_EQ(code, 0u);
    HWND again = OtherMainWindow(quellar.Pid(), 15000);
    ASSERT_NE(again, nullptr) << "the Quellar that setup ended was not started again";
    DWORD pid = 0;
    GetWindowThreadProcessId(again, &pid);
    EXPECT_EQ(ProcessExe(pid), exe);
    EXPECT_EQ(qt::NewTimesRemoved(Data(), 8), "200\r\nS\r\n0\r\nB\r\n0\r\nB\r\n");
}

// An install into another folder (/D=) than the copy before it: the new copy takes the entry,
// the shortcuts (the user's own on the desktop too) and the running Quellar; the earlier copy's
// files and folder go, and the history stays as it was.
TEST_F(InstallerTest, AnInstallIntoAnotherFolderMovesTheCopy) {
    {
        qt::QuellarProcess setup;
        ASSERT_EQ(Setup(setup, "/S /STARTUP=1"), 0u);
    }
    const std::string desktopLink = ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\Quellar.lnk";
    ASSERT_TRUE(MakeLink(desktopLink, exe));
    qt::QuellarProcess quellar;
    ASSERT_TRUE(quellar.Start(exe));
    ASSERT_NE(quellar.MainWindow(), nullptr);

    const std::string other = "C:\\users\\Public\\QuellarElsewhere";
    const std::string moved = other + "\\Quellar.exe";
    qt::QuellarProcess setup;
    ASSERT_EQ(Setup(setup, "/S /D=" + other), 0u);
    DWORD code = 0;
    ASSERT_TRUE(quellar.WaitExit(10000, &code)) << "the running Quellar was not ended";
    for (const char* name : {"Quellar.exe", "README.txt", "LICENCE.txt", "Uninstall.exe"}) {
        EXPECT_TRUE(qt::FileExists(other + "\\" + name)) << name;
    }
    EXPECT_FALSE(qt::FileExists(folder)) << "the earlier copy is left in " << folder;
    EXPECT_EQ(RegText(kUninstallKey, "InstallLocation"), other);
    EXPECT_EQ(RegText(kUninstallKey, "QuietUninstallString"), "\"" + other + "\\Uninstall.exe\" /S");
    EXPECT_EQ(LinkTarget(programsLink), moved);
    EXPECT_EQ(LinkTarget(startupLink), moved);
    EXPECT_EQ(LinkTarget(desktopLink), moved);
    HWND again = OtherMainWindow(quellar.Pid(), 15000);
    ASSERT_NE(again, nullptr) << "the Quellar that setup ended was not started again";
    DWORD pid = 0;
    GetWindowThreadProcessId(again, &pid);
    EXPECT_EQ(ProcessExe(pid), moved);
    EXPECT_EQ(Data(), "200\r\nS\r\n");

    // The wizard offers the folder of the copy installed; another one typed in moves it again.
    const std::string third = "C:\\users\\Public\\QuellarThird";
    qt::QuellarProcess wizardSetup;
    ASSERT_TRUE(wizardSetup.Start("Quellar-setup.exe"));
    HWND wizard = WaitForWizard("Quellar 1.27 Setup", 20000);
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(ClickNext(wizard, "Next"));
    ASSERT_TRUE(ClickNext(wizard, "I Agree"));
    ASSERT_TRUE(ClickNext(wizard, "Next"));
    ASSERT_TRUE(WaitForNext(wizard, "Install"));
    HWND folderBox = nullptr;
    for (HWND control : Descendants(wizard)) {
        if (GetDlgCtrlID(control) == 1019 && IsWindowVisible(control)) {
            folderBox = control;
        }
    }
    ASSERT_NE(folderBox, nullptr);
    std::string offered = qt::RemoteText(folderBox);
    if (!offered.empty() && offered.back() == '\\') {
        offered.pop_back();
    }
    EXPECT_EQ(offered, other);
    SendMessageA(folderBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(third.c_str()));
    ASSERT_TRUE(ClickNext(wizard, "Install"));
    ASSERT_TRUE(ClickNext(wizard, "Finish"));
    ASSERT_TRUE(wizardSetup.WaitExit(20000, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(qt::FileExists(third + "\\Quellar.exe"));
    EXPECT_FALSE(qt::FileExists(other)) << "the earlier copy is left in " << other;
    EXPECT_EQ(RegText(kUninstallKey, "InstallLocation"), third);
    EXPECT_EQ(LinkTarget(desktopLink), third + "\\Quellar.exe");
    EXPECT_EQ(Data(), "200\r\nS\r\n");
}

// A setup that fails after it ended Quellar (another program holds Quellar.exe, so it cannot be
// replaced) starts the copy that ran again.
TEST_F(InstallerTest, ASetupThatFailsStartsQuellarAgain) {
    {
        qt::QuellarProcess setup;
        ASSERT_EQ(Setup(setup, "/S"), 0u);
    }
    qt::QuellarProcess quellar;
    ASSERT_TRUE(quellar.Start(exe));
    ASSERT_NE(quellar.MainWindow(), nullptr);
    HANDLE held = CreateFileA(exe.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    qt::QuellarProcess setup;
    EXPECT_NE(Setup(setup, "/S"), 0u);
    CloseHandle(held);
    DWORD code = 0;
    ASSERT_TRUE(quellar.WaitExit(10000, &code)) << "the running Quellar was not ended";
    HWND again = OtherMainWindow(quellar.Pid(), 15000);
    ASSERT_NE(again, nullptr) << "the Quellar that setup ended was not started again";
    DWORD pid = 0;
    GetWindowThreadProcessId(again, &pid);
    EXPECT_EQ(ProcessExe(pid), exe);
}

// One setup or uninstaller at a time: a second one, started while a wizard is open, says so and
// ends with status 3 (silently, it only ends), touching nothing. The uninstaller's own page
// says that the history stays.
TEST_F(InstallerTest, OneSetupOrUninstallerAtATime) {
    {
        qt::QuellarProcess setup;
        ASSERT_EQ(Setup(setup, "/S"), 0u);
    }
    const char* const kBusy = "Quellar's setup or its uninstaller is already running. Let it finish, then try again.";
    qt::QuellarProcess first;
    ASSERT_TRUE(first.Start("Quellar-setup.exe"));
    HWND wizard = WaitForWizard("Quellar 1.27 Setup", 20000);
    ASSERT_NE(wizard, nullptr);
    {
        qt::QuellarProcess second;
        EXPECT_EQ(Setup(second, "/S"), 3u);
    }
    {
        qt::QuellarProcess second;
        ASSERT_TRUE(second.Start("Quellar-setup.exe"));
        HWND box = second.WaitForBox(20000);
        ASSERT_NE(box, nullptr) << "the second setup did not say why it ends";
        const qt::BoxInfo info = qt::QuellarProcess::ReadBox(box);
        EXPECT_EQ(info.text, kBusy);
        EXPECT_EQ(info.style, static_cast<UINT>(MB_OK | MB_ICONWARNING));
        qt::QuellarProcess::Answer(box, IDOK);
        DWORD code = 99;
        EXPECT_TRUE(second.WaitExit(10000, &code));
        EXPECT_EQ(code, 3u);
    }
    {
        qt::QuellarProcess uninstall;
        ASSERT_TRUE(uninstall.Start(folder + "\\Uninstall.exe", "/S"));
        EXPECT_TRUE(uninstall.WaitJobEmpty(60000));
    }
    EXPECT_TRUE(qt::FileExists(exe)) << "an uninstaller ran beside the setup";
    PostMessageA(GetDlgItem(wizard, IDCANCEL), BM_CLICK, 0, 0);
    HWND quit = nullptr;
    for (int i = 0; i < 400 && !quit; ++i, Sleep(50)) {
        for (HWND window : first.Windows()) {
            if (window != wizard && IsWindowVisible(window) && qt::IsMessageBox(window)) {
                quit = window;
            }
        }
    }
    ASSERT_NE(quit, nullptr);
    qt::QuellarProcess::Answer(quit, IDYES);
    DWORD code = 99;
    ASSERT_TRUE(first.WaitExit(20000, &code));

    // Two uninstallers: the first one's page says that the history stays; the second removes
    // nothing while it is open.
    qt::QuellarProcess uninstall;
    ASSERT_TRUE(uninstall.Start(folder + "\\Uninstall.exe"));
    HWND unWizard = WaitForWizard("Quellar 1.27 Uninstall", 20000);
    ASSERT_NE(unWizard, nullptr);
    const std::string page = PageTexts(unWizard);
    EXPECT_NE(page.find("Your history stays"), std::string::npos) << page;
    {
        qt::QuellarProcess second;
        ASSERT_TRUE(second.Start(folder + "\\Uninstall.exe", "/S"));
        EXPECT_TRUE(second.WaitJobEmpty(60000));
    }
    EXPECT_TRUE(qt::FileExists(exe)) << "a second uninstaller ran beside the first";
    ASSERT_TRUE(ClickNext(unWizard, "Uninstall"));
    ASSERT_TRUE(ClickNext(unWizard, "Close"));
    EXPECT_TRUE(uninstall.WaitJobEmpty(20000));
    EXPECT_FALSE(qt::FileExists(exe));
    EXPECT_EQ(Data(), "200\r\nS\r\n");
}

} // namespace
