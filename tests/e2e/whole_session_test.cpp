// A whole session of Quellar.exe in a throw-away prefix, comparing the prefix's files and
// registry before and after: Quellar must change nothing but its data, the shortcuts it was
// asked for and the referrer page.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "Driver.h"
#include "res/resource.h"

namespace {

using Snapshot = std::map<std::string, std::string>; // entry -> what it holds

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(tolower(c)); });
    return text;
}

// Every file under a folder with its size and last-write time, and every folder.
void SnapFiles(const std::string& folder, Snapshot* snapshot) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") {
            continue;
        }
        const std::string path = folder + "\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            (*snapshot)["dir " + Lower(path)] = "";
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                SnapFiles(path, snapshot);
            }
        } else {
            (*snapshot)["file " + Lower(path)] = std::to_string(found.nFileSizeLow) + " bytes, written " +
                                                 std::to_string(found.ftLastWriteTime.dwHighDateTime) + ":" +
                                                 std::to_string(found.ftLastWriteTime.dwLowDateTime);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// Every key and value under a registry key, with the value's type and data.
void SnapRegistry(HKEY root, const std::string& name, Snapshot* snapshot) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, nullptr, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return;
    }
    (*snapshot)["key " + Lower(name)] = "";
    for (DWORD i = 0;; ++i) {
        char valueName[16384];
        DWORD nameLength = sizeof valueName;
        BYTE data[65536];
        DWORD dataLength = sizeof data;
        DWORD type = 0;
        if (RegEnumValueA(key, i, valueName, &nameLength, nullptr, &type, data, &dataLength) != ERROR_SUCCESS) {
            break;
        }
        (*snapshot)["value " + Lower(name) + " : " + Lower(valueName)] =
            std::to_string(type) + " " + std::string(reinterpret_cast<char*>(data), dataLength);
    }
    for (DWORD i = 0;; ++i) {
        char subName[1024];
        DWORD subLength = sizeof subName;
        if (RegEnumKeyExA(key, i, subName, &subLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            break;
        }
        HKEY sub = nullptr;
        if (RegOpenKeyExA(key, subName, 0, KEY_READ, &sub) == ERROR_SUCCESS) {
            SnapRegistry(sub, name + "\\" + subName, snapshot);
            RegCloseKey(sub);
        }
    }
    RegCloseKey(key);
}

Snapshot Snap() {
    Snapshot snapshot;
    SnapFiles("C:", &snapshot);
    SnapRegistry(HKEY_CURRENT_USER, "HKCU", &snapshot);
    SnapRegistry(HKEY_LOCAL_MACHINE, "HKLM", &snapshot);
    return snapshot;
}

// The entries that differ between two snapshots, each marked added, removed or changed.
std::set<std::string> Differences(const Snapshot& before, const Snapshot& after) {
    std::set<std::string> differences;
    for (const auto& [entry, content] : after) {
        auto old = before.find(entry);
        if (old == before.end()) {
            differences.insert("added " + entry);
        } else if (old->second != content) {
            differences.insert("changed " + entry);
        }
    }
    for (const auto& [entry, content] : before) {
        if (!after.count(entry)) {
            differences.insert("removed " + entry);
        }
    }
    return differences;
}

// One session from start to Exit, from a sound data file or from a corrupt one.
class WholeSession : public testing::TestWithParam<bool> {};

