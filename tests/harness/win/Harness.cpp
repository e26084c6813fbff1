// Test harness for the in-process Wine tests.
#include "Harness.h"

#include "FixedClock.h"

#include <cstdlib>

#include <commctrl.h>
#include <shellapi.h>
#include <gtest/gtest.h>

#include <cstring>

#include "app/AppState.h"
#include "history/DocumentsFolder.h"
#include "res/resource.h"
#include "timer/MainWindow.h"

namespace qt {

namespace {

// Hook is a static callback with no object of its own, so it finds the living script here. Null
// while no BoxScript is alive.
BoxScript* g_current = nullptr;

// The message box's icon, matched against the system's shared icons.
UINT IconStyle(HWND box) {
    HWND iconControl = BoxIconControl(box);
    if (!iconControl) {
        return 0;
    }
    HICON icon = reinterpret_cast<HICON>(SendMessageA(iconControl, STM_GETICON, 0, 0));
    if (!icon) {
        return 0;
    }
    struct { LPCSTR id; UINT style; } icons[] = {
        {IDI_EXCLAMATION, MB_ICONWARNING},
        {IDI_QUESTION, MB_ICONQUESTION},
        {IDI_ASTERISK, MB_ICONINFORMATION},
        {IDI_HAND, MB_ICONERROR},
    };
    // Loading a system icon without an instance gives the same shared handle each time, so
    // comparing handles is enough to tell the icons apart.
    for (const auto& candidate : icons) {
        if (LoadIconA(nullptr, candidate.id) == icon) {
            return candidate.style;
        }
    }
    // Every bit is set, so the combined style can match no expected one and the comparison in
    // Handle fails visibly.
    return 0xFFFFFFFF; // an icon, but not one of the system's
}

// Tries the buttons from the least to the most consenting: a Yes/No/Cancel box gets IDNO, an
// OK/Cancel box IDCANCEL, a plain OK box IDOK.
int SafestButton(HWND box) {
    for (int id : {IDNO, IDCANCEL, IDOK}) {
        if (Shown(GetDlgItem(box, id))) {
            return id;
        }
    }
    return IDOK;
}

} // namespace

// Buttons and icon occupy separate bits of the style, so a Yes/No box (4) with a warning icon
// (0x30) is seen as 0x34, directly comparable with MB_YESNO | MB_ICONWARNING.
SeenBox DescribeBox(HWND box) {
    SeenBox seen;
    seen.text = Text(GetDlgItem(box, 0xFFFF));
    seen.caption = Text(box);
    seen.style = BoxButtons(box) | IconStyle(box);
    seen.owner = GetWindow(box, GW_OWNER);
    return seen;
}

// Posted, not sent: Handle runs inside the activation hook, before the box has begun to take
// input. The click waits in the queue until the box's own message loop fetches it.
void PostClick(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Scripts nest: the new one takes over from the one in force and remembers it. They must therefore
// end in the reverse order of their making, as local variables do.
BoxScript::BoxScript(std::vector<ExpectedBox> expected) : expected_(std::move(expected)) {
    previous_ = g_current;
    g_current = this;
    hook_ = SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId());
}

// The hook goes first, so no activation can reach this script while it is being taken down. Boxes
// still owed fail the test here, unless Finish has already reported and dropped them.
BoxScript::~BoxScript() {
    if (hook_) {
        UnhookWindowsHookEx(hook_);
    }
    g_current = previous_;
    EXPECT_EQ(next_, expected_.size()) << "not every expected message box appeared";
}

void BoxScript::Expect(ExpectedBox box) { expected_.push_back(std::move(box)); }

void BoxScript::OnDialog(std::function<void(HWND)> handler) { dialogHandler_ = std::move(handler); }

// Cutting the list back to the boxes seen keeps the destructor from reporting the same missing
// boxes again, and makes the next Expect apply to the next box that appears.
void BoxScript::Finish() {
    EXPECT_EQ(next_, expected_.size()) << "not every expected message box appeared";
    if (next_ < expected_.size()) {
        ADD_FAILURE() << "first missing box: \"" << expected_[next_].text << "\"";
    }
    expected_.resize(next_);
}

// Runs when a window of this thread is about to be activated, which for a modal box is when it
// first shows. With nested scripts each has its own hook, and passing the call on brings the same
// window to the innermost script again; handled_ absorbs the repeat.
LRESULT CALLBACK BoxScript::Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && g_current) {
        g_current->Handle(reinterpret_cast<HWND>(wParam));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void BoxScript::Handle(HWND window) {
    // The main window may be activated while it is still being created, before
    // g_app.mainWindow is set: it is known by its interval box. The Statistics window is
    // modeless as well, and is left alone like the main window; it is known by its chart, since
    // the common file dialogs have a control of the chart's number too.
    if (ClassName(window) != "#32770" || window == g_app.mainWindow || GetDlgItem(window, IDC_INTERVAL) ||
        ClassName(GetDlgItem(window, IDC_GAP_CHART)) == "QuellarChart") {
        return;
    }
    // A window is activated again whenever focus returns to it, for example after a box that it
    // opened has closed. Without this check it would use up a second expectation.
    for (HWND done : handled_) {
        if (done == window) {
            return;
        }
    }
    // Recorded before anything is done with the window, since the dialog handler or `before` may
    // cause further activations that re-enter this method.
    handled_.push_back(window);

    if (!IsMessageBox(window)) {
        if (dialogHandler_) {
            dialogHandler_(window);
        } else {
            // Cancelling as well as failing lets the dialog's modal loop end, so the test goes on
            // instead of hanging.
            ADD_FAILURE() << "unexpected dialog \"" << Text(window) << "\"";
            PostClick(window, IDCANCEL);
        }
        return;
    }

    SeenBox seen = DescribeBox(window);
    seen_.push_back(seen);
    if (next_ >= expected_.size()) {
        ADD_FAILURE() << "unexpected message box \"" << seen.text << "\" (caption \"" << seen.caption << "\")";
        PostClick(window, SafestButton(window));
        return;
    }
    // next_ moves on before `before` runs, so a box that opens from within it is matched against
    // the following expectation. The checks below do not stop the test: a box that differs is
    // still answered.
    const ExpectedBox& want = expected_[next_++];
    EXPECT_EQ(seen.text, want.text);
    EXPECT_EQ(seen.caption, want.caption) << "box \"" << seen.text << "\"";
    EXPECT_EQ(seen.style, want.style) << "box \"" << seen.text << "\"";
    if (want.before) {
        want.before();
    }
    PostClick(window, want.answer);
}

// The predicate is tested before the time, so a condition that already holds succeeds without
// running any message, even with a timeout of 0. The unsigned difference survives the tick
// counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    }
    return true;
}

