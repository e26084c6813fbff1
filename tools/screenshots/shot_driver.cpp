// Takes the README's screenshots: started inside a Wine virtual desktop, it starts Quellar.exe
// there, drives it through its windows as a person would meet them (the icon in the task bar,
// its tip, its pop-up menu, its balloon, the main window, the dialogs) and copies each scene off the screen into a
// .bmp file. scripts/screenshots.sh prepares the prefix and turns the files into PNGs.
// The Statistics window is shown over longer histories: the driver then ends Quellar, puts
// HISTORY in the place of the data file and starts Quellar again, and then once more over
// YEAR, a year of history, in the periods that its gap chart can show.
// QUELLAR_EXE is the build whose clock the driver moves on (tests/bin/stepped/Quellar.exe).
//   shot_driver.exe QUELLAR_EXE OUT_FOLDER HISTORY DATA_FILE YEAR
// Each step that fails is written to OUT_FOLDER\driver.log; the last line is "done" or "failed".
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "res/resource.h"

namespace {

std::string g_out;
FILE* g_log = nullptr;
DWORD g_pid = 0;

void Log(const std::string& line) {
    std::fprintf(g_log, "%s\n", line.c_str());
    std::fflush(g_log);
}

std::string ClassName(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

struct Search {
    std::vector<HWND> found;
    bool anyProcess = false;
};

BOOL CALLBACK CollectQuellarWindow(HWND window, LPARAM param) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    Search* search = reinterpret_cast<Search*>(param);
    if (search->anyProcess || pid == g_pid) {
        search->found.push_back(window);
    }
    return TRUE;
}

// Waits for a visible top-level window of Quellar's (or, with `anyProcess`, of any program,
// such as the shell's tips) that `matches`; null on time-out.
template <typename Match>
HWND WaitForWindow(Match matches, bool visible = true, DWORD timeoutMs = 10000, bool anyProcess = false) {
    const DWORD start = GetTickCount();
    do {
        Search search;
        search.anyProcess = anyProcess;
        EnumWindows(CollectQuellarWindow, reinterpret_cast<LPARAM>(&search));
        for (HWND window : search.found) {
            if ((!visible || IsWindowVisible(window)) && matches(window)) {
                return window;
            }
        }
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

HWND DialogWith(int controlId, bool visible = true) {
    return WaitForWindow(
        [controlId](HWND w) { return ClassName(w) == "#32770" && GetDlgItem(w, controlId) != nullptr; }, visible);
}

void WaitGone(HWND window, DWORD timeoutMs = 5000) {
    const DWORD start = GetTickCount();
    while (IsWindow(window) && IsWindowVisible(window) && GetTickCount() - start < timeoutMs) {
        Sleep(20);
    }
}

// Lets every window repaint before the screen is read.
void Settle() {
    Sleep(400);
    RedrawWindow(nullptr, nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(300);
}

RECT Grow(RECT r, int by) {
    return RECT{r.left - by, r.top - by, r.right + by, r.bottom + by};
}

RECT Union(RECT a, RECT b) {
    RECT r = {};
    UnionRect(&r, &a, &b);
    return r;
}

// Copies a rectangle of the screen, clipped to it and enlarged `scale` times (each pixel a
// square of pixels), into NAME.bmp with 24 bits a pixel.
bool Capture(RECT r, const char* name, int scale = 1) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    r.left = r.left < 0 ? 0 : r.left;
    r.top = r.top < 0 ? 0 : r.top;
    r.right = r.right > width ? width : r.right;
    r.bottom = r.bottom > height ? height : r.bottom;
    const int sourceWidth = r.right - r.left;
    const int sourceHeight = r.bottom - r.top;
    const int w = sourceWidth * scale;
    const int h = sourceHeight * scale;
    if (w <= 0 || h <= 0) {
        Log(std::string("empty rectangle for ") + name);
        return false;
    }

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h; // bottom-up, as a .bmp file stores it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SetStretchBltMode(memory, COLORONCOLOR);
    StretchBlt(memory, 0, 0, w, h, screen, r.left, r.top, sourceWidth, sourceHeight, SRCCOPY);
    GdiFlush();

    const DWORD stride = (static_cast<DWORD>(w) * 3 + 3) & ~3u;
    const DWORD imageSize = stride * static_cast<DWORD>(h);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42; // "BM"
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + imageSize;
    info.bmiHeader.biSizeImage = imageSize;

    const std::string path = g_out + "\\" + name + ".bmp";
    bool ok = false;
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        ok = std::fwrite(&file, sizeof file, 1, out) == 1 &&
             std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
             std::fwrite(bits, imageSize, 1, out) == 1;
        ok = std::fclose(out) == 0 && ok;
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    Log((ok ? "captured " : "could not write ") + path);
    return ok;
}

// A click or a right click on the icon, as Wine's shell tells of it once Quellar has asked for
// the newest way (version 4): the buttons' messages, then the select or context-menu event,
// with the point in wParam and the event and the identifier's low 16 bits in lParam.
void PostTrayEvents(HWND main, std::initializer_list<UINT> events) {
    POINT cursor = {};
    GetCursorPos(&cursor);
    for (UINT event : events) {
        PostMessageA(main, WM_TRAYNOTIFY, MAKEWPARAM(cursor.x, cursor.y), MAKELPARAM(event, LOWORD(TRAY_ICON_ID)));
    }
}
void ClickTrayIcon(HWND main) { PostTrayEvents(main, {WM_LBUTTONDOWN, WM_LBUTTONUP, NIN_SELECT}); }

HWND OpenTrayMenu(HWND main) {
    PostTrayEvents(main, {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU});
    return WaitForWindow([](HWND w) { return ClassName(w) == "#32768"; });
}

// The shell's tip window over the icon, or its balloon (a tip of the balloon style).
HWND WaitForShellTip(bool balloon) {
    return WaitForWindow(
        [balloon](HWND w) {
            const bool isBalloon = (GetWindowLongA(w, GWL_STYLE) & 0x40 /* TTS_BALLOON */) != 0;
            return ClassName(w) == "tooltips_class32" && isBalloon == balloon;
        },
        true, 10000, true);
}

// Waits for the shell's tip or balloon and copies it with the end of the task bar below it,
// where the icon sits; null when none showed.
HWND CaptureShellTip(bool balloon, RECT bar, const char* name, int scale) {
    HWND tip = WaitForShellTip(balloon);
    if (!tip) {
        Log(std::string("the shell showed no ") + (balloon ? "balloon" : "tip") + " for " + name);
        return nullptr;
    }
    Settle();
    RECT r = {};
    GetWindowRect(tip, &r);
    Capture(Union(Grow(r, 8), RECT{r.left - 8, bar.top, bar.right, bar.bottom}), name, scale);
    return tip;
}

// Moves the mouse as a person would, so that the window under it sees the move.
void MoveMouse(POINT to) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>(to.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1));
    input.mi.dy = static_cast<LONG>(to.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

bool Enabled(HWND main, int id) { return IsWindowEnabled(GetDlgItem(main, id)) != FALSE; }

// The clock of the Quellar that the driver starts (a build whose minute counter follows the
// system's uptime plus the milliseconds kept in a shared block named in QUELLAR_TEST_CLOCK), so
// that a wait of hours passes in moments: each tick below moves it on by a minute first.
volatile ULONGLONG* g_addedMs = nullptr;

bool StartClock() {
    const std::string name = "QuellarShotClock" + std::to_string(GetCurrentProcessId());
    HANDLE block = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(ULONGLONG), name.c_str());
    void* view = block ? MapViewOfFile(block, FILE_MAP_WRITE, 0, 0, sizeof(ULONGLONG)) : nullptr;
    if (!view) {
        return false;
    }
    g_addedMs = static_cast<volatile ULONGLONG*>(view);
    return SetEnvironmentVariableA("QUELLAR_TEST_CLOCK", name.c_str()) != FALSE;
}

// Minute ticks, as the timer would deliver them, until Smoke! is enabled.
bool TickUntilDue(HWND main) {
    for (int tick = 0; tick < 100000; ++tick) {
        if (Enabled(main, IDC_SMOKE)) {
            return true;
        }
        *g_addedMs += 60000;
        DWORD_PTR result = 0;
        SendMessageTimeoutA(main, WM_TIMER, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
    }
    return false;
}

void PostKey(HWND window, WORD key) {
    PostMessageA(window, WM_KEYDOWN, key, 1);
    PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}

void Press(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Starts Quellar and waits for its (hidden) main window; null when it did not come.
HWND StartQuellar(const std::string& quellar, PROCESS_INFORMATION* process) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::string commandLine = "\"" + quellar + "\"";
    if (!CreateProcessA(quellar.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        process)) {
        Log("could not start " + quellar);
        return nullptr;
    }
    CloseHandle(process->hThread);
    g_pid = process->dwProcessId;
    HWND main = DialogWith(IDC_INTERVAL, false);
    if (!main) {
        Log("no main window");
    }
    return main;
}

void EndQuellar(PROCESS_INFORMATION* process) {
    TerminateProcess(process->hProcess, 0);
    WaitForSingleObject(process->hProcess, 10000);
    CloseHandle(process->hProcess);
}

// 9. The Statistics window over a history of a few weeks, opened from the main window's menu;
// over a year, its gap chart by day for the whole history, and for the last 90 and 30 days,
// chosen in its period list from the keyboard.
bool ShootStatistics(const std::string& quellar, const std::string& history, const std::string& dataFile,
                     bool year) {
    if (!CopyFileA(history.c_str(), dataFile.c_str(), FALSE)) {
        Log("could not put " + history + " in the place of " + dataFile);
        return false;
    }
    PROCESS_INFORMATION process = {};
    HWND main = StartQuellar(quellar, &process);
    if (!main) {
        return false;
    }
    ClickTrayIcon(main);
    bool ok = DialogWith(IDC_INTERVAL) != nullptr;
    if (ok) {
        PostMessageA(main, WM_COMMAND, ID_STATISTICS, 0);
        HWND statistics = DialogWith(IDC_GAP_CHART);
        ok = statistics != nullptr;
        if (ok) {
            Settle();
            RECT r = {};
            GetWindowRect(statistics, &r);
            Capture(r, year ? "statistics-year" : "statistics");
            HWND list = GetDlgItem(statistics, IDC_GAP_PERIOD);
            const struct {
                WORD key;
                const char* name;
            } periods[] = {{VK_HOME, "statistics-year-30-days"}, {VK_DOWN, "statistics-year-90-days"}};
            for (const auto& period : periods) {
                if (!year) {
                    break;
                }
                PostMessageA(list, WM_KEYDOWN, period.key, 1);
                Settle();
                Capture(r, period.name);
            }
        } else {
            Log("the Statistics window did not open");
        }
    } else {
        Log("the main window did not open for the Statistics window");
    }
    EndQuellar(&process);
    return ok;
}

bool Run(const std::string& quellar) {
    PROCESS_INFORMATION process = {};
    HWND main = StartQuellar(quellar, &process);
    if (!main) {
        return false;
    }
    // The task bar of the virtual desktop shows once the first notification icon is added.
    HWND taskbar = nullptr;
    const DWORD start = GetTickCount();
    while (!(taskbar = FindWindowA("Shell_TrayWnd", nullptr)) || !IsWindowVisible(taskbar)) {
        if (GetTickCount() - start > 10000) {
            Log("no task bar in this desktop");
            return false;
        }
        Sleep(50);
    }
    RECT bar = {};
    GetWindowRect(taskbar, &bar);
    const int iconSize = GetSystemMetrics(SM_CXSMICON);
    // Quellar's is the only icon, so it sits at the right end of the task bar.
    const POINT icon = {bar.right - iconSize / 2 - 3, (bar.top + bar.bottom) / 2};

    // 1. The icon in the task bar, enlarged twice: at its real size it is a speck.
    SetCursorPos(bar.left + 300, bar.top - 250);
    Settle();
    Capture(RECT{bar.right - 120, bar.top - 24, bar.right, bar.bottom}, "tray-icon", 2);

    // 1b. Its tip, with the mouse resting on the icon: the counter against the interval,
    // enlarged twice like the icon.
    MoveMouse(POINT{icon.x - 2, icon.y - 2});
    MoveMouse(icon);
    HWND tip = CaptureShellTip(false, bar, "tray-tip", 2);
    if (!tip) {
        return false;
    }
    MoveMouse(POINT{bar.left + 300, bar.top - 250});
    WaitGone(tip);

    // 2. Its pop-up menu, opened by a right click. The menu opens at the cursor, pushed back
    // inside the screen, so the menu is opened once to learn its size and then again with the
    // cursor just above and left of the icon, as a shell that keeps menus off its task bar
    // would show it.
    HWND menu = OpenTrayMenu(main);
    if (!menu) {
        Log("the notification icon's menu did not open");
        return false;
    }
    RECT menuRect = {};
    GetWindowRect(menu, &menuRect);
    PostKey(menu, VK_ESCAPE);
    WaitGone(menu);
    SetCursorPos(icon.x - iconSize / 2 - (menuRect.right - menuRect.left), bar.top - (menuRect.bottom - menuRect.top));
    menu = OpenTrayMenu(main);
    if (!menu) {
        Log("the notification icon's menu did not open again");
        return false;
    }
    Settle();
    GetWindowRect(menu, &menuRect);
    Capture(Union(Grow(menuRect, 16), RECT{menuRect.left, bar.top, bar.right, bar.bottom}), "tray-menu");
    PostKey(menu, VK_ESCAPE);
    WaitGone(menu);
    SetCursorPos(bar.left + 300, bar.top - 250);

    // 3. The balloon at the end of the wait, from the icon that now shows that Smoke! is
    // allowed. Balloons are then turned off from the menu, so that the next wait ends quietly.
    if (!TickUntilDue(main)) {
        Log("Smoke! never became enabled");
        return false;
    }
    HWND balloon = CaptureShellTip(true, bar, "tray-balloon", 1);
    if (!balloon) {
        return false;
    }
    PostMessageA(main, WM_COMMAND, ID_BALLOONS, 0);
    WaitGone(balloon, 40000);

    // 4. The main window in the due state: one cigarette smoked in this run, and the next
    // interval passed as well, so that Smoke! is enabled again.
    Press(main, IDC_SMOKE);
    Sleep(300);
    if (!TickUntilDue(main)) {
        Log("Smoke! did not become enabled again");
        return false;
    }
    ClickTrayIcon(main);
    if (!DialogWith(IDC_INTERVAL)) {
        Log("the main window did not open");
        return false;
    }
    Settle();
    RECT mainRect = {};
    GetWindowRect(main, &mainRect);
    Capture(mainRect, "main-window");

    // 5. The main window's "Quellar" menu, opened from the keyboard (the menu bar's first
    // menu, then one to the right, then down).
    PostMessageA(main, WM_SYSCOMMAND, SC_KEYMENU, 0);
    Sleep(200);
    PostKey(main, VK_RIGHT);
    PostKey(main, VK_DOWN);
    HWND barMenu = WaitForWindow([](HWND w) { return ClassName(w) == "#32768"; });
    if (!barMenu) {
        Log("the main window's menu did not open");
        return false;
    }
    Settle();
    RECT barMenuRect = {};
    GetWindowRect(barMenu, &barMenuRect);
    Capture(Union(mainRect, barMenuRect), "main-menu");
    PostKey(barMenu, VK_ESCAPE);
    PostKey(main, VK_ESCAPE);
    WaitGone(barMenu);
    Sleep(200);

    // 6. Bulk Smoke, over the main window.
    PostMessageA(main, WM_COMMAND, ID_BULK_SMOKE, 0);
    HWND bulk = DialogWith(IDC_BULK_COUNT);
    if (!bulk) {
        Log("Bulk Smoke did not open");
        return false;
    }
    SendMessageA(GetDlgItem(bulk, IDC_BULK_COUNT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("3"));
    Settle();
    RECT bulkRect = {};
    GetWindowRect(bulk, &bulkRect);
    Capture(bulkRect, "bulk-smoke");
    Press(bulk, IDCANCEL);
    WaitGone(bulk);

    // 7. The Links dialog.
    PostMessageA(main, WM_COMMAND, ID_LINKS, 0);
    HWND links = DialogWith(IDC_PROCESS);
    if (!links) {
        Log("the Links dialog did not open");
        return false;
    }
    // Two boxes ticked, as a person would before pressing Process.
    for (int box : {IDC_USER_DESKTOP, IDC_USER_PROGRAMS}) {
        SendMessageA(GetDlgItem(links, box), BM_SETCHECK, BST_CHECKED, 0);
    }
    Settle();
    RECT linksRect = {};
    GetWindowRect(links, &linksRect);
    Capture(linksRect, "links");
    Press(links, IDOK);
    WaitGone(links);

    // 8. The About box.
    PostMessageA(main, WM_COMMAND, ID_ABOUT, 0);
    HWND about = DialogWith(IDC_VISIT);
    if (!about) {
        Log("the About box did not open");
        return false;
    }
    Settle();
    RECT aboutRect = {};
    GetWindowRect(about, &aboutRect);
    Capture(aboutRect, "about");
    Press(about, IDOK);
    WaitGone(about);

    EndQuellar(&process);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: shot_driver QUELLAR_EXE OUT_FOLDER HISTORY DATA_FILE YEAR\n");
        return 2;
    }
    g_out = argv[2];
    g_log = std::fopen((g_out + "\\driver.log").c_str(), "wb");
    if (!g_log) {
        return 3;
    }
    if (!StartClock()) {
        Log("no shared block for Quellar's clock");
        Log("failed");
        return 1;
    }
    const bool ok = Run(argv[1]) && ShootStatistics(argv[1], argv[3], argv[4], false) &&
                    ShootStatistics(argv[1], argv[5], argv[4], true);
    Log(ok ? "done" : "failed");
    std::fclose(g_log);
    return ok ? 0 : 1;
}
