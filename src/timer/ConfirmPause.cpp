// The short wait after each Yes of a triple confirmation.
#include "timer/ConfirmPause.h"

#include <windows.h>

void PauseAfterYes() {
    Sleep(250);
}
