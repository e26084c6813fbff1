// Test harness for the end-to-end tests.
#include "Driver.h"

#include <commctrl.h>
#include <shellapi.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <objbase.h>
#include <shlobj.h>
#include <gtest/gtest.h>

#include "res/resource.h"

namespace qt {

namespace {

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
    return IsMessageBox(window) && IsWindowVisible(window);
}

// Icon handles belong to the process that loaded them, so another process's box icon cannot
// be compared by handle: the icon is read off the screen instead and matched against the
// system's icons drawn here on the same background. The closest one wins.
UINT IconFromScreen(HWND iconControl) {
    RECT r = {};
    GetWindowRect(iconControl, &r);
    const int size = GetSystemMetrics(SM_CXICON);
    HDC screen = GetDC(nullptr);
    HDC shot = CreateCompatibleDC(screen);
    HBITMAP shotBits = CreateCompatibleBitmap(screen, size, size);
    SelectObject(shot, shotBits);
    BitBlt(shot, 0, 0, size, size, screen, r.left, r.top, SRCCOPY);
    // The background is the colour at the control's corner, which no system icon covers.
    const COLORREF background = GetPixel(shot, 0, 0);

    struct { LPCSTR id; UINT style; } icons[] = {
        {IDI_EXCLAMATION, MB_ICONWARNING}, {IDI_QUESTION, MB_ICONQUESTION},
        {IDI_ASTERISK, MB_ICONINFORMATION}, {IDI_HAND, MB_ICONERROR}};
    UINT best = 0;
    long bestDistance = -1;
    long secondDistance = -1;
    HDC drawn = CreateCompatibleDC(screen);
    HBITMAP drawnBits = CreateCompatibleBitmap(screen, size, size);
    SelectObject(drawn, drawnBits);
    for (const auto& candidate : icons) {
        RECT all = {0, 0, size, size};
        HBRUSH brush = CreateSolidBrush(background);
        FillRect(drawn, &all, brush);
        DeleteObject(brush);
        DrawIconEx(drawn, 0, 0, LoadIconA(nullptr, candidate.id), size, size, 0, nullptr, DI_NORMAL);
        long distance = 0;
        for (int y = 0; y < size; y += 2) {
            for (int x = 0; x < size; x += 2) {
                const COLORREF a = GetPixel(shot, x, y), b = GetPixel(drawn, x, y);
                distance += labs(GetRValue(a) - GetRValue(b)) + labs(GetGValue(a) - GetGValue(b)) +
                            labs(GetBValue(a) - GetBValue(b));
            }
        }
        if (bestDistance < 0 || distance < bestDistance) {
            secondDistance = bestDistance;
            bestDistance = distance;
            best = candidate.style;
        } else if (secondDistance < 0 || distance < secondDistance) {
            secondDistance = distance;
        }
    }
    DeleteObject(drawnBits);
    DeleteDC(drawn);
    DeleteObject(shotBits);
    DeleteDC(shot);
    ReleaseDC(nullptr, screen);
    // A shot that matches no icon clearly better than the others (nothing painted yet, or an
    // icon of another kind) names no icon of the system's.
    return bestDistance * 3 < secondDistance ? best : 0xFFFFFFFF;
}

UINT BoxStyle(HWND box) {
    UINT style = BoxButtons(box);
    if (HWND iconControl = BoxIconControl(box)) {
        // The box may not have painted yet, or may sit under its owner: bring it to the top
        // and read again until its icon reads clearly.
        UINT icon = 0xFFFFFFFF;
        for (int attempt = 0; attempt < 8 && icon == 0xFFFFFFFF; ++attempt) {
            SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            Sleep(100 + attempt * 50);
            icon = IconFromScreen(iconControl);
        }
        style |= icon;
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

std::string SteppedQuellar() { return ExeFolder() + "\\stepped\\Quellar.exe"; }

SteppedClock::SteppedClock() {
    const std::string name = "QuellarTestClock" + std::to_string(GetCurrentProcessId());
    block_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(ULONGLONG), name.c_str());
    view_ = block_ != nullptr ? MapViewOfFile(block_, FILE_MAP_WRITE, 0, 0, sizeof(ULONGLONG)) : nullptr;
    static ULONGLONG nowhere = 0;
    added_ = view_ != nullptr ? static_cast<volatile ULONGLONG*>(view_) : &nowhere;
    EXPECT_NE(view_, nullptr) << "no shared block for the test's clock";
    SetEnvironmentVariableA("QUELLAR_TEST_CLOCK", name.c_str());
}

SteppedClock::~SteppedClock() {
    SetEnvironmentVariableA("QUELLAR_TEST_CLOCK", nullptr);
    if (view_ != nullptr) {
        UnmapViewOfFile(view_);
    }
    if (block_ != nullptr) {
        CloseHandle(block_);
    }
}

std::string RemoteText(HWND window) {
    char text[4096] = {};
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
    return text;
}

void Settle(HWND main) {
    // A window found while its dialog is still being made may not have its list yet.
    HWND list = nullptr;
    for (DWORD start = GetTickCount(); IsWindow(main) && GetTickCount() - start < 10000; Sleep(10)) {
        if ((list = GetDlgItem(main, IDC_HISTORY)) != nullptr) {
            break;
        }
    }
    if (list == nullptr) {
        return; // no window, or it has gone with its program
    }
    DWORD_PTR before = 0;
    SendMessageTimeoutA(list, LVM_GETHOVERTIME, 0, 0, SMTO_NORMAL, 10000, &before);
    // Each settling's marker is new: an earlier one's restoring of the hover time may still be
    // waiting in the queue, and a marker that it could set would end this settling too early.
    static DWORD lastMarker = 1000;
    const DWORD marker = ++lastMarker;
    PostMessageA(list, LVM_SETHOVERTIME, 0, marker);
    for (DWORD start = GetTickCount(); IsWindow(list) && GetTickCount() - start < 10000;) {
        DWORD_PTR now = 0;
        if (SendMessageTimeoutA(list, LVM_GETHOVERTIME, 0, 0, SMTO_NORMAL, 10000, &now) != 0 && now == marker) {
            break;
        }
        Sleep(10);
    }
    PostMessageA(list, LVM_SETHOVERTIME, 0, static_cast<LPARAM>(before));
}

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        Sleep(20);
    }
    return true;
}

