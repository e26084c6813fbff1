// The charts' colours against every kind of scheme: the contrast arithmetic, the marks' least
// contrast outside high contrast, and the scheme's own colours in high contrast.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "stats/ChartColours.h"

namespace {

constexpr ChartColour kBlack = MakeChartColour(0, 0, 0);
constexpr ChartColour kWhite = MakeChartColour(255, 255, 255);

struct Scheme {
    const char* name;
    SystemColours system;
};

// Windows' two high-contrast schemes, and schemes without high contrast that a user may set.
constexpr Scheme kHighContrast[] = {
    {"black", {kBlack, kWhite, MakeChartColour(26, 235, 255), MakeChartColour(255, 255, 0), MakeChartColour(63, 242, 63), true}},
    {"white", {kWhite, kBlack, MakeChartColour(55, 0, 110), MakeChartColour(0, 0, 159), MakeChartColour(96, 0, 0), true}},
    // A scheme whose highlight and link colours are those of the window: the text colour stands in.
    {"flat", {kBlack, kWhite, kBlack, MakeChartColour(10, 10, 10), kBlack, true}},
};
constexpr Scheme kOrdinary[] = {
    {"default", kDefaultSystemColours},
    {"black window", {kBlack, kWhite, kWhite, kWhite, kWhite, false}},
    {"grey window", {MakeChartColour(128, 128, 128), kBlack, kBlack, kBlack, kBlack, false}},
    {"navy window", {MakeChartColour(0, 0, 80), MakeChartColour(255, 255, 200), kWhite, kWhite, kWhite, false}},
    // Text that hardly stands out from the window: the marks still do.
    {"faint text", {MakeChartColour(200, 200, 200), MakeChartColour(170, 170, 170), kBlack, kBlack, kBlack, false}},
};

struct Mark {
    const char* name;
    ChartColour colour;
};

std::vector<Mark> Marks(const ChartColours& c) {
    return {{"grid", c.grid},   {"smoke", c.smoke},     {"cheat", c.cheat}, {"bulk", c.bulk},
            {"average", c.average}, {"cut", c.cut}, {"bar", c.bar}};
}

} // namespace

TEST(ChartColours, ContrastRatioIsTheUsualMeasure) {
    const struct {
        ChartColour a;
        ChartColour b;
        double ratio;
    } cases[] = {{kBlack, kWhite, 21.0},
                 {kWhite, kBlack, 21.0},
                 {kWhite, kWhite, 1.0},
                 {MakeChartColour(119, 119, 119), kWhite, 4.48},
                 {MakeChartColour(255, 0, 0), kWhite, 4.0},
                 {MakeChartColour(0, 0, 255), kBlack, 2.44},
                 // Yesterday's Cheat and Bulk colours, told apart by hue alone.
                 {MakeChartColour(214, 120, 60), MakeChartColour(100, 160, 90), 1.02}};
    for (const auto& c : cases) {
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << std::hex << c.a << " on " << c.b;
    }
}

TEST(ChartColours, EveryGreyHasTheLuminanceOfTheUsualCurve) {
    // The curve's power is worked out without pow: every level of grey against pow's own.
    for (int level = 0; level <= 255; ++level) {
        const double c = level / 255.0;
        const double expected = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        EXPECT_NEAR(Luminance(MakeChartColour(level, level, level)), expected, 1e-12) << level;
    }
}

TEST(ChartColours, LegibleKeepsAColourThatStandsOutAndElseLeansTowardTheInk) {
    const ChartColour pale = MakeChartColour(200, 220, 255);
    EXPECT_EQ(Legible(MakeChartColour(0, 114, 178), kWhite, kBlack, 3.0), MakeChartColour(0, 114, 178));
    const ChartColour darker = Legible(pale, kWhite, kBlack, 3.0);
    EXPECT_GE(ContrastRatio(darker, kWhite), 3.0);
    EXPECT_LT(ContrastRatio(darker, kWhite), 3.6) << "no darker than it needs to be";
    EXPECT_GT(darker & 0xFF0000, darker & 0xFF) << "still blue";
    // A ratio that nothing but the ink itself reaches.
    EXPECT_EQ(Legible(pale, kWhite, MakeChartColour(90, 90, 90), 15.0), MakeChartColour(90, 90, 90));
}

TEST(ChartColours, OutsideHighContrastEveryMarkStandsOutOnTheWindowsOwnColours) {
    for (const Scheme& scheme : kOrdinary) {
        const ChartColours colours = MakeChartColours(scheme.system);
        EXPECT_EQ(colours.background, scheme.system.window) << scheme.name;
        EXPECT_EQ(colours.text, scheme.system.windowText) << scheme.name;
        EXPECT_EQ(colours.axis, scheme.system.windowText) << scheme.name;
        for (const Mark& mark : Marks(colours)) {
            EXPECT_GE(ContrastRatio(mark.colour, colours.background), kMarkContrast) << scheme.name << ": " << mark.name;
        }
        // The kinds keep distinct colours, on top of their shapes.
        EXPECT_NE(colours.smoke, colours.cheat) << scheme.name;
        EXPECT_NE(colours.cheat, colours.bulk) << scheme.name;
        EXPECT_NE(colours.smoke, colours.bulk) << scheme.name;
    }
    // On the default white, Cheat and Bulk also differ in lightness, not in hue alone.
    const ChartColours usual = MakeChartColours(kDefaultSystemColours);
    EXPECT_GE(ContrastRatio(usual.cheat, usual.bulk), 1.5);
}

TEST(ChartColours, InHighContrastEveryMarkIsOneOfTheSchemesColours) {
    for (const Scheme& scheme : kHighContrast) {
        const SystemColours& s = scheme.system;
        const ChartColours colours = MakeChartColours(s);
        EXPECT_EQ(colours.background, s.window) << scheme.name;
        EXPECT_EQ(colours.text, s.windowText) << scheme.name;
        EXPECT_EQ(colours.axis, s.windowText) << scheme.name;
        for (const Mark& mark : Marks(colours)) {
            const ChartColour c = mark.colour;
            EXPECT_TRUE(c == s.windowText || c == s.highlight || c == s.hotLight || c == s.grayText)
                << scheme.name << ": " << mark.name << " " << std::hex << c;
            EXPECT_GE(ContrastRatio(c, colours.background), kMarkContrast) << scheme.name << ": " << mark.name;
        }
    }
    // Where the scheme's colours stand out, the kinds take them.
    const ChartColours black = MakeChartColours(kHighContrast[0].system);
    EXPECT_EQ(black.cheat, kHighContrast[0].system.hotLight);
    EXPECT_EQ(black.bulk, kHighContrast[0].system.highlight);
    EXPECT_EQ(black.smoke, kWhite);
}
