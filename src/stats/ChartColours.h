// The Statistics charts' colours, worked out from the system's colours; window-free.
#pragma once

#include <cstdint>

// A colour as Win32 packs it (0x00BBGGRR, a COLORREF), so that GetSysColor's values pass
// through unchanged.
using ChartColour = uint32_t;

constexpr ChartColour MakeChartColour(int red, int green, int blue) {
    return static_cast<ChartColour>(red) | static_cast<ChartColour>(green) << 8 | static_cast<ChartColour>(blue) << 16;
}

// The relative luminance of a colour, from 0 (black) to 1 (white), and the contrast ratio of
// two colours, from 1 (the same) to 21 (black on white), as the usual accessibility measure
// defines them.
double Luminance(ChartColour colour);
double ContrastRatio(ChartColour a, ChartColour b);

// The least contrast of every mark, bar and line with the chart's background.
constexpr double kMarkContrast = 3.0;

// `colour` itself if it reaches `ratio` against `background`; otherwise the first mix of it
// toward `toward`, in sixteenths, that does, and `toward` itself if none does.
ChartColour Legible(ChartColour colour, ChartColour background, ChartColour toward, double ratio);

// The system's colours that the charts draw with (GetSysColor's), and whether a high-contrast
// scheme is on.
struct SystemColours {
    ChartColour window;
    ChartColour windowText;
    ChartColour highlight;
    ChartColour hotLight;
    ChartColour grayText;
    bool highContrast;
};

// Everything a chart draws, by what it is.
struct ChartColours {
    ChartColour background;
    ChartColour text;
    ChartColour axis;
    ChartColour grid;     // the light lines across the plot at half the scale and at its top
    ChartColour smoke;    // the marks of each kind
    ChartColour cheat;
    ChartColour bulk;
    ChartColour average;  // the moving average's line
    ChartColour cut;      // what lies above the scale: its marks, and the average's line there
    ChartColour bar;      // the day chart's bars
};

// The background and the text are the window's own colours, and the axes are drawn in its
// text colour. In a high-contrast scheme every mark is one of the scheme's colours too: the
// text colour, or the highlight or link colour where that stands out from the background.
// Otherwise the marks keep their own hues, darkened or lightened toward the text colour until
// each reaches kMarkContrast against the background, whatever the scheme.
ChartColours MakeChartColours(const SystemColours& system);

// Windows' own default colours (no high contrast), for tests and for drawings made without a
// window.
constexpr SystemColours kDefaultSystemColours = {MakeChartColour(255, 255, 255), MakeChartColour(0, 0, 0),
                                                 MakeChartColour(0, 120, 215), MakeChartColour(0, 102, 204),
                                                 MakeChartColour(109, 109, 109), false};
