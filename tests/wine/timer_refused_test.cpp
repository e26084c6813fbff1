// A minute timer that the system refuses: the warning, then the quit, at start-up and after a
// press. This exe links a refusing stand-in in place of the real timer.
#include <gtest/gtest.h>

#include "Harness.h"
#include "app/AppState.h"
#include "res/resource.h"
#include "timer/MainWindow.h"
#include "timer/MinuteTimer.h"

bool StartMinuteTimer(HWND, UINT) { return false; }
void StopMinuteTimer(HWND) {}

namespace {

const qt::ExpectedBox kRefused = {"FAILED: SetTimer(...)!\n\nExiting.", MB_ICONWARNING | MB_OK, IDOK};

bool QuitPosted() {
    MSG msg;
    return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

TEST(TimerRefused, WarnsAndQuitsAtStartUpAndAfterAPress) {
    qt::ResetAppState();
    HWND window = nullptr;
    {
        qt::BoxScript boxes({kRefused});
        window = qt::CreateMainWindow();
        ASSERT_NE(window, nullptr);
        boxes.Finish();
        EXPECT_EQ(boxes.OwnerOf(0), window);
    }
    // Initialisation went on after the warning.
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(qt::ControlText(window, IDC_STATUS), "Minutes since last smoke... 0");
    EXPECT_FALSE(IsWindowVisible(window));

    qt::Tick(window, 5);
    ResetControls(window);
    {
        qt::BoxScript boxes({kRefused});
        qt::Press(window, IDC_SMOKE);
    }
    EXPECT_TRUE(QuitPosted());
    // The values just written stay.
    EXPECT_EQ(qt::ControlText(window, IDC_INTERVAL), "9999999");
    EXPECT_FALSE(qt::IsEnabled(window, IDC_SMOKE));
    EXPECT_TRUE(qt::IsEnabled(window, IDC_CHEAT));
    EXPECT_EQ(g_app.minutesElapsed, 0u);
    DestroyWindow(window);
}

} // namespace
