// The product's fixed texts, shared by every subsystem; window-free.
#pragma once

// Caption of every message box, first half of every dialog caption, tip of the notification
// icon, version line of the About box and description of every shortcut; the wide functions
// take it in UTF-16.
#define QUELLAR_PRODUCT_TITLE "Quellar v1.27"
inline constexpr char kProductTitle[] = QUELLAR_PRODUCT_TITLE;
inline constexpr wchar_t kWideProductTitle[] = L"" QUELLAR_PRODUCT_TITLE;

// The registry key under HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE whose values name the shell
// folders: the documents folder and the folders that can hold shortcuts to the program.
inline constexpr char kShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The per-user key under HKEY_CURRENT_USER, named for the maker and the program, that holds
// the program's one setting.
inline constexpr char kSettingsKey[] = "Software\\Velloran\\Quellar";

// Fixed buffer sizes: paths (MAX_PATH) and numbers read from edit boxes.
inline constexpr int kPathBufferSize = 260;
inline constexpr int kNumberBufferSize = 25;
