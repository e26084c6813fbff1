// The notification icon, its tip, image and balloon, its re-add after the shell restarts, and
// the two pop-up menus.
#pragma once

#include <windows.h>

// Adds the icon from a freshly filled record. Unless `first`, the icon of the last add is
// deleted first, so a restarted shell never ends up with two. A re-add before the first add
// does nothing.
void AddTrayIcon(bool first);
// Removes the icon of the last add (at shut-down), and frees its images.
void RemoveTrayIcon();
// After a change of the DPI or of the displays: hands the shell the icon's image at the size
// that it now shows, if that changed.
void FollowTrayDpi();

// The icon's image (the second icon while Smoke! is allowed) and tip. Until the first add
// they are only kept for it; after it the shell is told of any change, and what it refuses
// stays owed until a call that hands it over succeeds (a refused add is made again).
void ShowTrayState(bool smokeAllowed, const char* tip);
// One balloon from the icon, unless balloons are turned off. It is owed until a call that
// shows it succeeds: a shell that is away, or an icon not yet added, gets it with the next
// add or update of the icon.
void ShowTrayBalloon(const char* text);
// The wait that the balloon would end has started again: a balloon still owed is dropped.
void ForgetTrayBalloon();
// The icon menu's item: turns balloons off or on, and remembers the choice. Turning them off
// withdraws a balloon that is owed, showing or waiting in the shell's queue.
void ToggleBalloons();

// Opens a pop-up menu resource at a point of the screen; the chosen command reaches `window` as
// WM_COMMAND. Returns once the menu has closed.
void ShowPopupMenuAt(HWND window, UINT menuId, POINT at);

// Shows the main window in its normal state and brings it forward, or the dialog open over it.
void ShowMainWindow(HWND window);

// The main window's reactions to the icon's callback (a click, or the keyboard's select and
// context menu), and to the history list's context menu (WM_CONTEXTMENU, from a right click,
// Shift+F10 or the menu key; `at` is the point of the screen, or -1 from the keyboard).
void HandleTrayNotify(HWND window, WPARAM wParam, LPARAM lParam);
void HandleListContextMenu(HWND window, HWND from, LPARAM at);

// The number of the shell's "TaskbarCreated" message.
UINT TaskbarCreatedMessage();