// The predicate never holds, so the queue is served for the whole time.
void Pump(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}

// The last argument is the key message's lParam: a repeat count of 1, and for the release also the
// two top bits, which say that the key was down and is now going up.
void PostMenuKeys(HWND window, const std::vector<WORD>& keys) {
    for (WORD key : keys) {
        PostMessageA(window, WM_KEYDOWN, key, 1);
        PostMessageA(window, WM_KEYUP, key, 0xC0000001);
    }
}

// Takes out key messages and leaves the rest of the queue alone. Only presses count: two keys left
// by PostMenuKeys are four messages, and the result is 2.
int DrainKeys() {
    int left = 0;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        if (msg.message == WM_KEYDOWN) {
            ++left;
        }
    }
    return left;
}

// Text beyond 4095 characters is cut off. A null window, as from a control that does not exist,
// gives an empty string.
std::string Text(HWND window) {
    char text[4096] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ControlText(HWND dialog, int id) { return Text(GetDlgItem(dialog, id)); }

void SetControlText(HWND dialog, int id, const std::string& text) {
    SetWindowTextA(GetDlgItem(dialog, id), text.c_str());
}

bool IsEnabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

void ExpectInsideWorkArea(HWND window) {
    RECT frame = {};
    GetWindowRect(window, &frame);
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_TRUE(frame.left >= work.left && frame.top >= work.top && frame.right <= work.right &&
                frame.bottom <= work.bottom)
        << "the window at " << frame.left << "," << frame.top << "," << frame.right << "," << frame.bottom;
    RECT client = {};
    GetClientRect(window, &client);
    int control = 0;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT), ++control) {
        RECT r = {};
        GetWindowRect(child, &r);
        // The two corners go from screen to client coordinates in one call. A RECT's right and
        // bottom lie just outside it, so equality with the client's edges still counts as inside.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
            << "control " << control << " (" << GetDlgCtrlID(child) << ") inside the window";
    }
}

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // The check is made only when the run names a DPI; the measured value is returned either way.
    if (const char* asked = getenv("QUELLAR_TEST_DPI")) {
        EXPECT_EQ(dpi, atoi(asked)) << "the run's DPI did not take";
    }
    return dpi;
}

