// The web-site visit: the referrer page written to the temporary folder and opened.
#include "about/WebSite.h"

#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <cstdio>
#include <cstring>

#include "about/ReferrerPage.h"
#include "common/Product.h"

namespace {

// Reads an environment variable of this process into `value`, empty when it is unset, and
// gives the length of its value in bytes. A value too long for the buffer is left out, and a
// length of at least 260 is still given, so that the room test refuses it. The value is read
// in its wide form and converted here: Wine's narrow form cuts a value whose characters take
// several bytes each (as in UTF-8) to as many bytes as it has characters.
size_t ReadVariable(const wchar_t* name, char (&value)[kPathBufferSize]) {
    value[0] = '\0';
    wchar_t wide[kPathBufferSize];
    const DWORD length = GetEnvironmentVariableW(name, wide, kPathBufferSize);
    if (length == 0 || length >= kPathBufferSize) {
        return length;
    }
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, -1, value, kPathBufferSize, nullptr, nullptr);
    if (bytes == 0) {
        value[0] = '\0';
        return kPathBufferSize;
    }
    return static_cast<size_t>(bytes) - 1;
}

} // namespace

bool ConfirmVisit(HWND owner) {
    return MessageBoxA(owner, "Visit the Quellar internet site?", kProductTitle, MB_ICONWARNING | MB_YESNO) == IDYES;
}

void OpenWithShell(const char* target) {
    ShellExecuteA(nullptr, nullptr, target, nullptr, nullptr, SW_SHOWNORMAL);
}

void VisitWebSite(const char* address) {
    char name[kPathBufferSize];
    const size_t room = ReferrerFolderRoom(ComposeReferrerPageName(name, sizeof name));

    char temp[kPathBufferSize];
    char tmp[kPathBufferSize];
    const size_t tempLength = ReadVariable(L"TEMP", temp);
    const size_t tmpLength = ReadVariable(L"TMP", tmp);
    const ReferrerFolder choice = ChooseReferrerFolder(tempLength, tmpLength, room);
    if (choice == ReferrerFolder::None) {
        OpenWithShell(address);
        return;
    }

    // The chosen value is at most `room` characters, so its backslash always fits.
    char folder[kPathBufferSize];
    std::strcpy(folder, choice == ReferrerFolder::Temp ? temp : tmp);
    PathAddBackslashA(folder);
    // A value of exactly `room` characters that lacked its backslash leaves no room for the
    // name's last character: it goes the way of the longer values.
    char path[kPathBufferSize];
    char page[kReferrerPageSize];
    if (!ComposeReferrerPagePath(folder, name, path, sizeof path) ||
        !ComposeReferrerPage(name, address, QUELLAR_MAKER_URL, page, sizeof page)) {
        OpenWithShell(address);
        return;
    }

    FILE* stream = std::fopen(path, "w+");
    if (!stream) {
        OpenWithShell(address);
        return;
    }
    std::fputs(page, stream);
    std::fclose(stream);
    OpenWithShell(path);
}
