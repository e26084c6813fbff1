// main() of every in-process Wine test exe: GoogleTest with a watchdog, so that a message box
// that nobody answers fails the run with the test's name instead of hanging it.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

HANDLE g_armed = nullptr;
std::string g_testName;
// A minute per test, or QUELLAR_TEST_WATCHDOG_SECONDS for an exe whose tests wait out a
// program's own time-outs.
DWORD g_testTimeoutMs = 60000;

DWORD WINAPI Watchdog(void*) {
    for (;;) {
        WaitForSingleObject(g_armed, INFINITE); // a test started
        if (WaitForSingleObject(g_armed, g_testTimeoutMs) == WAIT_TIMEOUT) {
            std::fprintf(stderr, "\nWATCHDOG: %s did not finish within %lu s (an unanswered box?)\n",
                         g_testName.c_str(), g_testTimeoutMs / 1000);
            std::fflush(stderr);
            TerminateProcess(GetCurrentProcess(), 3);
        }
    }
}

class WatchdogListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& info) override {
        g_testName = std::string(info.test_suite_name()) + "." + info.name();
        SetEvent(g_armed);
    }
    void OnTestEnd(const testing::TestInfo&) override { SetEvent(g_armed); }
};

} // namespace

int main(int argc, char** argv) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    testing::InitGoogleTest(&argc, argv);
    char seconds[16] = {};
    if (GetEnvironmentVariableA("QUELLAR_TEST_WATCHDOG_SECONDS", seconds, sizeof seconds) && std::atoi(seconds) > 0) {
        g_testTimeoutMs = static_cast<DWORD>(std::atoi(seconds)) * 1000;
    }
    g_armed = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr);
    testing::UnitTest::GetInstance()->listeners().Append(new WatchdogListener);
    return RUN_ALL_TESTS();
}