int IconWidth(HICON icon) {
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info)) {
        return 0;
    }
    BITMAP bitmap = {};
    // A black-and-white icon has no colour bitmap, so its mask is measured instead; the mask may
    // be twice as high but has the same width. GetIconInfo made both bitmaps for the caller, who
    // must delete them.
    GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

// Cells are read by text pointer, which works because the list belongs to this process. A cell's
// text is cut at 259 characters.
std::vector<std::vector<std::string>> ListRows(HWND list, int columns) {
    std::vector<std::vector<std::string>> rows;
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < columns; ++column) {
            char text[260] = {};
            LVITEMA item = {};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
            cells.emplace_back(text);
        }
        rows.push_back(cells);
    }
    return rows;
}

// Searching from -1 begins at the first row, so with several rows selected the topmost is
// returned, and -1 when there is none.
int SelectedRow(HWND list) {
    return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

int FocusedRow(HWND list) {
    return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

void GetSelection(HWND dialog, int id, DWORD* start, DWORD* end) {
    SendMessageA(GetDlgItem(dialog, id), EM_GETSEL, reinterpret_cast<WPARAM>(start), reinterpret_cast<LPARAM>(end));
}

// Clears the window handle and the documents folder too, so it must come before CreateMainWindow
// and UseFreshDocumentsFolder.
void ResetAppState() {
    g_app = AppState{};
    g_app.instance = GetModuleHandleA(nullptr);
    g_app.appIcon = LoadIconA(g_app.instance, MAKEINTRESOURCEA(IDI_APP));
}

// The folder has to be in place first, because the dialog procedure already runs inside the
// creation call. The result is null when the creation fails.
HWND CreateMainWindow(bool freshDocuments) {
    if (freshDocuments) {
        UseFreshDocumentsFolder();
    }
    g_app.mainWindow = CreateDialogParamA(g_app.instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, MainDialogProc, 0);
    return g_app.mainWindow;
}

void MainWindowFixture::SetUp() {
    ResetAppState();
    window = CreateMainWindow();
    ASSERT_NE(window, nullptr);
}

void MainWindowFixture::TearDown() {
    DestroyWindow(window);
    // A quit left in the queue would end the first message loop of the next test in this process.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

std::string MainWindowFixture::States() const {
    auto word = [this](int id) { return IsEnabled(window, id) ? "on" : "off"; };
    return std::string(word(IDC_SMOKE)) + " / " + word(IDC_CHEAT) + " / " + word(IDC_INTERVAL);
}

// The clock moves before each message, so a count of 3 gives three messages a minute apart, not
// one message after 180000 ms.
void Tick(HWND window, int count) {
    for (int i = 0; i < count; ++i) {
        g_uptimeMs += 60000;
        TimerMessage(window);
    }
}

void TimerMessage(HWND window) { SendMessageA(window, WM_TIMER, 0, 0); }

// The scroll bar's width is added even when the bar is not showing, so columns that pass will
// still fit once enough rows bring it up.
void ExpectColumnsFit(HWND list, int columns) {
    int widths = 0;
    for (int column = 0; column < columns; ++column) {
        widths += ListView_GetColumnWidth(list, column);
    }
    RECT client = {};
    GetClientRect(list, &client);
    EXPECT_LE(widths + GetSystemMetrics(SM_CXVSCROLL), client.right) << "no sideways scrolling";
}

// The count and its clock are set together; otherwise the next timer message would reckon from the
// earlier starting point.
void SetCounter(uint32_t minutes) {
    g_app.minutesElapsed = minutes;
    StartCountingFrom(&g_app.counterClock, g_uptimeMs, minutes, 0);
}

// Sent, so the handler has finished on return, including any modal box it opens. A BoxScript must
// therefore be ready beforehand to answer it.
void Press(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void Command(HWND window, int id) { SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

void ClickTrayIcon(HWND window) {
    for (UINT event : {WM_LBUTTONDOWN, WM_LBUTTONUP}) {
        TrayEvent(window, event);
    }
    if (g_app.trayVersion >= 3) {
        TrayEvent(window, NIN_SELECT);
    }
}

void RightClickTrayIcon(HWND window) {
    for (UINT event : {WM_RBUTTONDOWN, WM_RBUTTONUP}) {
        TrayEvent(window, event);
    }
    if (g_app.trayVersion >= 3) {
        TrayEvent(window, WM_CONTEXTMENU);
    }
}

// From version 4 on, the default identifier 0x01010101 arrives as 0x0101 in the high word of
// lParam. Before that, `at` is not used.
void TrayEvent(HWND window, UINT event, UINT iconId, POINT at) {
    if (g_app.trayVersion >= 4) {
        SendMessageA(window, WM_TRAYNOTIFY, MAKEWPARAM(at.x, at.y), MAKELPARAM(event, LOWORD(iconId)));
    } else {
        SendMessageA(window, WM_TRAYNOTIFY, iconId, event);
    }
}

void FillDisk(const std::string& filler) {
    HANDLE file = CreateFileA(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << filler;
    std::string block(4096, 'f');
    DWORD written = 0;
    // Whole blocks fill the disk quickly until one no longer fits; the loop after this one then
    // takes up the remaining room byte by byte.
    while (WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) && written > 0) {
    }
    while (WriteFile(file, block.data(), 1, &written, nullptr) && written > 0) {
    }
    CloseHandle(file);
}

std::string UseFreshDocumentsFolder() {
    const std::string documents = MakeTempFolder("documents");
    const std::string data = documents + "\\[velloran]QuellarData";
    CreateDirectoryA(data.c_str(), nullptr);
    EXPECT_TRUE(WriteFileBytes(data + "\\Quellar.dta", ""));
    SetDocumentsValue(documents);
    ResolveDocumentsFolder();
    EXPECT_TRUE(g_app.documentsValid) << documents;
    return documents;
}

std::string DocumentsPath() { return Narrow(g_app.documentsPath); }

// The limit counts UTF-16 units, not bytes, hence the division. A longer path is cut to leave room
// for the terminator.
void SetDocumentsPath(const std::string& folder) {
    lstrcpynW(g_app.documentsPath, Wide(folder).c_str(), sizeof g_app.documentsPath / sizeof g_app.documentsPath[0]);
}

// The process id and serial number keep tests and parallel runs apart, and the deletion removes a
// leftover from an earlier process with the same id. Programs started afterwards inherit the
// variable and so find the log.
std::string ResetStandInLog() {
    static int serial = 0;
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    std::string log = std::string(temp) + "standin-" + std::to_string(GetCurrentProcessId()) + "-" +
                      std::to_string(++serial) + ".log";
    DeleteFileA(log.c_str());
    SetEnvironmentVariableA("QUELLAR_STANDIN_LOG", log.c_str());
    return log;
}

// Reads the whole log anew on each try. Only lines ended by a newline count, so "a\nb" yields one
// line and a half-written entry is waited for. When the time runs out, the lines found so far are
// returned, which may be fewer than `count`.
std::vector<std::string> StandInLaunches(size_t count, DWORD timeoutMs) {
    char log[MAX_PATH] = {};
    GetEnvironmentVariableA("QUELLAR_STANDIN_LOG", log, sizeof log);
    std::vector<std::string> lines;
    PumpUntil([&] {
        std::string bytes;
        lines.clear();
        if (ReadFileBytes(log, &bytes)) {
            size_t start = 0;
            for (size_t nl; (nl = bytes.find('\n', start)) != std::string::npos; start = nl + 1) {
                lines.push_back(bytes.substr(start, nl - start));
            }
        }
        return lines.size() >= count;
    }, timeoutMs);
    return lines;
}

namespace {

// The import table may lie in read-only memory, so the page is made writable for the store and
// then gets its former protection back.
void Store(void** slot, void* value) {
    DWORD protection = 0;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    *slot = value;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}

} // namespace

// Walks this exe's import directory: each imported DLL's names (OriginalFirstThunk) run beside
// the addresses that its calls go through (FirstThunk).
ImportPatch::ImportPatch(const char* dll, const char* function, void* replacement) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A descriptor with no name ends the directory; the second condition ends the walk once the
    // function is found.
    for (auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         import->Name != 0 && slot_ == nullptr; ++import) {
        // DLL names are compared without regard to case, function names exactly.
        if (lstrcmpiA(reinterpret_cast<const char*>(base + import->Name), dll) != 0) {
            continue;
        }
        const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + import->OriginalFirstThunk);
        auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            // An import by number has no name to compare; the loop's step still advances both
            // arrays, keeping them aligned.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0) {
                slot_ = reinterpret_cast<void**>(&addresses->u1.Function);
                break;
            }
        }
    }
    if (slot_ == nullptr) {
        ADD_FAILURE() << "this exe does not import " << function << " from " << dll;
        return;
    }
    // The real address must be saved before it is overwritten, for Original() and for the
    // destructor.
    original_ = *slot_;
    Store(slot_, replacement);
}

// Does nothing when the function was not found. Patches of the same function must end in reverse
// order, since each puts back the address that it found.
ImportPatch::~ImportPatch() {
    if (slot_ != nullptr) {
        Store(slot_, original_);
    }
}

} // namespace qt
