// The Statistics charts' colours, worked out from the system's colours; window-free.
#include "stats/ChartColours.h"

namespace {

int Channel(ChartColour colour, int shift) { return static_cast<int>(colour >> shift & 0xFF); }

// x to the power 2.4, for x from 0 to 1: x² times the fifth root of x², the root by Newton's
// method. The library's pow, or its exp and log, would be the largest functions that the
// program carries, for this one use. Starting from 1, at or above the root, each step comes
// down toward it; the first step that does not is the end.
double Power2_4(double x) {
    const double square = x * x;
    double root = 1.0;
    for (;;) {
        const double fourth = root * root * (root * root);
        const double next = (4.0 * root + square / fourth) / 5.0;
        if (!(next < root)) {
            return square * root;
        }
        root = next;
    }
}

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : Power2_4((c + 0.055) / 1.055);
}

// `share` sixteenths of the way from `from` to `to`, rounded to the nearest level.
ChartColour Mix(ChartColour from, ChartColour to, int share) {
    int mixed[3];
    for (int i = 0; i < 3; ++i) {
        const int a = Channel(from, 8 * i);
        const int b = Channel(to, 8 * i);
        mixed[i] = a + ((b - a) * share + (b > a ? 8 : -8)) / 16;
    }
    return MakeChartColour(mixed[0], mixed[1], mixed[2]);
}

// The marks' own hues, each at 3:1 or more against white; apart from their shapes, Cheat and
// Bulk also differ in lightness, and blue against orange stays apart for colour-blind eyes.
constexpr ChartColour kSmoke = MakeChartColour(0, 114, 178);
constexpr ChartColour kCheat = MakeChartColour(213, 94, 0);
constexpr ChartColour kBulk = MakeChartColour(27, 94, 32);
constexpr ChartColour kAverage = MakeChartColour(64, 64, 64);
constexpr ChartColour kCut = MakeChartColour(192, 32, 48);
constexpr ChartColour kBar = MakeChartColour(66, 120, 180);

constexpr ChartColour kBlack = MakeChartColour(0, 0, 0);
constexpr ChartColour kWhite = MakeChartColour(255, 255, 255);

} // namespace

double Luminance(ChartColour colour) {
    return 0.2126 * Linear(Channel(colour, 0)) + 0.7152 * Linear(Channel(colour, 8)) +
           0.0722 * Linear(Channel(colour, 16));
}

double ContrastRatio(ChartColour a, ChartColour b) {
    const double la = Luminance(a) + 0.05;
    const double lb = Luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

ChartColour Legible(ChartColour colour, ChartColour background, ChartColour toward, double ratio) {
    for (int share = 0; share < 16; ++share) {
        const ChartColour mixed = Mix(colour, toward, share);
        if (ContrastRatio(mixed, background) >= ratio) {
            return mixed;
        }
    }
    return toward;
}

ChartColours MakeChartColours(const SystemColours& system) {
    const ChartColour back = system.window;
    // What the marks lean toward: the text colour, unless a scheme gives text that hardly
    // stands out from the window, when black or white, whichever stands out more, takes over.
    ChartColour ink = system.windowText;
    if (ContrastRatio(ink, back) < kMarkContrast) {
        ink = ContrastRatio(kBlack, back) >= ContrastRatio(kWhite, back) ? kBlack : kWhite;
    }
    ChartColours colours = {};
    colours.background = back;
    colours.text = system.windowText;
    colours.axis = system.windowText;
    if (system.highContrast) {
        // The scheme's own colours: each mark kind its shape, lines and bars in the text colour.
        auto scheme = [&](ChartColour colour) { return ContrastRatio(colour, back) >= kMarkContrast ? colour : ink; };
        colours.grid = scheme(system.grayText);
        colours.smoke = ink;
        colours.cheat = scheme(system.hotLight);
        colours.bulk = scheme(system.highlight);
        colours.average = ink;
        colours.cut = scheme(system.hotLight);
        colours.bar = ink;
        return colours;
    }
    // The grid as light as it can be while still reaching the marks' contrast.
    colours.grid = Legible(back, back, ink, kMarkContrast);
    colours.smoke = Legible(kSmoke, back, ink, kMarkContrast);
    colours.cheat = Legible(kCheat, back, ink, kMarkContrast);
    colours.bulk = Legible(kBulk, back, ink, kMarkContrast);
    colours.average = Legible(kAverage, back, ink, kMarkContrast);
    colours.cut = Legible(kCut, back, ink, kMarkContrast);
    colours.bar = Legible(kBar, back, ink, kMarkContrast);
    return colours;
}
