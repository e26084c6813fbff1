// Measures start-up from outside: starts each program in turn and times, from just before
// CreateProcess, until its first dialog window exists and until its notification icon exists.
//   startup-probe RUNS EXE ICON_ID [EXE ICON_ID ...]
// prints, per program, "name<TAB>window ms<TAB>icon ms<TAB>fastest icon ms<TAB>slowest icon ms"
// with the medians of RUNS runs after one warm-up run each.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "probe.h"

namespace {

struct Search {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    char className[16] = "";
    GetClassNameA(window, className, sizeof className);
    if (pid == search->pid && std::strcmp(className, "#32770") == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The shell answers a change of an icon that it does not hold with failure, so a change
// that changes nothing tells, from any process, whether the icon has been added.
BOOL NotifyAbout(DWORD action, HWND window, UINT id) {
    NOTIFYICONDATAA icon = {};
    icon.cbSize = NOTIFYICONDATAA_V1_SIZE;
    icon.hWnd = window;
    icon.uID = id;
    return Shell_NotifyIconA(action, &icon);
}

struct Times {
    double window;
    double icon;
};

bool RunOnce(const std::string& exe, UINT iconId, Times* times) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::string commandLine = "\"" + exe + "\"";
    const double start = NowMs();
    if (!CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "cannot start %s (error %lu)\n", exe.c_str(), GetLastError());
        return false;
    }
    Search search = {process.dwProcessId, nullptr};
    bool ok = false;
    while (NowMs() - start < 10000) {
        if (!search.found) {
            EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
            if (search.found) {
                times->window = NowMs() - start;
            }
        }
        if (search.found && NotifyAbout(NIM_MODIFY, search.found, iconId)) {
            times->icon = NowMs() - start;
            ok = true;
            break;
        }
        Sleep(1);
    }
    if (!ok) {
        std::fprintf(stderr, "%s: no %s within 10 s\n", exe.c_str(), search.found ? "notification icon" : "dialog window");
    }
    if (search.found) {
        NotifyAbout(NIM_DELETE, search.found, iconId);
    }
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    Sleep(200);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s RUNS EXE ICON_ID [EXE ICON_ID ...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    struct Program {
        std::string exe;
        UINT iconId;
        std::vector<double> window, icon;
    };
    std::vector<Program> programs;
    for (int i = 2; i + 1 < argc; i += 2) {
        programs.push_back({argv[i], static_cast<UINT>(std::strtoul(argv[i + 1], nullptr, 0)), {}, {}});
    }
    // Taking turns spreads any drift of the machine over all programs alike.
    for (int run = -1; run < runs; ++run) {
        for (Program& program : programs) {
            Times times = {};
            if (!RunOnce(program.exe, program.iconId, &times)) {
                return 1;
            }
            if (run >= 0) {
                program.window.push_back(times.window);
                program.icon.push_back(times.icon);
            }
        }
    }
    for (const Program& program : programs) {
        std::string name = program.exe.substr(program.exe.find_last_of("\\/") + 1);
        std::printf("%s\t%.1f\t%.1f\t%.1f\t%.1f\n", name.c_str(), Median(program.window), Median(program.icon),
                    *std::min_element(program.icon.begin(), program.icon.end()),
                    *std::max_element(program.icon.begin(), program.icon.end()));
    }
    return 0;
}
