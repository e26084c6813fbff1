// The charts' colours in the system's colour scheme.
#include "stats/ChartScheme.h"

#include <windows.h>

// Asks Windows for five system colours and the high contrast flag, and has MakeChartColours turn
// them into the charts' colours; a failed query counts as high contrast off.
ChartColours SystemChartColours() {
    HIGHCONTRASTA contrast = {};
    contrast.cbSize = sizeof contrast;
    const bool high = SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
                      (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
    return MakeChartColours({GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_HIGHLIGHT),
                             GetSysColor(COLOR_HOTLIGHT), GetSysColor(COLOR_GRAYTEXT), high});
}
