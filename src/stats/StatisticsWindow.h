// The Statistics window: the history's two charts and its figures, in a modeless window owned
// by the main window, kept up to date while it is open.
#pragma once

#include <windows.h>

// Registers the window class of the two chart areas, which the template names; once is
// enough, and a second call changes nothing.
void RegisterChartClass();

// Opens the window over `owner` (the main window), or brings the open one to the front:
// there is only ever one.
void ShowStatisticsWindow(HWND owner);

// Closes the open window, if there is one.
void CloseStatisticsWindow();

// Brings the open window up to date with the history: new figures at once, the charts at
// their next paint. Does nothing while the window is closed.
void RefreshStatisticsWindow();

// Brings the open window's figures up to date: after a change of the interval in the main
// window, from which the forecast starts. Does nothing while the window is closed.
void RefreshStatisticsFigures();

// At each minute: once the local day has changed since the last refresh (midnight passed
// with the window open), brings the window up to date, so that today stays today.
void FollowStatisticsDay();

// Lets the open window take the keyboard message `msg` (Tab, Enter, Escape), as a dialog's
// own loop would; false when it is not one of the window's, or the window is closed.
bool IsStatisticsMessage(MSG* msg);
