// The short wait after each Yes of a triple confirmation.
#pragma once

// Waits 250 ms, so that a key held down or a double click cannot answer the next question
// too. Kept in a file of its own so that a test can link a stand-in that records each pause.
void PauseAfterYes();
