// Test harness for the in-process Wine tests: answers message boxes and dialogs while
// checking them, reads controls, and drives the real main window with real messages.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "Boxes.h"
#include "DialogLayout.h"
#include "Prefix.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qt {

// ---- Message boxes and modal dialogs -------------------------------------------------------

// What a message box looked like when it appeared.
struct SeenBox {
    std::string text;
    std::string caption;
    UINT style = 0;      // reconstructed: buttons (MB_OK, MB_YESNO, ...) | icon (MB_ICONWARNING, ...)
    HWND owner = nullptr;
};

// One message box that a test expects, and the button that answers it.
struct ExpectedBox {
    std::string text;
    UINT style;
    int answer;                        // IDOK, IDYES, IDNO, ...
    std::string caption = "Quellar v1.27";
    // Run when the box appears, before it is answered (e.g. to remove the cause of an error).
    std::function<void()> before = {};
};

// While alive, answers every message box of this thread in order against the expected list,
// checking text, caption and style. A box that was not expected fails the test and is
// answered with its safest button (No, Cancel or OK). Modal dialogs of the program (any
// "#32770" window that is not a message box, the main window or the modeless Statistics
// window) are passed to the dialog handler, which typically fills a control and posts a
// button press.
class BoxScript {
public:
    explicit BoxScript(std::vector<ExpectedBox> expected = {});
    ~BoxScript();
    BoxScript(const BoxScript&) = delete;
    BoxScript& operator=(const BoxScript&) = delete;

    void Expect(ExpectedBox box);
    void OnDialog(std::function<void(HWND)> handler);
    // Checks that every expected box has been seen; later boxes need new expectations.
    void Finish();
    const std::vector<SeenBox>& Seen() const { return seen_; }
    // The owner of the n-th box seen.
    HWND OwnerOf(size_t n) const { return n < seen_.size() ? seen_[n].owner : nullptr; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    void Handle(HWND window);

    std::vector<ExpectedBox> expected_;
    std::vector<SeenBox> seen_;
    std::vector<HWND> handled_;
    std::function<void(HWND)> dialogHandler_;
    size_t next_ = 0;
    HHOOK hook_ = nullptr;
    BoxScript* previous_ = nullptr;
};

SeenBox DescribeBox(HWND box);
// Posts a click of the button with this identifier to a dialog or message box.
void PostClick(HWND dialog, int id);
// Runs this thread's queue until the predicate holds or the time runs out.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);
void Pump(DWORD ms);

// Pop-up menus run their own loop, which takes keys from this thread's queue: post the keys
// that will choose from the next menu before opening it (VK_UP from no selection picks the
// last item, VK_RETURN chooses, VK_ESCAPE closes). DrainKeys removes keys that no menu took
// and says how many there were, so a test can tell that no menu opened.
void PostMenuKeys(HWND window, const std::vector<WORD>& keys);
int DrainKeys();

// ---- Controls ----------------------------------------------------------------------------

std::string Text(HWND window);
std::string ControlText(HWND dialog, int id);
void SetControlText(HWND dialog, int id, const std::string& text);
bool IsEnabled(HWND dialog, int id);
// The width of an icon's image in pixels, as the shell will find it; 0 for no icon.
int IconWidth(HICON icon);
// Expects the window inside the work area and each of its controls inside its client area.
void ExpectInsideWorkArea(HWND window);
// The screen's DPI, after checking that it is the one that the run asked for (QUELLAR_TEST_DPI,
// set by the runs at another scale).
int ScreenDpi();
// The rows of a report list view, as their cell texts.
std::vector<std::vector<std::string>> ListRows(HWND list, int columns = 3);
int SelectedRow(HWND list);
int FocusedRow(HWND list);
// Expects a report list's columns side by side within its client area, beside its vertical
// scroll bar: no sideways scrolling.
void ExpectColumnsFit(HWND list, int columns);
// Selection of an edit box.
void GetSelection(HWND dialog, int id, DWORD* start, DWORD* end);

// ---- The main window ----------------------------------------------------------------------

// Resets AppState as at process start, with the instance and icon of this test exe (which
// links the real resources).
void ResetAppState();
// Creates the real main window from IDD_MAIN with MainDialogProc, as start-up does.
// By default it first gives the test a documents folder of its own with an empty data file
// (UseFreshDocumentsFolder), so the history load finds a file and shows no box; a test that
// sets up the documents folder itself passes false.
HWND CreateMainWindow(bool freshDocuments = true);

// ---- The documents folder ------------------------------------------------------------------

// A fresh temp folder as the documents folder, with the data folder and an empty data file in
// it, resolved into AppState as start-up does. Returns the documents folder.
std::string UseFreshDocumentsFolder();
// AppState's documents folder (UTF-16) in the harness's own form of paths, and back.
std::string DocumentsPath();
void SetDocumentsPath(const std::string& folder);
// A fresh AppState and the real main window for each test, destroyed afterwards along with
// any quit that the test left posted.
class MainWindowFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Smoke! / Cheat / interval box enabled states, as "on / off / on".
    std::string States() const;
    HWND window = nullptr;
};

// Minutes of the minute timer: each moves the counter's clock (FixedClock.h) on by a minute
// and then sends the timer message. TimerMessage sends the message alone, for a test that
// moves the clock itself (a timer that fires early or late).
void Tick(HWND window, int count = 1);
void TimerMessage(HWND window);
// Sets the counter as a start or an undo does, with the clock counting on from those minutes.
void SetCounter(uint32_t minutes);
// A button press: WM_COMMAND from the control (the test checks it is enabled first).
void Press(HWND dialog, int id);
// A menu command: WM_COMMAND with the command identifier.
void Command(HWND window, int id);
// One event of the notification icon (a mouse message, NIN_SELECT, WM_CONTEXTMENU), sent to the
// main window as the shell sends it in the way that the icon's last add agreed on: from version
// 4 on with the point `at` in wParam and the event and the identifier's low 16 bits in lParam;
// before it with the identifier in wParam and the event in lParam.
void TrayEvent(HWND window, UINT event, UINT iconId = 0x01010101, POINT at = {});
// A click and a right click on the icon as the shell tells of them in that way: the button's
// messages, and then (from version 3 on) the select or context-menu event.
void ClickTrayIcon(HWND window);
void RightClickTrayIcon(HWND window);

// ---- Files and environment -----------------------------------------------------------------

// Fills the disk that `filler` is on to its last byte with that one file; deleting it frees
// the room again.
void FillDisk(const std::string& filler);

// The stand-in for Explorer and the browser appends one line per launch to this log.
// Starts a fresh log and points QUELLAR_STANDIN_LOG at it.
std::string ResetStandInLog();
// Waits until the log holds at least `count` lines and returns them.
std::vector<std::string> StandInLaunches(size_t count, DWORD timeoutMs = 5000);

// ---- Calls into Windows ----------------------------------------------------------------------

// While alive, this exe's calls of one imported function (as "kernel32.dll", "WriteFile") go
// to `replacement`, which can reach the real one through Original(). The import table entry
// is put back at the end. Fails the test when the exe does not import the function.
class ImportPatch {
public:
    ImportPatch(const char* dll, const char* function, void* replacement);
    ~ImportPatch();
    ImportPatch(const ImportPatch&) = delete;
    ImportPatch& operator=(const ImportPatch&) = delete;
    void* Original() const { return original_; }

private:
    void** slot_ = nullptr;
    void* original_ = nullptr;
};


} // namespace qt