TEST_P(WholeSession, ChangesNothingOutsideItsPlace) {
    const bool corrupt = GetParam();
    // Everything the test itself owns is set up before the first snapshot.
    const std::string documents = qt::UseFreshDocuments();
    const std::string data = documents + "\\[velloran]QuellarData\\Quellar.dta";
    const std::string records = corrupt ? "130\r\nS\r\n125\r\nX\r\n" : "130\r\nS\r\n125\r\nC\r\n";
    ASSERT_TRUE(qt::WriteFileBytes(data, records));
    char tempRoot[MAX_PATH] = {};
    GetTempPathA(sizeof tempRoot, tempRoot);
    const std::string desktop = std::string(tempRoot) + "session-desktop";
    const std::string temp = std::string(tempRoot) + "session-temp";
    const std::string logs = std::string(tempRoot) + "session-log";
    for (const std::string& folder : {desktop, temp, logs}) {
        CreateDirectoryA(folder.c_str(), nullptr);
    }
    qt::SetShellFolder("Desktop", desktop);
    SetEnvironmentVariableA("TEMP", temp.c_str());
    SetEnvironmentVariableA("TMP", temp.c_str());
    SetEnvironmentVariableA("QUELLAR_STANDIN_LOG", (logs + "\\launches.log").c_str());
    // Let Wine settle what it writes lazily before the first snapshot.
    Sleep(500);
    const Snapshot before = Snap();

    qt::SteppedClock clock; // minutes pass for the ticks: a minute on before each
    qt::QuellarProcess quellar;
    ASSERT_TRUE(quellar.Start(qt::SteppedQuellar()));
    if (corrupt) {
        ASSERT_TRUE(quellar.AnswerBox("ERROR - history data corrupted [data].", MB_ICONWARNING | MB_OK, IDOK));
    }
    HWND main = quellar.MainWindow();
    ASSERT_NE(main, nullptr);

    // Ticks, Smoke!, Cheat.
    SendMessageA(GetDlgItem(main, IDC_INTERVAL), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("1"));
    for (int i = 0; i < 2; ++i) {
        clock.Add(60000);
        SendMessageA(main, WM_TIMER, 0, 0);
    }
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(main, IDC_SMOKE)));
    SendMessageA(main, WM_COMMAND, MAKEWPARAM(IDC_SMOKE, BN_CLICKED), 0);
    clock.Add(60000);
    SendMessageA(main, WM_TIMER, 0, 0);
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(main, IDC_CHEAT)));
    SendMessageA(main, WM_COMMAND, MAKEWPARAM(IDC_CHEAT, BN_CLICKED), 0);

    // Bulk Smoke.
    quellar.PostCommand(ID_BULK_SMOKE);
    HWND bulk = qt::WaitForDialogWith(quellar, IDC_BULK_COUNT);
    ASSERT_NE(bulk, nullptr);
    SendMessageA(GetDlgItem(bulk, IDC_BULK_COUNT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("2"));
    PostMessageA(GetDlgItem(bulk, IDOK), BM_CLICK, 0, 0);
    qt::WaitGone(bulk);

    // The Links dialog: a shortcut on the user's desktop, then Process.
    quellar.PostCommand(ID_LINKS);
    HWND links = qt::WaitForDialogWith(quellar, IDC_PROCESS);
    ASSERT_NE(links, nullptr);
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(links, IDC_USER_DESKTOP)));
    PostMessageA(GetDlgItem(links, IDC_USER_DESKTOP), BM_CLICK, 0, 0);
    Sleep(100);
    PostMessageA(GetDlgItem(links, IDC_PROCESS), BM_CLICK, 0, 0);
    ASSERT_TRUE(quellar.AnswerBox("Process the specified links?", MB_YESNO | MB_ICONQUESTION, IDYES));
    ASSERT_TRUE(quellar.AnswerBox("Processing complete.", MB_ICONINFORMATION | MB_OK, IDOK));
    PostMessageA(GetDlgItem(links, IDOK), BM_CLICK, 0, 0);
    qt::WaitGone(links);

    // The web-site visit, through the referrer page.
    quellar.PostCommand(ID_VISIT_SITE);
    ASSERT_TRUE(quellar.AnswerBox("Visit the Quellar internet site?", MB_ICONWARNING | MB_YESNO, IDYES));
    Sleep(500);

    // Exit.
    quellar.PostCommand(ID_EXIT);
    ASSERT_TRUE(quellar.AnswerBox("Exit?\n\nWARINING: The current timer(s) will be lost.\n\nContinue?",
                                  MB_ICONWARNING | MB_YESNO, IDYES));
    DWORD code = 0;
    ASSERT_TRUE(quellar.WaitExit(10000, &code));
    EXPECT_EQ(code, 1u);
    Sleep(500);

    std::set<std::string> want = {
        "changed file " + Lower(data),
        "added file " + Lower(desktop + "\\Quellar.lnk"),
        "added file " + Lower(temp + "\\Quellar v1.27 - Internet Referrering Page.htm"),
        // The stand-in's record of what the shell was asked to open belongs to the test.
        "added file " + Lower(logs + "\\launches.log"),
    };
    if (corrupt) {
        want.insert("added file " + Lower(data + ".old.txt"));
    }
    for (const std::string& difference : Differences(before, Snap())) {
        // Wine keeps per-session mouse settings here whenever a program asks the cursor's
        // position; the key is Wine's own, not one that Quellar writes.
        if (difference.find("hkcu\\software\\wine\\temporary system parameters") != std::string::npos) {
            continue;
        }
        // Wine records the code page of the fonts it set up last, and Quellar's (UTF-8) is not
        // the prefix's default one: Wine's own keys again.
        if (difference.find("hkcu\\software\\wine\\fonts : ") != std::string::npos ||
            difference.find("\\hardware profiles\\current\\software\\fonts : ") != std::string::npos) {
            continue;
        }
        EXPECT_TRUE(want.count(difference)) << "unexpected: " << difference;
    }
    const Snapshot after = Snap();
    for (const std::string& expected : want) {
        EXPECT_TRUE(Differences(before, after).count(expected)) << "missing: " << expected;
    }
}

INSTANTIATE_TEST_SUITE_P(DataFile, WholeSession, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Corrupt" : "Sound"; });

} // namespace
