// Test harness for the end-to-end tests: starts the real Quellar.exe under Wine and drives it
// from this, a second, process, through its windows.
#pragma once

#include <windows.h>

#include "Boxes.h"
#include "Prefix.h"

#include <functional>
#include <string>
#include <vector>

namespace qt {

struct BoxInfo {
    std::string text;
    std::string caption;
    UINT style = 0; // buttons | icon, as for the in-process harness
    HWND owner = nullptr;
};

// The folder of this test exe, where Quellar.exe and the stand-in are built.
std::string ExeFolder();

// Quellar.exe built with a clock that the test moves on, for the tests that need minutes to
// pass (a real minute timer would take real minutes): the same program, whose counter follows
// the system's uptime plus what a SteppedClock of this test has added.
std::string SteppedQuellar();
class SteppedClock {
public:
    SteppedClock(); // names itself in QUELLAR_TEST_CLOCK for the Quellar.exe started after it
    ~SteppedClock();
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;
    void Add(ULONGLONG ms) { *added_ += ms; }

private:
    HANDLE block_ = nullptr;
    void* view_ = nullptr;
    volatile ULONGLONG* added_ = nullptr;
};

class QuellarProcess {
public:
    QuellarProcess() = default;
    ~QuellarProcess(); // ends the process if it still runs
    QuellarProcess(const QuellarProcess&) = delete;
    QuellarProcess& operator=(const QuellarProcess&) = delete;

    // Starts the exe (by default Quellar.exe beside this test; a name with a backslash is a
    // full path) in a job that ends it, and whatever it starts, when the test process dies.
    bool Start(const std::string& exeName = "Quellar.exe", const std::string& arguments = "");
    DWORD Pid() const { return pid_; }
    bool Running() const;
    // Waits for the process to end; false on time-out.
    bool WaitExit(DWORD timeoutMs, DWORD* exitCode);
    // Waits until every process of its job has ended, those that it started included (an
    // uninstaller hands its work to a copy of itself); false on time-out.
    bool WaitJobEmpty(DWORD timeoutMs) const;
    // Waits until the job has seen `started` processes in all and `running` of them still run;
    // false on time-out.
    bool WaitJobCounts(DWORD started, DWORD running, DWORD timeoutMs) const;

    // Top-level windows of the process.
    std::vector<HWND> Windows() const;
    // The main window (hidden dialog holding the interval box), waiting for it to exist.
    HWND MainWindow(DWORD timeoutMs = 10000) const;
    // The next message box of the process that is not in `ignore`, waiting for it.
    HWND WaitForBox(DWORD timeoutMs = 10000) const;
    // The message boxes of the process that are up now.
    size_t BoxesUp() const;
    // Waits for a message box, checks nothing, and returns what it shows.
    static BoxInfo ReadBox(HWND box);
    // Answers a box by clicking one of its buttons, and waits until the box is destroyed.
    static void Answer(HWND box, int buttonId);
    // Expects the next box to show this text and style, with the product title as caption,
    // and answers it. Returns false (after recording a test failure) if it differs or is late.
    bool AnswerBox(const std::string& text, UINT style, int answer, DWORD timeoutMs = 10000) const;

    // Posts a menu command to the main window (posted, since it may open a modal box).
    void PostCommand(int id) const;
    // Records a Bulk Smoke batch: opens the dialog, types the count and presses OK; false when
    // the dialog did not come or did not go.
    bool BulkSmoke(const char* count) const;
    // Reads the rows of a list view in the process.
    std::vector<std::vector<std::string>> ListRows(HWND list, int columns = 3) const;

private:
    HANDLE process_ = nullptr;
    HANDLE job_ = nullptr;
    DWORD pid_ = 0;
};

// Text of a window of another process (marshalled WM_GETTEXT).
std::string RemoteText(HWND window);

// Waits until the thread of Quellar's main window has handled everything posted to it before
// this call (a press and its save), or is waiting on a box. A sent message alone cannot tell:
// a thread that waits for its own cross-process send (the icon's update reaching the shell)
// takes sent messages in the middle of a press. A posted change of the history list's hover
// time (which Quellar does not use) is taken in queue order, after what was posted before it.
void Settle(HWND main);

// Asks `done` every 20 ms until it holds or `timeoutMs` have passed; whether it held.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);

// Points the current user's documents folder ("Personal" under Shell Folders and User Shell
// Folders) at a fresh folder holding the data folder and an empty data file, so that Quellar
// starts without the first-run message. Returns the documents folder.
std::string UseFreshDocuments();

// Points the current user's shell folder `name` (both Shell Folders and User Shell Folders) at
// the folder.
void SetShellFolder(const char* name, const std::string& folder);
// The visible window of the process that holds the control, waiting for it; null if none came.
HWND WaitForDialogWith(const QuellarProcess& process, int controlId);
// Waits until the window is gone or hidden.
void WaitGone(HWND window);
// The lines of the stand-in's log at `log` (QUELLAR_STANDIN_LOG), once it holds at least
// `count` of them or after five seconds.
std::vector<std::string> StandInLines(const std::string& log, size_t count);
// The target path of a shortcut file, empty when it cannot be read.
std::string LinkTarget(const std::string& linkPath);

// The windows of a process with the given class ("#32768" for an open pop-up menu).
std::vector<HWND> WindowsOfClass(const QuellarProcess& process, const char* className);
// A click and a right click on Quellar's notification icon, posted to its main window as Wine's
// shell sends them once Quellar has asked for the newest way of telling (version 4): each
// button's messages and then the select or context-menu event, with the point in wParam and
// the event and the icon's identifier (its low 16 bits) in lParam.
void ClickTrayIcon(HWND main);
void RightClickTrayIcon(HWND main);

// Waits for a pop-up menu of the process and posts key presses to it.
bool ChooseFromMenu(const QuellarProcess& process, const std::vector<WORD>& keys, DWORD timeoutMs = 5000);

// Real key presses, as a keyboard makes them: xdotool, a program of the X display that Wine
// draws on, types them into the window that has the display's focus. Wine gives that focus to
// the window that has its own, and tells the display only once it has done the work in hand:
// so the keys wait until the focus is in `window` (a top-level window of another process), no
// menu of its thread is open or closing, and the window has gone idle. With no window they are
// typed at once, as into a menu that is open.
// `keys` are xdotool's names, one press each ("Tab", "shift+Tab", "alt+f", "space"). Returns
// once the keys are typed; what they do may still be on its way.
void TypeKeys(HWND window, const std::string& keys);
// Gives the display's focus to the X window of `window`, a top-level window of another process
// that Wine has brought forward. On a display without a window manager, the display's focus can
// stay with the window of a dialog that has closed, and keys typed then reach no window.
void GiveDisplayFocus(HWND window);
// The control that has the keyboard focus in the thread of `window`, as another process sees it.
HWND FocusOf(HWND window);

} // namespace qt