std::string UseFreshDocuments() {
    const std::string folder = MakeTempFolder("e2e-docs");
    CreateDirectoryA((folder + "\\[velloran]QuellarData").c_str(), nullptr);
    WriteFileBytes(folder + "\\[velloran]QuellarData\\Quellar.dta", "");
    SetDocumentsValue(folder);
    return folder;
}

void SetShellFolder(const char* name, const std::string& folder) {
    SetRegString(HKEY_CURRENT_USER, kShellFoldersKey, name, folder);
    SetRegString(HKEY_CURRENT_USER, kUserShellFoldersKey, name, folder);
}

HWND WaitForDialogWith(const QuellarProcess& process, int controlId) {
    for (int i = 0; i < 250; ++i, Sleep(20)) {
        for (HWND window : process.Windows()) {
            if (GetDlgItem(window, controlId) && IsWindowVisible(window)) {
                return window;
            }
        }
    }
    return nullptr;
}

void WaitGone(HWND window) {
    for (int i = 0; i < 250 && IsWindow(window) && IsWindowVisible(window); ++i) {
        Sleep(20);
    }
}

std::vector<std::string> StandInLines(const std::string& log, size_t count) {
    std::vector<std::string> lines;
    for (int i = 0; i < 250 && lines.size() < count; ++i, Sleep(20)) {
        std::string bytes;
        lines.clear();
        if (ReadFileBytes(log, &bytes)) {
            size_t start = 0;
            for (size_t nl; (nl = bytes.find('\n', start)) != std::string::npos; start = nl + 1) {
                lines.push_back(bytes.substr(start, nl - start));
            }
        }
    }
    return lines;
}

