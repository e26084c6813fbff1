// Quellar's entry point: the single-instance test, start-up, the message loop and shut-down.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "app/AppState.h"
#include "app/MessageLoop.h"
#include "history/DocumentsFolder.h"
#include "res/resource.h"
#include "shell/Dress.h"
#include "shell/SingleInstance.h"
#include "shell/Tray.h"
#include "shell/WideText.h"
#include "timer/MainWindow.h"

namespace {

constexpr char kMutexName[] = "GlobalMutexVelloranQuellar";

// The first copy creates the mutex owned and keeps it until the process ends; the system
// drops it then, so the handle is deliberately never closed.
bool AcquireSingleInstance() {
    CreateMutexA(nullptr, TRUE, kMutexName);
    return GetLastError() != ERROR_ALREADY_EXISTS;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int /*show*/) {
    g_app.instance = instance;
    if (!AcquireSingleInstance()) {
        // Started again while it runs (the Start menu's shortcut, say): the user wants to see
        // Quellar, so the running copy shows its window; this one shows nothing of its own.
        AskRunningCopyToShow();
        return 1;
    }
    CoInitialize(nullptr);
    g_app.appIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_APP));
    ResolveDocumentsFolder();

    // The main window's history list is a common control; its class must be registered.
    InitCommonControls();
    g_app.mainWindow = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, MainDialogProc, 0);
    if (g_app.mainWindow == nullptr) {
        ShowMessage(nullptr, "ERROR: could not create dialog.", MB_ICONWARNING | MB_OK);
        DestroyIcon(g_app.appIcon);
        CoUninitialize();
        return 0;
    }

    AddTrayIcon(true);
    RunMessageLoop();

    EndDialog(g_app.mainWindow, 0);
    DestroyWindow(g_app.mainWindow);
    RemoveTrayIcon();
    FreeDressing();
    DestroyIcon(g_app.appIcon);
    CoUninitialize();
    return 1;
}
