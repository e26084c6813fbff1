// Quellar on a Windows before 10, which lacks the functions of a DPI per monitor
// (GetSystemMetricsForDpi, GetDpiForWindow, and shcore's GetDpiForMonitor): this exe finds none
// of them, from before the first window is made, and the icon sizes come from the screen's one
// DPI. Also run at 144 DPI (wine.old_windows_144dpi).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "Harness.h"
#include "app/AppState.h"
#include "shell/Dpi.h"
#include "shell/Tray.h"

namespace {

qt::ImportPatch* g_lookups = nullptr;

FARPROC WINAPI WithoutPerMonitorDpi(HMODULE module, LPCSTR name) {
    const bool byName = reinterpret_cast<ULONG_PTR>(name) > 0xFFFF;
    for (const char* missing : {"GetSystemMetricsForDpi", "GetDpiForWindow", "GetDpiForMonitor"}) {
        if (byName && std::strcmp(name, missing) == 0) {
            SetLastError(ERROR_PROC_NOT_FOUND);
            return nullptr;
        }
    }
    using Lookup = FARPROC(WINAPI*)(HMODULE, LPCSTR);
    return reinterpret_cast<Lookup>(g_lookups->Original())(module, name);
}

// Hides the functions before any test makes a window: the program looks each up once.
class WithoutThem : public testing::Environment {
public:
    void SetUp() override {
        g_lookups = new qt::ImportPatch("kernel32.dll", "GetProcAddress", reinterpret_cast<void*>(&WithoutPerMonitorDpi));
    }
    void TearDown() override {
        delete g_lookups;
        g_lookups = nullptr;
    }
};
testing::Environment* const g_without = testing::AddGlobalTestEnvironment(new WithoutThem);

class OldWindowsTest : public qt::MainWindowFixture {};

// Run at 96 and at 144 DPI: the small icon's size at each DPI is the screen's metric scaled.
TEST_F(OldWindowsTest, SmallIconSizesComeFromTheScreensOneDpiScreensDpi) {
    const int screen = qt::ScreenDpi();
    EXPECT_EQ(WindowDpi(window), screen) << "a window's DPI is the screen's";
    const int metric = GetSystemMetrics(SM_CXSMICON);
    ASSERT_EQ(metric, screen * 16 / 96);
    for (int dpi : {96, 120, 144, 192}) {
        SCOPED_TRACE(dpi);
        EXPECT_EQ(SmallIconSize(dpi), dpi / 6);
    }
    // The notification icon's image is handed over at the screen's small-icon size.
    AddTrayIcon(true);
    EXPECT_EQ(qt::IconWidth(g_app.trayIcon.hIcon), metric);
    RemoveTrayIcon();
}

} // namespace
