// AppState: the one program-wide record, alive for the whole process; private window messages.
#pragma once

#include <windows.h>
#include <cstdint>

#include "history/DataFileFormat.h"
#include "history/HistoryRecords.h"
#include "shell/Product.h"
#include "timer/CounterClock.h"

// The notification icon record in its second, 488-byte form, which adds the balloon. Every
// call uses this form, so the shell always gets the size it was told. Passed to
// Shell_NotifyIconA through a cast.
struct TrayIconRecord {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    CHAR szTip[128];
    DWORD dwState;
    DWORD dwStateMask;
    CHAR szInfo[256];
    UINT uTimeout;
    CHAR szInfoTitle[64];
    DWORD dwInfoFlags;
};

// Private window messages.
constexpr UINT WM_TRAYNOTIFY = 0x8001;   // the notification icon's callback
constexpr UINT WM_REFRESHLINKS = 0x8002; // the Links dialog brings its boxes up to date
constexpr UINT TRAY_ICON_ID = 0x01010101;

// The data file's end where this run's load or last append left it, ready for more records:
// its length and last bytes. An append that finds them unchanged need not read the file again.
struct DataFileMark {
    bool set;
    uint64_t size;
    unsigned char last[4]; // every record ends in at least four bytes of its own
    DWORD lastLength;
};

// What the Statistics window keeps between its messages while it is open.
constexpr int kStatisticsControls = 6;
struct StatisticsView {
    HWND window;                          // null while it is closed
    int32_t today;                        // the local day shown as today, as of the last refresh
    RECT client;                          // the client area as the template made it...
    RECT controls[kStatisticsControls];   // ...and each control's place in it, in template order
};

struct AppState {
    HINSTANCE instance = nullptr;       // module holding the resources
    HWND mainWindow = nullptr;          // the main window
    HICON appIcon = nullptr;            // IDI_APP, for dialogs and the notification icon
    HICON dueIcon = nullptr;            // IDI_DUE, the notification icon while Smoke! is allowed
    TrayIconRecord trayIcon = {};       // the record last handed to the shell (hWnd null before the first add)
    bool trayShowsDue = false;          // the icon and tip that the next add or update shows
    char trayTip[128] = {};
    bool balloonsOn = true;             // the icon's balloon when the wait is over
    uint32_t minutesElapsed = 0;        // minutes since the last recorded cigarette
    CounterClock counterClock = {};     // the clock time counted into minutesElapsed
    int32_t defaultInterval = 9999999;  // interval written into the interval box at start-up
    int32_t intervalCeiling = 9999999;  // bound of the counter and of every interval written
    HistoryRecords history;             // the history: every record loaded or made, in order
    StatisticsView statistics = {};     // the Statistics window, which shows the history
    int32_t nextEntryNumber = 1;        // number of the next history row
    char documentsPath[kPathBufferSize] = {}; // the user's documents folder
    bool documentsValid = false;        // documentsPath came from the registry and exists
    size_t savedRowCount = 0;           // leading history records already in the data file (loaded or saved)
    ByteBuffer heldRecords;             // bytes of records cleared from the history before a save wrote them
    DataFileMark dataFileMark = {};     // the data file's end as the last load or save left it
    bool saveFailureShown = false;      // the user was asked about the saves that keep failing
};

extern AppState g_app;
