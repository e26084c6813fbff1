// Resource, control and command identifiers of Quellar, with their fixed numbers.
// Included by the resource script and by the code; nothing else defines these numbers.
#pragma once

// Dialog templates
#define IDD_MAIN                    103
#define IDD_LINKS                   105
#define IDD_ABOUT                   109
#define IDD_BULK                    114
#define IDD_STATISTICS              116

// Menus
#define IDR_MAIN_MENU               106
#define IDR_TRAY_MENU               112
#define IDR_HISTORY_MENU            113

// The main window's shortcut keys
#define IDR_MAIN_KEYS               117

// Icons: the application's, and the notification icon's while Smoke! is allowed
#define IDI_APP                     108
#define IDI_DUE                     115

// Controls of the main window
#define IDC_HISTORY                 1019
#define IDC_INTERVAL                1021
#define IDC_SMOKE                   1026
#define IDC_CHEAT                   1027
#define IDC_STATUS                  1029
#define IDC_FILE_MODIFIED           1032

// Controls of the Bulk Smoke dialog
#define IDC_BULK_COUNT              1031

// Controls of the About box
#define IDC_VISIT                   1016
#define IDC_URL                     1020
#define IDC_VERSION                 1030
#define IDC_NOTICE                  1031

// Controls of the Statistics window
#define IDC_GAP_CHART               1040
#define IDC_DAY_CHART               1041
#define IDC_FIGURES                 1042
#define IDC_GAP_PERIOD              1043
#define IDC_GAP_TITLE               1044

// Controls of the Links dialog
#define IDC_PROCESS                 1010
#define IDC_USER_DESKTOP            1202
#define IDC_USER_START_MENU         1203
#define IDC_USER_STARTUP            1204
#define IDC_USER_PROGRAMS           1205
#define IDC_MACHINE_DESKTOP         1207
#define IDC_MACHINE_START_MENU      1208
#define IDC_MACHINE_STARTUP         1209
#define IDC_MACHINE_PROGRAMS        1210
#define IDC_COMMON_DESKTOP          1211
#define IDC_COMMON_STARTUP          1212
#define IDC_COMMON_START_MENU       1213
#define IDC_COMMON_PROGRAMS         1214
#define IDC_COMMON_QUICK_LAUNCH     1215
#define IDC_MACHINE_QUICK_LAUNCH    1216
#define IDC_USER_QUICK_LAUNCH       1218

// Menu commands, all delivered to the main window (there is no 40005)
#define ID_EXIT                     40001
#define ID_LINKS                    40002
#define ID_OPEN_CONTAINING_FOLDER   40003
#define ID_VISIT_SITE               40004
#define ID_ABOUT                    40006
#define ID_RESET_CONTROLS           40007
#define ID_MENU_TITLE               40008
#define ID_OPEN_MAIN_WINDOW         40009
#define ID_CLEAR_HISTORY            40010
#define ID_OPEN_DATA_FOLDER         40011
#define ID_BULK_SMOKE               40012
#define ID_BALLOONS                 40013
#define ID_STATISTICS               40014
#define ID_EXPORT_HISTORY           40015
#define ID_TRAY_SMOKE               40020
#define ID_TRAY_CHEAT               40021
#define ID_UNDO                     40022

#ifndef IDC_STATIC
#define IDC_STATIC                  (-1)
#endif
