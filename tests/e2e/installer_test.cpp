// Quellar's per-user setup run silently and for real: a first install, upgrades over a running
// Quellar, and the uninstaller; its files, shortcuts and registry values; the history kept.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <gtest/gtest.h>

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

// The wizard as a user meets it, every page taken with its default: no Startup shortcut, and
// Quellar started at the end.
TEST_F(InstallerTest, TheWizardStartsQuellarAtTheEnd) {
    qt::QuellarProcess setup;
    ASSERT_TRUE(setup.Start("Quellar-setup.exe"));
    bool runOffered = false;
    const DWORD start = GetTickCount();
    while (setup.Running() && GetTickCount() - start < 60000) {
        for (HWND window : setup.Windows()) {
            HWND next = GetDlgItem(window, IDOK); // Next, I Agree, Install and Finish in turn
            if (!IsWindowVisible(window) || !next || !IsWindowEnabled(next)) {
                continue;
            }
            // The last page offers to start Quellar (the box ticked), and to show the guide.
            bool runShown = false;
            for (HWND page = FindWindowExA(window, nullptr, "#32770", nullptr); page;
                 page = FindWindowExA(window, page, "#32770", nullptr)) {
                if (HWND run = GetDlgItem(page, 1203)) {
                    runShown = true;
                    EXPECT_EQ(qt::RemoteText(run), "Start Quellar now");
                    EXPECT_EQ(SendMessageA(run, BM_GETCHECK, 0, 0), BST_CHECKED);
                }
            }
            runOffered = runOffered || runShown;
            // The last page makes its boxes only once it is showing, and Finish may already be
            // enabled then: it is clicked once the box has been seen.
            if (qt::RemoteText(next).find("Finish") != std::string::npos && !runShown) {
                continue;
            }
            PostMessageA(next, BM_CLICK, 0, 0);
        }
        Sleep(300);
    }
    DWORD code = 99;
    ASSERT_TRUE(setup.WaitExit(1000, &code)) << "the wizard did not finish";
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(runOffered);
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

} // namespace
