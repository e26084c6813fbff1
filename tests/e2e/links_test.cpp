// Quellar.exe's Links dialog from the outside: opened by its menu command, Process makes a
// shortcut to Quellar.exe itself in a checked folder and removes it again once unchecked.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <string>

#include "Driver.h"
#include "res/resource.h"

namespace {

class LinksTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        qt::UseFreshDocuments();
        char temp[MAX_PATH] = {};
        GetTempPathA(sizeof temp, temp);
        desktop = std::string(temp) + "e2e-desktop-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(desktop.c_str(), nullptr);
        // Both keys: the shell rewrites "Shell Folders" from "User Shell Folders".
        qt::SetShellFolder("Desktop", desktop);
        ASSERT_TRUE(quellar.Start());
        main = quellar.MainWindow();
        ASSERT_NE(main, nullptr);
    }
    void TearDown() override { CoUninitialize(); }

    HWND WaitForLinksDialog() const {
        for (int i = 0; i < 250; ++i, Sleep(20)) {
            for (HWND window : quellar.Windows()) {
                if (GetDlgItem(window, IDC_PROCESS) && IsWindowVisible(window)) {
                    return window;
                }
            }
        }
        return nullptr;
    }
    bool Checked(HWND dialog) const {
        return SendMessageA(GetDlgItem(dialog, IDC_USER_DESKTOP), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    // Clicks the box into the wanted state, then Process.
    void ProcessWith(HWND dialog, bool checked) {
        if (Checked(dialog) != checked) {
            SendMessageA(GetDlgItem(dialog, IDC_USER_DESKTOP), BM_CLICK, 0, 0);
        }
        ASSERT_EQ(Checked(dialog), checked);
        PostMessageA(GetDlgItem(dialog, IDC_PROCESS), BM_CLICK, 0, 0);
        AnswerBox(dialog, "Process the specified links?", MB_YESNO, IDYES);
        AnswerBox(dialog, "Processing complete.", MB_OK, IDOK);
    }
    // Waits for the box with this text and answers it. Icons are checked by the in-process
    // tests; from here they can only be read off a screen that others share.
    void AnswerBox(HWND dialog, const std::string& text, UINT buttons, int answer) {
        HWND box = nullptr;
        qt::BoxInfo info;
        for (DWORD start = GetTickCount(); !box && GetTickCount() - start < 20000;) {
            box = quellar.WaitForBox(1000);
            if (box && (info = qt::QuellarProcess::ReadBox(box)).text != text) {
                box = nullptr;
                Sleep(50);
            }
        }
        ASSERT_NE(box, nullptr) << "no box \"" << text << "\"";
        EXPECT_EQ(info.caption, "Quellar v1.27");
        EXPECT_EQ(info.style & MB_TYPEMASK, buttons) << text;
        EXPECT_EQ(info.owner, dialog) << text;
        qt::QuellarProcess::Answer(box, answer);
        EXPECT_FALSE(IsWindow(box)) << text;
    }

    qt::QuellarProcess quellar;
    HWND main = nullptr;
    std::string desktop;
};

TEST_F(LinksTest, ProcessMakesAndRemovesAShortcutToQuellar) {
    quellar.PostCommand(ID_LINKS);
    HWND dialog = WaitForLinksDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), main);
    EXPECT_EQ(qt::RemoteText(dialog), "Quellar v1.27 - Links");
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_USER_DESKTOP)));
    EXPECT_FALSE(Checked(dialog));

    const std::string link = desktop + "\\Quellar.lnk";
    ProcessWith(dialog, true);
    EXPECT_EQ(qt::LinkTarget(link), qt::ExeFolder() + "\\Quellar.exe");
    EXPECT_TRUE(Checked(dialog)); // the refresh after Process found our own shortcut

    ProcessWith(dialog, false);
    EXPECT_EQ(GetFileAttributesA(link.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(Checked(dialog));

    PostMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    for (int i = 0; i < 250 && IsWindow(dialog); ++i) {
        Sleep(20);
    }
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(quellar.Running());
}

} // namespace
