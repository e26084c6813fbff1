// Quellar.exe remembers the Show Balloons choice of its icon's menu from one run to the next.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "Driver.h"

namespace {

constexpr char kKey[] = "Software\\Velloran\\Quellar";
const char kExitQuestion[] = "Exit?\n\nWARINING: The current timer(s) will be lost.\n\nContinue?";

// The stored choice: "none", or the number stored.
std::string Stored() { return qt::RegDwordText(HKEY_CURRENT_USER, kKey, "Balloons"); }

std::string WaitStored(const std::string& expected) {
    for (int i = 0; i < 250 && Stored() != expected; ++i) {
        Sleep(20);
    }
    return Stored();
}

// One run: start, choose Show Balloons from the icon's menu (the third item from the bottom),
// then Exit.
void ToggleInOneRun(const std::string& storedAfter) {
    qt::QuellarProcess quellar;
    ASSERT_TRUE(quellar.Start());
    HWND main = quellar.MainWindow();
    ASSERT_NE(main, nullptr);
    qt::RightClickTrayIcon(main);
    ASSERT_TRUE(qt::ChooseFromMenu(quellar, {VK_UP, VK_UP, VK_UP, VK_RETURN}));
    EXPECT_EQ(WaitStored(storedAfter), storedAfter);
    quellar.PostCommand(40001); // Exit
    ASSERT_TRUE(quellar.AnswerBox(kExitQuestion, MB_ICONWARNING | MB_YESNO, IDYES));
    DWORD code = 0;
    ASSERT_TRUE(quellar.WaitExit(10000, &code));
}

TEST(BalloonSetting, TheChoiceOutlivesTheRun) {
    qt::UseFreshDocuments();
    qt::DeleteRegValue(HKEY_CURRENT_USER, kKey, "Balloons");
    // On by default, so the first choice turns balloons off; the next run starts with them off,
    // so the same choice turns them on again.
    ToggleInOneRun("0");
    ToggleInOneRun("1");
    ToggleInOneRun("0");
}

} // namespace
