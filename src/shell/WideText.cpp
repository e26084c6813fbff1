// Paths and messages for the wide functions.
#include "shell/WideText.h"

#include "common/Product.h"

Utf8Path Utf8Of(const PathChar* path) {
    Utf8Path utf8;
    if (WideCharToMultiByte(CP_UTF8, 0, path, -1, utf8.text, sizeof utf8.text, nullptr, nullptr) == 0) {
        utf8.text[0] = '\0';
    }
    return utf8;
}

int ShowMessage(HWND owner, const char* text, UINT style) {
    // Two paths of twice Windows' limit and the sentences around them fit with room to spare.
    wchar_t wide[4096];
    if (MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, sizeof wide / sizeof wide[0]) == 0) {
        wide[0] = L'\0';
    }
    return MessageBoxW(owner, wide, kWideProductTitle, style);
}
