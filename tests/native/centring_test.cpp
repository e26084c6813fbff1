// Where a centred dialog goes: halvings toward zero, and the clamps to the work area.
#include <gtest/gtest.h>

#include "shell/Centring.h"

namespace {

constexpr Box kWork = {0, 0, 1024, 740};

TEST(Centring, CentresOverTheOwnerAndKeepsInsideTheWorkArea) {
    struct Case {
        const char* name;
        Box dialog, parent;
        int32_t normalLeft, normalTop;
        Box want;
    };
    const Case cases[] = {
        // Half of 301 is 150 and half of 201 is 100: centre x 250, dialog from 150.
        {"odd sizes truncate", {0, 0, 201, 101}, {0, 0, 301, 201}, 100, 100, {150, 150, 351, 251}},
        // The corner comes from the placement, not from the window rectangle.
        {"corner from placement", {10, 10, 110, 60}, {500, 500, 700, 600}, 300, 200, {350, 225, 450, 275}},
        {"past the left and top edges", {0, 0, 300, 200}, {0, 0, 100, 100}, -200, -150, {0, 0, 300, 200}},
        // Past the left edge and wider than the work area: only the left clamp applies.
        {"wider, past the left edge", {0, 0, 1200, 100}, {0, 0, 100, 100}, 0, 300, {0, 300, 1200, 400}},
        // Wider than the work area but starting inside it: its left edge on the area's, so that
        // the caption's start and the system menu stay on the screen.
        {"wider, starting inside", {0, 0, 1100, 100}, {0, 0, 1000, 100}, 600, 300, {0, 300, 1100, 400}},
        // Taller than the work area, over an owner low on the screen: the caption stays on it.
        {"taller, owner low", {0, 0, 200, 900}, {0, 0, 100, 100}, 100, 600, {50, 0, 250, 900}},
        {"near the bottom right corner", {0, 0, 300, 200}, {0, 0, 100, 100}, 1000, 720, {724, 540, 1024, 740}},
        // Negative sizes halve toward zero too.
        {"negative parent size", {0, 0, 10, 10}, {0, 0, -3, -3}, 100, 100, {94, 94, 104, 104}},
    };
    for (const Case& c : cases) {
        const Box got = CentreOver(c.dialog, c.parent, c.normalLeft, c.normalTop, kWork);
        EXPECT_EQ(got.left, c.want.left) << c.name;
        EXPECT_EQ(got.top, c.want.top) << c.name;
        EXPECT_EQ(got.right, c.want.right) << c.name;
        EXPECT_EQ(got.bottom, c.want.bottom) << c.name;
    }
}

TEST(Centring, WorkAreaNeedNotStartAtZero) {
    const Box work = {100, 50, 900, 650};
    const Box got = CentreOver({0, 0, 200, 100}, {0, 0, 100, 100}, 0, 0, work);
    EXPECT_EQ(got.left, 100);
    EXPECT_EQ(got.top, 50);
}

TEST(FitInside, ShrinksToTheWorkAreaAndMovesInWithTheCaptionInReach) {
    const Box work = {0, 0, 1024, 728}; // a 1024 x 768 screen above a 40-pixel task bar
    const struct {
        const char* name;
        Box window;
        Box want;
    } cases[] = {
        {"inside stays", {100, 100, 500, 400}, {100, 100, 500, 400}},
        {"taller than the area", {200, -20, 650, 780}, {200, 0, 650, 728}},
        {"wider and taller", {-50, -50, 1200, 900}, {0, 0, 1024, 728}},
        {"past the right and bottom", {900, 700, 1100, 800}, {824, 628, 1024, 728}},
        {"past the left and top", {-30, -10, 170, 90}, {0, 0, 200, 100}},
        {"exactly the area", {0, 0, 1024, 728}, {0, 0, 1024, 728}},
    };
    for (const auto& c : cases) {
        const Box got = FitInside(c.window, work);
        EXPECT_EQ(got.left, c.want.left) << c.name;
        EXPECT_EQ(got.top, c.want.top) << c.name;
        EXPECT_EQ(got.right, c.want.right) << c.name;
        EXPECT_EQ(got.bottom, c.want.bottom) << c.name;
    }
    // A work area that does not start at the origin, on a second monitor.
    const Box got = FitInside({1900, 100, 2300, 1400}, {1920, 0, 3200, 1040});
    EXPECT_EQ(got.left, 1920);
    EXPECT_EQ(got.top, 0);
    EXPECT_EQ(got.right, 2320);
    EXPECT_EQ(got.bottom, 1040);
}

} // namespace
