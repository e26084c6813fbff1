// The history's questions, one at a time.
#include "history/SaveQuestions.h"

#include <commctrl.h>
#include <cstring>

#include "shell/WideText.h"

namespace {

// The question that is up: its box once it shows, and the button that answered it.
struct OpenQuestion {
    bool asking;
    HWND owner;
    HWND box;
    int answer;
    bool noEndsTheSave;
};
OpenQuestion g_question = {};
HHOOK g_hook = nullptr;

// Sees the box's buttons before the box does: its own procedure ends the box with the answer.
LRESULT CALLBACK WatchAnswer(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
    if (message == WM_COMMAND && box == g_question.box && (LOWORD(wParam) == IDYES || LOWORD(wParam) == IDNO ||
                                                           LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        g_question.answer = LOWORD(wParam);
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(box, WatchAnswer, id);
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

// The first dialog window that the thread activates after the question is asked is its box.
LRESULT CALLBACK FindBox(int code, WPARAM wParam, LPARAM lParam) {
    HWND window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && g_question.asking && g_question.box == nullptr && window != g_question.owner) {
        char name[16];
        if (GetClassNameA(window, name, sizeof name) > 0 && std::strcmp(name, "#32770") == 0) {
            g_question.box = window;
            SetWindowSubclass(window, WatchAnswer, 1, 0);
        }
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

} // namespace

int AskSaveQuestion(HWND owner, const char* text, UINT style, bool noEndsTheSave) {
    const OpenQuestion outer = g_question; // a question asked after another was answered
    const HHOOK outerHook = g_hook;
    g_question = {true, owner, nullptr, 0, noEndsTheSave};
    g_hook = SetWindowsHookExA(WH_CBT, FindBox, nullptr, GetCurrentThreadId());
    const int answer = ShowMessage(owner, text, style);
    if (g_hook != nullptr) {
        UnhookWindowsHookEx(g_hook);
    }
    g_hook = outerHook;
    g_question = outer;
    return answer;
}

bool SaveQuestionOpen() { return g_question.asking && g_question.answer == 0; }

bool WaitForSaveAnswer() {
    while (SaveQuestionOpen() && (g_question.box == nullptr || IsWindow(g_question.box))) {
        MSG message;
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            if (got == 0) {
                PostQuitMessage(static_cast<int>(message.wParam)); // for the loop that ends the program
            }
            break;
        }
        if (g_question.box == nullptr || !IsDialogMessageA(g_question.box, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return g_question.answer == IDNO && g_question.noEndsTheSave;
}
