// Measures Quellar.exe as a process with histories of several sizes. For each size in turn it
// writes a data file of that many records into a documents folder of its own, starts Quellar,
// waits until the load is done (the main window answers a sent message and its list holds
// every record), reads the process's private bytes, and quits through File > Exit: the time
// runs from the click on Yes of the "Exit?" box until the process handle is signalled.
//   quit-probe RUNS QUELLAR_EXE COUNT [COUNT ...]
// prints, per count, "count<TAB>quit ms<TAB>fastest ms<TAB>slowest ms<TAB>private bytes" with
// the medians of RUNS runs after one warm-up run each, the sizes taking turns.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "probe.h"
#include "res/resource.h"

namespace {

constexpr char kExitQuestion[] = "Exit?\n\nWARINING: The current timer(s) will be lost.\n\nContinue?";
constexpr DWORD kPatienceMs = 20000;

bool Fail(const std::string& what) {
    std::fprintf(stderr, "quit-probe: %s\n", what.c_str());
    return false;
}

// The documents folder that Quellar finds in the registry, with its data folder.
std::string UseOwnDocuments() {
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    const std::string documents = std::string(temp) + "quit-probe-documents";
    CreateDirectoryA(documents.c_str(), nullptr);
    CreateDirectoryA((documents + "\\[velloran]QuellarData").c_str(), nullptr);
    // Both keys: the system rewrites the first from the second.
    for (const char* key : {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                            "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders"}) {
        HKEY handle = nullptr;
        RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr);
        RegSetValueExA(handle, "Personal", 0, REG_SZ, reinterpret_cast<const BYTE*>(documents.c_str()),
                       static_cast<DWORD>(documents.size() + 1));
        RegCloseKey(handle);
    }
    return documents + "\\[velloran]QuellarData\\Quellar.dta";
}

// The records as Quellar writes them now, each with its time.
std::string FileBytes(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        bytes += std::to_string(60 + i % 240) + " 2026-12-23T15:04+01:00\r\n" + "SCB"[i % 3] + "\r\n";
    }
    return bytes;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const bool ok = file != INVALID_HANDLE_VALUE &&
                    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    return CloseHandle(file) && ok;
}

struct Search {
    DWORD pid;
    bool wantBox; // a message box of the process, else its main window
    HWND found;
};

BOOL CALLBACK FindWindowOf(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    char className[16] = "";
    GetClassNameA(window, className, sizeof className);
    if (pid != search->pid || std::strcmp(className, "#32770") != 0) {
        return TRUE;
    }
    const bool isMain = GetDlgItem(window, IDC_INTERVAL) != nullptr;
    if (search->wantBox ? !isMain && IsWindowVisible(window) : isMain) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND WaitForWindow(HANDLE process, DWORD pid, bool box) {
    const double start = NowMs();
    Search search = {pid, box, nullptr};
    while (NowMs() - start < kPatienceMs && WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
        EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            return search.found;
        }
        Sleep(1);
    }
    return nullptr;
}

std::string TextOf(HWND window) {
    char text[256] = "";
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                        nullptr);
    return text;
}

struct Figures {
    double quitMs;
    double privateBytes;
};

// One run: start, load, memory, Exit, Yes, gone.
bool RunOnce(const std::string& exe, int count, Figures* figures) {
    HANDLE job = CreateJobObjectA(nullptr, nullptr); // ends Quellar if this probe dies first
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::string commandLine = "\"" + exe + "\"";
    if (!CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                        &startup, &process)) {
        CloseHandle(job);
        return Fail("cannot start " + exe + " (error " + std::to_string(GetLastError()) + ")");
    }
    AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);

    bool ok = false;
    HWND main = WaitForWindow(process.hProcess, process.dwProcessId, false);
    // The load runs while the main window is being created; a sent message is answered only
    // once that is done, and its controls all exist.
    DWORD_PTR ignored = 0;
    HWND list = nullptr;
    if (main && SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, kPatienceMs, &ignored)) {
        list = GetDlgItem(main, IDC_HISTORY);
    }
    if (!list) {
        Fail("no main window that answers");
    } else if (SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) != count) {
        Fail("the list does not hold the " + std::to_string(count) + " records");
    } else {
        PROCESS_MEMORY_COUNTERS_EX memory = {};
        memory.cb = sizeof memory;
        GetProcessMemoryInfo(process.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
        // The private bytes are the process's commit charge, which the pagefile usage also is;
        // Wine leaves the first at 0 for another process and gives only the second.
        figures->privateBytes = static_cast<double>(memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage);

        PostMessageA(main, WM_COMMAND, MAKEWPARAM(ID_EXIT, 0), 0);
        HWND box = WaitForWindow(process.hProcess, process.dwProcessId, true);
        HWND yes = box ? GetDlgItem(box, IDYES) : nullptr;
        if (!yes || TextOf(GetDlgItem(box, 0xFFFF)) != kExitQuestion) {
            Fail("no \"Exit?\" box with a Yes button");
        } else {
            const double start = NowMs();
            PostMessageA(yes, BM_CLICK, 0, 0);
            const bool ended = WaitForSingleObject(process.hProcess, kPatienceMs) == WAIT_OBJECT_0;
            figures->quitMs = NowMs() - start;
            DWORD code = 0;
            if (!ended) {
                Fail("Quellar did not end after Yes");
            } else if (!GetExitCodeProcess(process.hProcess, &code) || code != 1) {
                Fail("Quellar ended with " + std::to_string(code) + ", not 1");
            } else {
                ok = true;
            }
        }
    }
    if (!ok) {
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, 5000);
    }
    CloseHandle(process.hProcess);
    CloseHandle(job);
    Sleep(200); // lets the system finish with the ended process before the next one starts
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUNS QUELLAR_EXE COUNT [COUNT ...]\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const std::string exe = argv[2];
    const std::string dataFile = UseOwnDocuments();
    struct Size {
        int count;
        std::string bytes;
        std::vector<double> quit, privateBytes;
    };
    std::vector<Size> sizes;
    for (int i = 3; i < argc; ++i) {
        const int count = std::atoi(argv[i]);
        sizes.push_back({count, FileBytes(count), {}, {}});
    }
    // Taking turns spreads any drift of the machine over all sizes alike.
    for (int run = -1; run < runs; ++run) {
        for (Size& size : sizes) {
            Figures figures = {};
            if (!WriteBytes(dataFile, size.bytes) || !RunOnce(exe, size.count, &figures)) {
                return 1;
            }
            if (run >= 0) {
                size.quit.push_back(figures.quitMs);
                size.privateBytes.push_back(figures.privateBytes);
            }
        }
    }
    for (const Size& size : sizes) {
        std::printf("%d\t%.1f\t%.1f\t%.1f\t%.0f\n", size.count, Median(size.quit),
                    *std::min_element(size.quit.begin(), size.quit.end()),
                    *std::max_element(size.quit.begin(), size.quit.end()), Median(size.privateBytes));
    }
    return 0;
}
