// Quellar.exe itself: start-up hidden, the single instance, and the quit path.
#include <gtest/gtest.h>

#include "Driver.h"
#include "res/resource.h"

namespace {

TEST(Startup, StartsHiddenAndASecondCopyEndsAtOnce) {
    qt::QuellarProcess first;
    ASSERT_TRUE(first.Start());
    HWND main = first.MainWindow();
    ASSERT_NE(main, nullptr);
    for (HWND window : first.Windows()) {
        EXPECT_FALSE(IsWindowVisible(window)) << qt::RemoteText(window);
    }

    qt::QuellarProcess second;
    ASSERT_TRUE(second.Start("Quellar.exe", "--anything /at all"));
    DWORD code = 0;
    ASSERT_TRUE(second.WaitExit(10000, &code));
    EXPECT_EQ(code, 1u);
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(first.MainWindow(), main);
}

TEST(Startup, QuitPathEndsWithStatusOne) {
    qt::QuellarProcess quellar;
    ASSERT_TRUE(quellar.Start());
    HWND main = quellar.MainWindow();
    ASSERT_NE(main, nullptr);
    // A quit posted to the process's thread ends the loop through the normal shut-down.
    PostThreadMessageA(GetWindowThreadProcessId(main, nullptr), WM_QUIT, 0, 0);
    DWORD code = 0;
    ASSERT_TRUE(quellar.WaitExit(10000, &code));
    EXPECT_EQ(code, 1u);
}

} // namespace
