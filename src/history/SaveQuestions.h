// The questions that the history's load and saves ask, one at a time: a save that comes while
// one of them is up (an end of the session that arrives inside a Retry box) waits for its answer
// instead of opening a second box on top of it.
#pragma once

#include <windows.h>

// Asks with a message box captioned with the product title (text in UTF-8) and gives the answer.
// `noEndsTheSave`: a No to this question gives up the save at the program's end.
int AskSaveQuestion(HWND owner, const char* text, UINT style, bool noEndsTheSave);

// Whether such a question is up and not yet answered.
bool SaveQuestionOpen();

// Runs this thread's messages until the question that is up has been answered (or has gone
// without an answer, or the program is quitting). True when that answer was a No that gives up
// the save at the program's end.
bool WaitForSaveAnswer();