std::string LinkTarget(const std::string& linkPath) {
    std::string target;
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link)))) {
        return target;
    }
    IPersistFile* persist = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
        wchar_t path[MAX_PATH] = {};
        if (SUCCEEDED(persist->Load(Wide(linkPath).c_str(), 0)) && SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0))) {
            target = Narrow(path);
        }
        persist->Release();
    }
    link->Release();
    return target;
}

std::vector<HWND> WindowsOfClass(const QuellarProcess& process, const char* className) {
    std::vector<HWND> found;
    for (HWND window : process.Windows()) {
        if (ClassName(window) == className && IsWindowVisible(window)) {
            found.push_back(window);
        }
    }
    return found;
}

namespace {

void PostTrayEvents(HWND main, std::initializer_list<UINT> events) {
    constexpr UINT kTrayNotify = 0x8001;  // WM_TRAYNOTIFY
    constexpr WORD kIconId = 0x0101;      // the low 16 bits of TRAY_ICON_ID
    POINT cursor = {};
    GetCursorPos(&cursor);
    for (UINT event : events) {
        PostMessageA(main, kTrayNotify, MAKEWPARAM(cursor.x, cursor.y), MAKELPARAM(event, kIconId));
    }
}

} // namespace

void ClickTrayIcon(HWND main) { PostTrayEvents(main, {WM_LBUTTONDOWN, WM_LBUTTONUP, NIN_SELECT}); }

void RightClickTrayIcon(HWND main) { PostTrayEvents(main, {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU}); }

bool ChooseFromMenu(const QuellarProcess& process, const std::vector<WORD>& keys, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    std::vector<HWND> menus;
    while ((menus = WindowsOfClass(process, "#32768")).empty()) {
        if (GetTickCount() - start > timeoutMs) {
            ADD_FAILURE() << "no pop-up menu appeared";
            return false;
        }
        Sleep(20);
    }
    for (WORD key : keys) {
        PostMessageA(menus[0], WM_KEYDOWN, key, 1);
        PostMessageA(menus[0], WM_KEYUP, key, 0xC0000001);
    }
    return true;
}

namespace {

// Runs xdotool with these arguments and waits until it has done them: Wine starts a program of
// the host by its path, with the display of this one, but gives no handle to wait on, so
// xdotool ends by making a file that tells. Keys of one call thus never mix with the next's
// (a menu's Escape typed between Shift+F10's press and release would leave the F10 to open
// the menu bar).
void RunXdotool(const std::string& arguments) {
    // In the run's own prefix (a Unix path), since process numbers repeat between the prefixes
    // of tests that run side by side.
    static int calls = 0;
    const char* prefix = getenv("QUELLAR_TEST_PREFIX");
    char marker[MAX_PATH];
    std::snprintf(marker, sizeof marker, "%s/xdotool-done-%lu-%d", prefix ? prefix : "/tmp", GetCurrentProcessId(),
                  ++calls);
    std::string command = "/usr/bin/xdotool " + arguments + " exec touch " + marker;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        << "xdotool did not start: " << arguments;
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    const std::string done = std::string("Z:") + marker; // the host's root is drive Z:
    bool finished = false;
    for (int i = 0; i < 500 && !(finished = GetFileAttributesA(done.c_str()) != INVALID_FILE_ATTRIBUTES); ++i) {
        Sleep(20);
    }
    EXPECT_TRUE(finished) << "xdotool did not finish: " << arguments;
    DeleteFileA(done.c_str());
}

// The focus is in the window, and its thread has left every menu's own loop (a menu that has
// just closed may still be taking the last keys).
bool FocusIn(HWND window) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) &&
           (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) == 0 &&
           (info.hwndFocus == window || IsChild(window, info.hwndFocus));
}

} // namespace

