// The web-site visit: the referrer page written to the temporary folder and opened.
#include "about/WebSite.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>

#include "about/ReferrerPage.h"
#include "shell/WideText.h"

namespace {

// Reads an environment variable of this process, in UTF-16 as Windows keeps it, into `value`
// (empty when it is unset), and gives the length of its value in UTF-16 units. A value too
// long for the buffer is left out, and a length of at least 260 is still given, so that the
// room test refuses it.
size_t ReadVariable(const wchar_t* name, PathChar (&value)[kLongestPath + 1]) {
    value[0] = L'\0';
    const DWORD length = GetEnvironmentVariableW(name, value, kLongestPath + 1);
    if (length > kLongestPath) {
        value[0] = L'\0';
    }
    return length;
}

} // namespace

bool ConfirmVisit(HWND owner) {
    return ShowMessage(owner, "Visit the Quellar internet site?", MB_ICONWARNING | MB_YESNO) == IDYES;
}

void OpenWithShell(const PathChar* target) {
    ShellExecuteW(nullptr, nullptr, target, nullptr, nullptr, SW_SHOWNORMAL);
}

void OpenWithShell(const char* address) {
    ShellExecuteA(nullptr, nullptr, address, nullptr, nullptr, SW_SHOWNORMAL);
}

void VisitWebSite(const char* address) {
    char name[kLongestPath + 1];
    const size_t room = ReferrerFolderRoom(ComposeReferrerPageName(name, sizeof name));

    PathChar temp[kLongestPath + 1];
    PathChar tmp[kLongestPath + 1];
    const size_t tempLength = ReadVariable(L"TEMP", temp);
    const size_t tmpLength = ReadVariable(L"TMP", tmp);
    const ReferrerFolder choice = ChooseReferrerFolder(tempLength, tmpLength, room);
    if (choice == ReferrerFolder::None) {
        OpenWithShell(address);
        return;
    }

    // A value of exactly `room` characters that lacked its backslash leaves no room for the
    // name's last character: it goes the way of the longer values.
    const PathText path = ComposeReferrerPagePath(choice == ReferrerFolder::Temp ? temp : tmp, name);
    char page[kReferrerPageSize];
    if (!path.fits || !ComposeReferrerPage(name, address, QUELLAR_MAKER_URL, page, sizeof page)) {
        OpenWithShell(address);
        return;
    }

    FILE* stream = _wfopen(path.text, L"w+");
    if (!stream) {
        OpenWithShell(address);
        return;
    }
    std::fputs(page, stream);
    std::fclose(stream);
    OpenWithShell(path.text);
}
