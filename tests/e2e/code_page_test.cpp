// Quellar.exe in a folder named in Greek, with its documents folder, its temporary folder and a
// shortcut folder named so too, under a Western code page: the history loads and saves, Open
// Containing Folder shows the exe, the referrer page goes to TEMP, and the Links dialog makes a
// shortcut that points to the exe. This driver, like Quellar, takes UTF-8 as its code page.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Driver.h"
#include "res/resource.h"

namespace {

// "Δοκιμή", in UTF-8: no character of it is in the Western code page.
const std::string kGreek = "\xCE\x94\xCE\xBF\xCE\xBA\xCE\xB9\xCE\xBC\xCE\xAE";

TEST(CodePage, FoldersNamedOutsideTheOldCodePageWorkAsAnyOther) {
    ASSERT_EQ(GetACP(), 65001u);
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    const std::string base = qt::MakeTempFolder("code-page");
    const std::string exeFolder = base + "\\" + kGreek + " exe";
    const std::string documents = base + "\\" + kGreek + " docs";
    const std::string temp = base + "\\" + kGreek + " temp";
    const std::string desktop = base + "\\" + kGreek + " desktop";
    for (const std::string& folder : {exeFolder, documents, temp, desktop, documents + "\\[velloran]QuellarData"}) {
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder;
    }
    // Quellar starts "Explorer" from its own folder first, so the stand-in goes beside it.
    const std::string exe = exeFolder + "\\Quellar.exe";
    ASSERT_TRUE(CopyFileA((qt::ExeFolder() + "\\Quellar.exe").c_str(), exe.c_str(), FALSE));
    ASSERT_TRUE(CopyFileA((qt::ExeFolder() + "\\Explorer.exe").c_str(), (exeFolder + "\\Explorer.exe").c_str(), FALSE));
    const std::string data = documents + "\\[velloran]QuellarData\\Quellar.dta";
    ASSERT_TRUE(qt::WriteFileBytes(data, "200\r\nS\r\n"));
    qt::SetDocumentsValue(documents);
    qt::SetShellFolder("Desktop", desktop);
    SetEnvironmentVariableA("TEMP", temp.c_str());
    const std::string log = base + "\\launches.log";
    SetEnvironmentVariableA("QUELLAR_STANDIN_LOG", log.c_str());

    qt::QuellarProcess quellar;
    ASSERT_TRUE(quellar.Start(exe));
    HWND main = quellar.MainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(quellar.WaitForBox(500), nullptr); // no documents prompt, no message about the file
    HWND list = GetDlgItem(main, IDC_HISTORY);
    EXPECT_EQ(quellar.ListRows(list), (std::vector<std::vector<std::string>>{{">1", "200m", "Smoke"}}));

    // A Cheat reaches the file at once (with the counter's 0: no minute has passed).
    PostMessageA(main, WM_COMMAND, MAKEWPARAM(IDC_CHEAT, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(main, IDC_CHEAT)));
    for (int i = 0; i < 250 && quellar.ListRows(list).size() < 2; ++i) {
        Sleep(20);
    }
    qt::Settle(main);
    std::string bytes;
    ASSERT_TRUE(qt::ReadFileBytes(data, &bytes));
    EXPECT_EQ(bytes.substr(0, 10), "200\r\nS\r\n0 ");
    EXPECT_EQ(bytes.substr(bytes.size() - 5), "\r\nC\r\n");

    // Open Containing Folder selects the exe in its folder.
    quellar.PostCommand(ID_OPEN_CONTAINING_FOLDER);
    std::vector<std::string> launches = qt::StandInLines(log, 1);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0], "/select,\"" + exe + "\"");

    // The referrer page is written to TEMP and opened from there.
    quellar.PostCommand(ID_VISIT_SITE);
    ASSERT_TRUE(quellar.AnswerBox("Visit the Quellar internet site?", MB_ICONWARNING | MB_YESNO, IDYES));
    const std::string page = temp + "\\Quellar v1.27 - Internet Referrering Page.htm";
    launches = qt::StandInLines(log, 2);
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_NE(launches[1].find(page), std::string::npos) << launches[1];
    EXPECT_TRUE(qt::FileExists(page));

    // The Links dialog finds the desktop folder and makes a shortcut to the exe there.
    quellar.PostCommand(ID_LINKS);
    HWND links = qt::WaitForDialogWith(quellar, IDC_PROCESS);
    ASSERT_NE(links, nullptr);
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(links, IDC_USER_DESKTOP)));
    PostMessageA(GetDlgItem(links, IDC_USER_DESKTOP), BM_CLICK, 0, 0);
    Sleep(100);
    PostMessageA(GetDlgItem(links, IDC_PROCESS), BM_CLICK, 0, 0);
    ASSERT_TRUE(quellar.AnswerBox("Process the specified links?", MB_YESNO | MB_ICONQUESTION, IDYES));
    ASSERT_TRUE(quellar.AnswerBox("Processing complete.", MB_ICONINFORMATION | MB_OK, IDOK));
    // The refresh after Process recognises the new shortcut as one to this exe.
    EXPECT_EQ(SendMessageA(GetDlgItem(links, IDC_USER_DESKTOP), BM_GETCHECK, 0, 0), BST_CHECKED);
    PostMessageA(GetDlgItem(links, IDOK), BM_CLICK, 0, 0);
    qt::WaitGone(links);
    EXPECT_EQ(qt::LinkTarget(desktop + "\\Quellar.lnk"), exe);

    quellar.PostCommand(ID_EXIT);
    ASSERT_TRUE(quellar.AnswerBox("Exit?\n\nWARINING: The current timer(s) will be lost.\n\nContinue?",
                                  MB_ICONWARNING | MB_YESNO, IDYES));
    DWORD code = 0;
    ASSERT_TRUE(quellar.WaitExit(10000, &code));
    EXPECT_EQ(code, 1u);
    CoUninitialize();
}

} // namespace