void GiveDisplayFocus(HWND window) {
    // xdotool finds the window by its title, which Wine gives its X window: a pattern that
    // matches the whole title and nothing else.
    std::string title;
    for (char c : RemoteText(window)) {
        if (std::strchr(".[]()*+?^$|\\{}", c)) {
            title += '\\';
        }
        title += c;
    }
    RunXdotool("search --sync --name \"^" + title + "$\" windowfocus --sync");
}

void TypeKeys(HWND window, const std::string& keys) {
    if (window) {
        for (int i = 0; i < 250 && !FocusIn(window); ++i) {
            Sleep(20);
        }
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
        ASSERT_TRUE(FocusIn(window)) << "the focus never came to the window for " << keys << ": focus " << info.hwndFocus
                                     << ", flags " << info.flags << ", active " << info.hwndActive << ", front "
                                     << GetForegroundWindow() << (IsWindowVisible(window) ? "" : ", the window hidden");
        DWORD_PTR result = 0;
        SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
    }
    RunXdotool("key --delay 30 " + keys);
}

HWND FocusOf(HWND window) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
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
    const std::string exe = exeName.find('\\') == std::string::npos ? ExeFolder() + "\\" + exeName : exeName;
    std::string commandLine = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
    job_ = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);

    // Wide, so that an exe in a folder of any name and length starts.
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    std::wstring wideCommandLine = Wide(commandLine);
    if (!CreateProcessW(Wide(exe).c_str(), &wideCommandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        nullptr, &startup, &info)) {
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

bool QuellarProcess::WaitJobEmpty(DWORD timeoutMs) const {
    const DWORD start = GetTickCount();
    for (;;) {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info = {};
        if (!QueryInformationJobObject(job_, JobObjectBasicAccountingInformation, &info, sizeof info, nullptr)) {
            return false;
        }
        if (info.ActiveProcesses == 0) {
            return true;
        }
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        Sleep(20);
    }
}

bool QuellarProcess::WaitJobCounts(DWORD started, DWORD running, DWORD timeoutMs) const {
    const DWORD start = GetTickCount();
    for (;;) {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info = {};
        if (!QueryInformationJobObject(job_, JobObjectBasicAccountingInformation, &info, sizeof info, nullptr)) {
            return false;
        }
        if (info.TotalProcesses == started && info.ActiveProcesses == running) {
            return true;
        }
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        Sleep(20);
    }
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

size_t QuellarProcess::BoxesUp() const {
    size_t boxes = 0;
    for (HWND window : Windows()) {
        boxes += IsBox(window) ? 1 : 0;
    }
    return boxes;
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
    // A box is hidden first and destroyed a moment later: wait until it is destroyed, so that
    // neither the next wait nor a test that checks the box has gone sees it half closed. A
    // click on a box that is still showing a second later is repeated: a busy machine can
    // lose one, and a repeat can do no harm, since a closing box takes no second answer.
    HWND button = GetDlgItem(box, buttonId);
    const DWORD start = GetTickCount();
    DWORD clicked = start - 1000;
    while (IsWindow(box) && GetTickCount() - start < 20000) {
        if (IsWindowVisible(box) && GetTickCount() - clicked >= 1000) {
            PostMessageA(button, BM_CLICK, 0, 0);
            clicked = GetTickCount();
        }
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

bool QuellarProcess::BulkSmoke(const char* count) const {
    PostCommand(ID_BULK_SMOKE);
    HWND dialog = nullptr;
    for (int i = 0; i < 250 && !dialog; ++i, Sleep(20)) {
        for (HWND window : Windows()) {
            if (GetDlgItem(window, IDC_BULK_COUNT) && IsWindowVisible(window)) {
                dialog = window;
            }
        }
    }
    if (!dialog) {
        return false;
    }
    SendMessageA(GetDlgItem(dialog, IDC_BULK_COUNT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(count));
    PostMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    for (int i = 0; i < 250 && IsWindow(dialog); ++i) {
        Sleep(20);
    }
    return !IsWindow(dialog);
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
