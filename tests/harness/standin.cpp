// Stand-in for Explorer and the web browser in tests: appends the arguments it was started
// with, as one line, to the file named by QUELLAR_STANDIN_LOG, and exits. No window opens.
#include <windows.h>

#include <cstdio>
#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int) {
    char log[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("QUELLAR_STANDIN_LOG", log, sizeof log);
    if (length == 0 || length >= sizeof log) {
        return 0;
    }
    // Several launches may come at once: take the file exclusively, retrying briefly.
    for (int attempt = 0; attempt < 200; ++attempt) {
        HANDLE file = CreateFileA(log, FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            WriteFile(file, arguments, static_cast<DWORD>(std::strlen(arguments)), &written, nullptr);
            WriteFile(file, "\n", 1, &written, nullptr);
            CloseHandle(file);
            return 0;
        }
        Sleep(10);
    }
    return 1;
}
