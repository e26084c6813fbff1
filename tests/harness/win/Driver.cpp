// Test harness for the end-to-end tests.
#include "Driver.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "res/resource.h"

namespace qt {

namespace {

std::string ClassName(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

struct EnumContext {
    DWORD pid;
    std::vector<HWND>* windows;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
    auto* context = reinterpret_cast<EnumContext*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == context->pid) {
        context->windows->push_back(window);
    }
    return TRUE;
}

bool IsBox(HWND window) {
    return ClassName(window) == "#32770" && GetDlgItem(window, 0xFFFF) && !GetDlgItem(window, IDC_INTERVAL) &&
           !GetDlgItem(window, IDC_BULK_COUNT) && !GetDlgItem(window, IDC_PROCESS) && !GetDlgItem(window, IDC_URL) &&
           IsWindowVisible(window);
}

UINT BoxStyle(HWND box) {
    auto has = [box](int id) { HWND b = GetDlgItem(box, id); return b && IsWindowVisible(b); };
    UINT style = MB_OK;
    if (has(IDYES) && has(IDNO)) {
        style = has(IDCANCEL) ? MB_YESNOCANCEL : MB_YESNO;
    } else if (has(IDCANCEL)) {
        style = MB_OKCANCEL;
    }
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassName(child) != "Static" || (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON ||
            !IsWindowVisible(child)) {
            continue;
        }
        HICON icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
        if (icon == LoadIconA(nullptr, IDI_EXCLAMATION)) {
            style |= MB_ICONWARNING;
        } else if (icon == LoadIconA(nullptr, IDI_QUESTION)) {
            style |= MB_ICONQUESTION;
        } else if (icon == LoadIconA(nullptr, IDI_ASTERISK)) {
            style |= MB_ICONINFORMATION;
        } else if (icon == LoadIconA(nullptr, IDI_HAND)) {
            style |= MB_ICONERROR;
        }
    }
    return style;
}

} // namespace

std::string ExeFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\'));
}

std::string RemoteText(HWND window) {
    char text[4096] = {};
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
    return text;
}

QuellarProcess::~QuellarProcess() {
    if (process_) {
        if (Running()) {
            TerminateProcess(process_, 99);
        }
        CloseHandle(process_);
    }
    if (job_) {
        CloseHandle(job_);
    }
}

bool QuellarProcess::Start(const std::string& exeName, const std::string& arguments) {
    std::string exe = ExeFolder() + "\\" + exeName;
    std::string commandLine = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
    job_ = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                        &startup, &info)) {
        ADD_FAILURE() << "could not start " << exe << " (error " << GetLastError() << ")";
        return false;
    }
    AssignProcessToJobObject(job_, info.hProcess);
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    pid_ = info.dwProcessId;
    return true;
}

bool QuellarProcess::Running() const {
    return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

bool QuellarProcess::WaitExit(DWORD timeoutMs, DWORD* exitCode) {
    if (WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) {
        return false;
    }
    GetExitCodeProcess(process_, exitCode);
    return true;
}

std::vector<HWND> QuellarProcess::Windows() const {
    std::vector<HWND> windows;
    EnumContext context = {pid_, &windows};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&context));
    return windows;
}

HWND QuellarProcess::MainWindow(DWORD timeoutMs) const {
    const DWORD start = GetTickCount();
    do {
        for (HWND window : Windows()) {
            if (ClassName(window) == "#32770" && GetDlgItem(window, IDC_INTERVAL)) {
                return window;
            }
        }
        Sleep(20);
    } while (GetTickCount() - start < timeoutMs && Running());
    return nullptr;
}

HWND QuellarProcess::WaitForBox(DWORD timeoutMs) const {
    const DWORD start = GetTickCount();
    do {
        for (HWND window : Windows()) {
            if (IsBox(window)) {
                return window;
            }
        }
        Sleep(20);
    } while (GetTickCount() - start < timeoutMs && Running());
    return nullptr;
}

BoxInfo QuellarProcess::ReadBox(HWND box) {
    BoxInfo info;
    info.text = RemoteText(GetDlgItem(box, 0xFFFF));
    info.caption = RemoteText(box);
    info.style = BoxStyle(box);
    info.owner = GetWindow(box, GW_OWNER);
    return info;
}

void QuellarProcess::Answer(HWND box, int buttonId) {
    PostMessageA(GetDlgItem(box, buttonId), BM_CLICK, 0, 0);
    // Wait until the box has gone, so the next wait does not find it again.
    const DWORD start = GetTickCount();
    while (IsWindow(box) && IsWindowVisible(box) && GetTickCount() - start < 5000) {
        Sleep(10);
    }
}

bool QuellarProcess::AnswerBox(const std::string& text, UINT style, int answer, DWORD timeoutMs) const {
    HWND box = WaitForBox(timeoutMs);
    if (!box) {
        ADD_FAILURE() << "no message box \"" << text << "\" appeared";
        return false;
    }
    BoxInfo info = ReadBox(box);
    EXPECT_EQ(info.text, text);
    EXPECT_EQ(info.caption, "Quellar v1.27");
    EXPECT_EQ(info.style, style) << "box \"" << info.text << "\"";
    Answer(box, answer);
    return info.text == text && info.style == style;
}

void QuellarProcess::PostCommand(int id) const {
    PostMessageA(MainWindow(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

std::vector<std::vector<std::string>> QuellarProcess::ListRows(HWND list, int columns) const {
    std::vector<std::vector<std::string>> rows;
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid_);
    if (!process) {
        return rows;
    }
    const SIZE_T textSize = 260;
    char* remote = static_cast<char*>(
        VirtualAllocEx(process, nullptr, sizeof(LVITEMA) + textSize, MEM_COMMIT, PAGE_READWRITE));
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < columns; ++column) {
            LVITEMA item = {};
            item.iSubItem = column;
            item.pszText = remote + sizeof(LVITEMA);
            item.cchTextMax = textSize;
            WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
            SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(remote));
            char text[260] = {};
            ReadProcessMemory(process, remote + sizeof(LVITEMA), text, textSize, nullptr);
            text[textSize - 1] = '\0';
            cells.emplace_back(text);
        }
        rows.push_back(cells);
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return rows;
}

} // namespace qt
