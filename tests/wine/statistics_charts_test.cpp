// The Statistics charts drawn into a memory bitmap, read back at the points that their geometry
// gives: the marks of each kind, the cut mark, the bars, and the sentence that stands in for a
// chart with nothing to show; and their labels at 96 and 144 DPI.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "stats/StatisticsCharts.h"

namespace {

constexpr int32_t kToday = 20810;
const ChartColours kColours = MakeChartColours(kDefaultSystemColours);
// The bitmap starts in a colour that no chart uses, to show what a chart left unpainted.
constexpr COLORREF kUnpainted = RGB(255, 0, 255);

// A 32-bit top-down DIB section selected into a memory DC, read pixel by pixel.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        previous_ = SelectObject(dc_, bitmap_);
        for (int i = 0; i < width * height; ++i) {
            bits_[i] = 0xFF00FF; // kUnpainted as BGRA
        }
    }
    ~Canvas() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return dc_; }

    COLORREF At(int x, int y) const {
        GdiFlush();
        const uint32_t pixel = bits_[y * width_ + x];
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }

    // How many pixels of the rectangle have the colour.
    int Count(const RECT& rect, COLORREF colour) const {
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                count += At(x, y) == colour;
            }
        }
        return count;
    }

    // How many pixels outside the rectangle were painted.
    int PaintedOutside(const RECT& rect) const {
        const RECT all = {0, 0, width_, height_};
        return all.right * all.bottom - Count(all, kUnpainted) - (rect.right - rect.left) * (rect.bottom - rect.top) +
               Count(rect, kUnpainted);
    }

private:
    int width_;
    int height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    uint32_t* bits_ = nullptr;
};

std::string Hex(COLORREF colour) {
    char text[16];
    wsprintfA(text, "%06lX", static_cast<unsigned long>(colour));
    return text;
}

#define EXPECT_COLOUR(canvas, x, y, colour) \
    EXPECT_EQ(Hex((canvas).At(x, y)), Hex(colour)) << "at " << (x) << "," << (y)

void Add(HistoryRecords& records, int32_t minutes, EntryKind kind, RecordTime time = kNoTime) {
    ASSERT_TRUE(records.Append({minutes, time, kind, false}));
}

RecordTime OnDay(int32_t day) { return {day * 1440 + 600, 60}; }

// The chart's area sits away from the bitmap's corner, so that a chart that drew from (0, 0)
// instead of from its area shows.
const RECT kArea = {10, 20, 10 + 600, 20 + 260};

} // namespace

TEST(StatisticsCharts, GapChartMarksEachKindAndCutsGapsOfMoreThanADay) {
    HistoryRecords records;
    Add(records, 30, EntryKind::Smoke);
    Add(records, 200, EntryKind::Cheat);
    Add(records, 400, EntryKind::Bulk);
    Add(records, 3000, EntryKind::Smoke);
    Add(records, 60, EntryKind::Smoke);
    Canvas canvas(620, 300);
    DrawGapChart(canvas.Dc(), kArea, records, kAllHistory, kToday, 96, kColours);
    const GapGeometry geometry = GapChartGeometry(canvas.Dc(), kArea, records, kAllHistory, kToday, 96);
    ASSERT_EQ(geometry.scaleTop, 1440);
    ASSERT_GT(geometry.plot.Height(), 100);

    EXPECT_EQ(canvas.Count(kArea, kUnpainted), 0) << "the whole area is painted";
    EXPECT_EQ(canvas.PaintedOutside(kArea), 0) << "nothing is painted outside it";

    EXPECT_COLOUR(canvas, geometry.X(1), geometry.Y(200), kColours.cheat);
    EXPECT_COLOUR(canvas, geometry.X(2), geometry.Y(400), kColours.bulk);
    EXPECT_COLOUR(canvas, geometry.X(4), geometry.Y(60), kColours.smoke);
    // The gap of more than a day: its mark on the top line, and the cut mark above it.
    EXPECT_COLOUR(canvas, geometry.X(3), geometry.plot.top, kColours.smoke);
    EXPECT_COLOUR(canvas, geometry.X(3), geometry.plot.top - 4, kColours.cut);
    EXPECT_COLOUR(canvas, geometry.X(2), geometry.plot.top - 4, kColours.background);
    // Above a mark, below the top, nothing but background.
    EXPECT_COLOUR(canvas, geometry.X(2), geometry.Y(1000), kColours.background);
    // The moving average: at the third record the mean of the first three.
    EXPECT_COLOUR(canvas, geometry.X(2), geometry.Y((30 + 200 + 400) / 3.0), kColours.average);
    // The axes.
    EXPECT_COLOUR(canvas, geometry.plot.left - 1, (geometry.plot.top + geometry.plot.bottom) / 2, kColours.axis);
    EXPECT_COLOUR(canvas, (geometry.plot.left + geometry.plot.right) / 2, geometry.plot.bottom, kColours.axis);
}

TEST(StatisticsCharts, GapChartOfManyRecordsKeepsEveryColumnsKindsInSight) {
    // More records than pixel columns: each column shows its lowest and highest gap per kind.
    HistoryRecords records;
    for (int i = 0; i < 20000; ++i) {
        Add(records, i % 100 == 50 ? 900 : i % 2 ? 500 : 60, i % 100 == 50 ? EntryKind::Cheat : EntryKind::Smoke);
    }
    Canvas canvas(620, 300);
    DrawGapChart(canvas.Dc(), kArea, records, kAllHistory, kToday, 96, kColours);
    const GapGeometry geometry = GapChartGeometry(canvas.Dc(), kArea, records, kAllHistory, kToday, 96);
    ASSERT_GT(records.Count(), static_cast<size_t>(geometry.plot.Width()));
    const size_t cheat = 10050; // one of the Cheat records, far above the Smoke ones
    EXPECT_COLOUR(canvas, geometry.X(cheat), geometry.Y(900), kColours.cheat);
    EXPECT_COLOUR(canvas, geometry.X(cheat), geometry.Y(940), kColours.background);
    // The Smoke records of a column span their lowest to their highest gap.
    EXPECT_COLOUR(canvas, geometry.X(5000), geometry.Y(150), kColours.smoke);
    EXPECT_COLOUR(canvas, geometry.X(5000), geometry.Y(480), kColours.smoke);
    EXPECT_COLOUR(canvas, geometry.X(5000), geometry.Y(600), kColours.background);
}

TEST(StatisticsCharts, DayChartHasThirtyBarsWithTodayAtTheRight) {
    HistoryRecords records;
    for (int i = 0; i < 4; ++i) {
        Add(records, 60, EntryKind::Smoke, OnDay(kToday));
    }
    for (int i = 0; i < 3; ++i) {
        Add(records, 60, EntryKind::Bulk, OnDay(kToday - 9));
    }
    Add(records, 60, EntryKind::Cheat, OnDay(kToday - 29));
    Add(records, 60, EntryKind::Smoke, OnDay(kToday - 30)); // a day too early
    Add(records, 60, EntryKind::Smoke);                      // no date
    Canvas canvas(620, 300);
    DrawDayChart(canvas.Dc(), kArea, records, kToday, 96, kColours);
    const DayGeometry geometry = DayChartGeometry(canvas.Dc(), kArea, records, kToday, 96);
    ASSERT_EQ(geometry.scaleTop, 4u);

    EXPECT_EQ(canvas.Count(kArea, kUnpainted), 0);
    EXPECT_EQ(canvas.PaintedOutside(kArea), 0);

    const struct {
        int index;
        uint32_t count;
    } bars[] = {{29, 4}, {20, 3}, {0, 1}};
    for (const auto& b : bars) {
        const PixelBox bar = geometry.Bar(b.index, b.count);
        const int middle = (bar.left + bar.right) / 2;
        EXPECT_COLOUR(canvas, middle, (bar.top + bar.bottom) / 2, kColours.bar) << "bar " << b.index;
        EXPECT_COLOUR(canvas, middle, bar.top, kColours.bar) << "bar " << b.index;
        EXPECT_COLOUR(canvas, middle, bar.top - 2, kColours.background) << "bar " << b.index;
    }
    EXPECT_GE(geometry.Bar(29, 4).right, geometry.plot.right - 3) << "today ends the chart";
    // A day without a cigarette: an empty outline on the base line, nothing above it.
    const PixelBox empty = geometry.Bar(25, 0);
    EXPECT_COLOUR(canvas, empty.left, empty.bottom - 2, kColours.bar);
    EXPECT_COLOUR(canvas, (empty.left + empty.right) / 2, empty.bottom - 2, kColours.background);
    EXPECT_COLOUR(canvas, (empty.left + empty.right) / 2, empty.bottom - 10, kColours.background);
}

TEST(StatisticsCharts, NothingToShowIsSaidInWordsWithoutAxes) {
    HistoryRecords none;
    HistoryRecords undated;
    Add(undated, 60, EntryKind::Smoke);
    HistoryRecords longAgo;
    Add(longAgo, 60, EntryKind::Smoke, OnDay(kToday - 30));
    const struct {
        const char* name;
        const HistoryRecords& records;
        bool gapChart;
        ChartPeriod period;
    } cases[] = {{"no records, gaps", none, true, kAllHistory},
                 {"no records, days", none, false, kAllHistory},
                 {"no dates, days", undated, false, kAllHistory},
                 {"nothing in 30 days, days", longAgo, false, kAllHistory},
                 {"nothing in 30 days, gaps of the last 30 days", longAgo, true, kLast30Days}};
    for (const auto& c : cases) {
        Canvas canvas(620, 300);
        if (c.gapChart) {
            DrawGapChart(canvas.Dc(), kArea, c.records, c.period, kToday, 96, kColours);
        } else {
            DrawDayChart(canvas.Dc(), kArea, c.records, kToday, 96, kColours);
        }
        EXPECT_EQ(canvas.Count(kArea, kUnpainted), 0) << c.name;
        EXPECT_EQ(canvas.Count(kArea, kColours.bar), 0) << c.name << ": no bars";
        const int text = (kArea.right - kArea.left) * (kArea.bottom - kArea.top) - canvas.Count(kArea, kColours.background);
        EXPECT_GT(text, 100) << c.name << ": a sentence is written";
        // The sentence sits in the middle of the area, and nothing else is drawn: no axes.
        const RECT middle = {kArea.left, (kArea.top + kArea.bottom) / 2 - 15, kArea.right, (kArea.top + kArea.bottom) / 2 + 15};
        EXPECT_EQ(canvas.Count(middle, kColours.background), (middle.right - middle.left) * (middle.bottom - middle.top) - text)
            << c.name;
    }
}

TEST(StatisticsCharts, TinyAreasDrawWithinThemAndLeaveTheDcAsItWas) {
    HistoryRecords records;
    for (int i = 0; i < 50; ++i) {
        Add(records, i * 70, i % 3 ? EntryKind::Smoke : EntryKind::Cheat, OnDay(kToday - i % 40));
    }
    const RECT areas[] = {{5, 5, 5, 5}, {5, 5, 6, 6}, {5, 5, 40, 30}, {5, 5, 120, 60}, {40, 40, 5, 5}};
    for (const RECT& area : areas) {
        Canvas canvas(200, 100);
        HDC dc = canvas.Dc();
        const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
        const HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
        const HGDIOBJ brush = GetCurrentObject(dc, OBJ_BRUSH);
        SetTextColor(dc, RGB(1, 2, 3));
        DrawGapChart(dc, area, records, kAllHistory, kToday, 144, kColours);
        DrawDayChart(dc, area, records, kToday, 144, kColours);
        const RECT painted = {area.left, area.top, area.right > area.left ? area.right : area.left,
                              area.bottom > area.top ? area.bottom : area.top};
        EXPECT_EQ(canvas.PaintedOutside(painted), 0) << area.left << "," << area.top << "," << area.right;
        EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
        EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
        EXPECT_EQ(GetBkMode(dc), OPAQUE);
    }
}

namespace {

// Where the text went: every label inside the area, none over another, each with ink in it.
void ExpectLabelsWhole(const Canvas& canvas, const ChartLabels& labels, const RECT& area, const std::string& name) {
    for (int i = 0; i < labels.count; ++i) {
        const RECT& box = labels.boxes[i];
        EXPECT_TRUE(box.left >= area.left && box.top >= area.top && box.right <= area.right && box.bottom <= area.bottom)
            << name << ": label " << i << " at " << box.left << "," << box.top << "," << box.right << "," << box.bottom;
        EXPECT_GT(canvas.Count(box, kColours.text), 0) << name << ": label " << i << " is written";
        for (int j = 0; j < i; ++j) {
            const RECT& other = labels.boxes[j];
            const bool apart = box.right <= other.left || other.right <= box.left || box.bottom <= other.top ||
                               other.bottom <= box.top;
            EXPECT_TRUE(apart) << name << ": labels " << j << " and " << i << " overlap";
        }
    }
}

int LabelHeight(const ChartLabels& labels) { return labels.count > 0 ? labels.boxes[0].bottom - labels.boxes[0].top : 0; }

RECT Scaled(const RECT& r, int dpi) {
    return {MulDiv(r.left, dpi, 96), MulDiv(r.top, dpi, 96), MulDiv(r.right, dpi, 96), MulDiv(r.bottom, dpi, 96)};
}

// A colour anywhere in the rows from y - 1 to y + 1 of column x: a line two pixels wide covers
// two of them.
bool NearRow(const Canvas& canvas, int x, int y, COLORREF colour) {
    return canvas.At(x, y - 1) == colour || canvas.At(x, y) == colour || canvas.At(x, y + 1) == colour;
}

} // namespace

TEST(StatisticsCharts, AtEachDpiTheTextGrowsAndEveryLabelStaysWholeAndApart) {
    HistoryRecords records;
    for (int i = 0; i < 60; ++i) {
        Add(records, i == 40 ? 3000 : 30 + i * 7, i % 5 == 0 ? EntryKind::Cheat : i % 7 == 0 ? EntryKind::Bulk : EntryKind::Smoke,
            OnDay(kToday - i / 2));
    }
    // The window's charts at their template sizes, and the smallest window's.
    const RECT areas[] = {{5, 5, 5 + 430, 5 + 155}, {5, 5, 5 + 345, 5 + 100}};
    for (const RECT& area96 : areas) {
        int heights[2][2] = {};
        for (int d = 0; d < 2; ++d) {
            const int dpi = d == 0 ? 96 : 144;
            const RECT area = Scaled(area96, dpi);
            const std::string name = std::to_string(dpi) + " DPI, " + std::to_string(area96.right - area96.left) + " wide";
            Canvas canvas(area.right + 5, area.bottom + 5);
            ChartLabels gap;
            DrawGapChart(canvas.Dc(), area, records, kAllHistory, kToday, dpi, kColours, &gap);
            ExpectLabelsWhole(canvas, gap, area, name + ", gaps");
            // The legend (three kinds, the average, the cut), the scale's three and the two
            // record numbers; at the smallest size the legend's last entries make way.
            if (&area96 == &areas[0]) {
                EXPECT_EQ(gap.count, 3 + 5 + 2) << name;
            } else {
                EXPECT_GE(gap.count, 3 + 3 + 2) << name;
            }
            Canvas days(area.right + 5, area.bottom + 5);
            ChartLabels day;
            DrawDayChart(days.Dc(), area, records, kToday, dpi, kColours, &day);
            ExpectLabelsWhole(days, day, area, name + ", days");
            EXPECT_GE(day.count, 3 + 3) << name << ": the scale's three and at least three days";
            heights[d][0] = LabelHeight(gap);
            heights[d][1] = LabelHeight(day);
        }
        for (int chart = 0; chart < 2; ++chart) {
            const double ratio = static_cast<double>(heights[1][chart]) / heights[0][chart];
            EXPECT_NEAR(ratio, 1.5, 0.1) << "chart " << chart << ": " << heights[0][chart] << " and " << heights[1][chart];
        }
    }
}

TEST(StatisticsCharts, MarksAndLinesGrowWithTheDpi) {
    HistoryRecords records;
    Add(records, 300, EntryKind::Smoke);
    Add(records, 300, EntryKind::Smoke);
    for (int dpi : {96, 144}) {
        const RECT area = Scaled(kArea, dpi);
        Canvas canvas(area.right + 5, area.bottom + 5);
        DrawGapChart(canvas.Dc(), area, records, kAllHistory, kToday, dpi, kColours);
        const GapGeometry geometry = GapChartGeometry(canvas.Dc(), area, records, kAllHistory, kToday, dpi);
        const int radius = ChartScale{dpi}.Px(3);
        const int x = geometry.X(0);
        const int y = geometry.Y(300);
        EXPECT_COLOUR(canvas, x, y - radius + 1, kColours.smoke) << dpi;
        EXPECT_COLOUR(canvas, x, y - radius - 2, kColours.background) << dpi;
        // The axis is as wide as a pixel at 96 DPI is on the screen.
        const int axis = ChartScale{dpi}.Px(1);
        EXPECT_COLOUR(canvas, geometry.plot.left - axis, geometry.Y(150), kColours.axis) << dpi;
        EXPECT_COLOUR(canvas, geometry.plot.left - axis - 1, geometry.Y(150), kColours.background) << dpi;
    }
}

TEST(StatisticsCharts, ADayWithOneCigaretteStandsAboveTheEmptyDaysMark) {
    HistoryRecords records;
    for (int i = 0; i < 79; ++i) {
        Add(records, 20, EntryKind::Bulk, OnDay(kToday));
    }
    Add(records, 60, EntryKind::Smoke, OnDay(kToday - 1));
    const RECT area = {10, 20, 10 + 600, 20 + 80}; // a short plot: one is a tiny share of 80
    Canvas canvas(620, 120);
    DrawDayChart(canvas.Dc(), area, records, kToday, 96, kColours);
    const DayGeometry geometry = DayChartGeometry(canvas.Dc(), area, records, kToday, 96);
    ASSERT_EQ(geometry.scaleTop, 80u);
    const PixelBox one = geometry.Bar(28, 1);
    const PixelBox empty = geometry.Bar(27, 0);
    const int middle = (one.left + one.right) / 2;
    // Above the empty day's outline, the one cigarette's bar; the empty day has nothing there.
    const int above = one.bottom - geometry.emptyMark - 2;
    EXPECT_COLOUR(canvas, middle, above, kColours.bar);
    EXPECT_COLOUR(canvas, (empty.left + empty.right) / 2, above, kColours.background);
}

TEST(StatisticsCharts, RecordsDatedAfterTodayShowOnToday) {
    // Made further east, or before the clock went back: their own day is after today.
    HistoryRecords records;
    Add(records, 60, EntryKind::Smoke, OnDay(kToday + 1));
    Add(records, 60, EntryKind::Smoke, OnDay(kToday + 1));
    Canvas canvas(620, 300);
    ChartLabels labels;
    DrawDayChart(canvas.Dc(), kArea, records, kToday, 96, kColours, &labels);
    const DayGeometry geometry = DayChartGeometry(canvas.Dc(), kArea, records, kToday, 96);
    EXPECT_GT(canvas.Count(kArea, kColours.axis), 0) << "a chart, not the sentence of an empty month";
    const PixelBox today = geometry.Bar(kChartDays - 1, 2);
    EXPECT_EQ(today.top, geometry.plot.top) << "both on today, the scale's top";
    EXPECT_COLOUR(canvas, (today.left + today.right) / 2, today.top + 1, kColours.bar);
}

TEST(StatisticsCharts, AnAverageAboveTheTopRunsAlongItInDashesOfTheCutColour) {
    // A break of two months: the mean of the last 20 stays above a day for the 20 records that
    // follow it, then comes back down.
    HistoryRecords records;
    for (int i = 0; i < 5; ++i) {
        Add(records, 30, EntryKind::Smoke);
    }
    Add(records, 86400, EntryKind::Smoke);
    for (int i = 0; i < 40; ++i) {
        Add(records, 30, EntryKind::Smoke);
    }
    Canvas canvas(620, 300);
    DrawGapChart(canvas.Dc(), kArea, records, kAllHistory, kToday, 96, kColours);
    const GapGeometry geometry = GapChartGeometry(canvas.Dc(), kArea, records, kAllHistory, kToday, 96);
    ASSERT_EQ(geometry.scaleTop, kGapCutMinutes);
    // Off the plot, from the seventh record to the twenty-fourth: on its top row, in dashes of
    // the cut's colour, not in the average's line.
    int dashed = 0;
    int between = 0;
    for (int x = geometry.X(7); x < geometry.X(24); ++x) {
        EXPECT_FALSE(NearRow(canvas, x, geometry.plot.top, kColours.average)) << x;
        if (NearRow(canvas, x, geometry.plot.top, kColours.cut)) {
            ++dashed;
        } else {
            ++between;
        }
    }
    EXPECT_GT(dashed, 40);
    EXPECT_GT(between, 40) << "dashes, not a line that differs only in colour";
    // Back on the plot after the twentieth record: in the average's own colour, where it is.
    const size_t back = 35;
    EXPECT_TRUE(NearRow(canvas, geometry.X(back), geometry.Y(30), kColours.average));
    EXPECT_FALSE(NearRow(canvas, geometry.X(back), geometry.plot.top, kColours.cut));
}

namespace {

// Schemes of every kind: Windows' default, a black window without high contrast, and the
// black high-contrast scheme.
const struct {
    const char* name;
    SystemColours system;
} kSchemes[] = {
    {"default", kDefaultSystemColours},
    {"black window", {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), false}},
    {"high contrast black",
     {RGB(0, 0, 0), RGB(255, 255, 255), RGB(26, 235, 255), RGB(255, 255, 0), RGB(63, 242, 63), true}},
};

bool InsideAny(const ChartLabels& labels, int x, int y) {
    for (int i = 0; i < labels.count; ++i) {
        const RECT& box = labels.boxes[i];
        if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) {
            return true;
        }
    }
    return false;
}

// The pixels of the area, labels aside, that are none of the chart's colours.
int Strangers(const Canvas& canvas, const RECT& area, const ChartLabels& labels, const ChartColours& c) {
    const COLORREF known[] = {c.background, c.text, c.axis, c.grid, c.smoke, c.cheat, c.bulk, c.average, c.cut, c.bar};
    int strangers = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (InsideAny(labels, x, y)) {
                continue;
            }
            const COLORREF pixel = canvas.At(x, y);
            bool found = false;
            for (COLORREF colour : known) {
                found = found || pixel == colour;
            }
            strangers += !found;
        }
    }
    return strangers;
}

// Which pixels of the square of `half` pixels around (x, y) are not the background.
std::string Shape(const Canvas& canvas, int x, int y, int half, COLORREF background) {
    std::string shape;
    for (int dy = -half; dy <= half; ++dy) {
        for (int dx = -half; dx <= half; ++dx) {
            shape += canvas.At(x + dx, y + dy) == background ? '.' : '#';
        }
        shape += '\n';
    }
    return shape;
}

} // namespace

TEST(StatisticsCharts, InEverySchemeTheChartsDrawOnlyInItsColours) {
    HistoryRecords records;
    for (int i = 0; i < 60; ++i) {
        Add(records, i == 40 ? 3000 : 30 + i * 7, i % 5 == 0 ? EntryKind::Cheat : i % 7 == 0 ? EntryKind::Bulk : EntryKind::Smoke,
            OnDay(kToday - i / 2));
    }
    HistoryRecords many; // more records than columns: spans, not marks
    for (int i = 0; i < 5000; ++i) {
        Add(many, i % 2 ? 500 : 60, i % 9 == 0 ? EntryKind::Cheat : i % 13 == 0 ? EntryKind::Bulk : EntryKind::Smoke);
    }
    for (const auto& scheme : kSchemes) {
        const ChartColours colours = MakeChartColours(scheme.system);
        for (const HistoryRecords* history : {&records, &many}) {
            Canvas gaps(620, 300);
            ChartLabels gapLabels;
            DrawGapChart(gaps.Dc(), kArea, *history, kAllHistory, kToday, 96, colours, &gapLabels);
            EXPECT_EQ(Strangers(gaps, kArea, gapLabels, colours), 0) << scheme.name << ", gaps of " << history->Count();
            EXPECT_GT(gaps.Count(kArea, colours.background), 10000) << scheme.name;
        }
        Canvas days(620, 300);
        ChartLabels dayLabels;
        DrawDayChart(days.Dc(), kArea, records, kToday, 96, colours, &dayLabels);
        EXPECT_EQ(Strangers(days, kArea, dayLabels, colours), 0) << scheme.name << ", days";
        EXPECT_GT(days.Count(kArea, colours.bar), 1000) << scheme.name;
    }
}

TEST(StatisticsCharts, TheKindsDifferInShapeWhereTheyShareOneColour) {
    // A high-contrast scheme whose other colours vanish into the window: every kind in white.
    const ChartColours flat = MakeChartColours({RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), true});
    ASSERT_EQ(flat.smoke, flat.cheat);
    ASSERT_EQ(flat.cheat, flat.bulk);
    // One mark of each kind far above the average's line and the grid.
    HistoryRecords records;
    for (int i = 0; i < 20; ++i) {
        Add(records, 30, EntryKind::Smoke);
    }
    Add(records, 1000, EntryKind::Smoke);
    Add(records, 1000, EntryKind::Cheat);
    Add(records, 1000, EntryKind::Bulk);
    for (int dpi : {96, 144}) {
        const RECT area = Scaled(kArea, dpi);
        Canvas canvas(area.right + 5, area.bottom + 5);
        DrawGapChart(canvas.Dc(), area, records, kAllHistory, kToday, dpi, flat);
        const GapGeometry geometry = GapChartGeometry(canvas.Dc(), area, records, kAllHistory, kToday, dpi);
        const int half = ChartScale{dpi}.Px(5);
        const std::string smoke = Shape(canvas, geometry.X(20), geometry.Y(1000), half, flat.background);
        const std::string cheat = Shape(canvas, geometry.X(21), geometry.Y(1000), half, flat.background);
        const std::string bulk = Shape(canvas, geometry.X(22), geometry.Y(1000), half, flat.background);
        EXPECT_NE(smoke, cheat) << dpi << " DPI:\n" << smoke << cheat;
        EXPECT_NE(cheat, bulk) << dpi << " DPI:\n" << cheat << bulk;
        EXPECT_NE(smoke, bulk) << dpi << " DPI:\n" << smoke << bulk;
    }
}

namespace {

// A year of history ending today, with a typical gap known for each day: every gap within a
// day is that day's, from 60 minutes a year ago growing to 105 today on weekdays, and 150 at
// weekends. The days run from 07:00 to 23:00; the first cigarette of each follows the night.
struct YearOfHistory {
    static constexpr int kDays = 365;
    HistoryRecords records;
    YearOfHistory() {
        int32_t last = (kToday - kDays) * 1440 + 23 * 60;
        for (int k = 0; k < kDays; ++k) {
            const int32_t day = kToday - kDays + 1 + k;
            const int32_t gap = Typical(k);
            for (int32_t minute = 7 * 60; minute <= 23 * 60; minute += gap) {
                const int32_t at = day * 1440 + minute;
                Add(records, at - last, EntryKind::Smoke, {at, 60});
                last = at;
            }
        }
    }
    // The typical gap of day k, 0 the first of the year.
    static int32_t Typical(int k) {
        const int32_t day = kToday - kDays + 1 + k;
        const int weekday = ((day + 4) % 7 + 7) % 7; // 0 Sunday
        return weekday == 0 || weekday == 6 ? 150 : 60 + k / 8;
    }
    // Its average of the last 7 days.
    static double Average(int k) {
        double sum = 0;
        int count = 0;
        for (int j = k - 6; j <= k; ++j) {
            if (j >= 0) {
                sum += Typical(j);
                ++count;
            }
        }
        return sum / count;
    }
};

} // namespace

// A year of history in every period at 96 and 144 DPI: the last 30 days one by one, longer
// periods as the typical gap of each day with the average of the last 7; in the smallest
// window's chart the year no longer fits day by day, and shows by week.
TEST(StatisticsCharts, AYearOfHistoryReadsDayByDayWithItsAverage) {
    const YearOfHistory year;
    struct Case {
        ChartPeriod period;
        RECT area96;
        GapChartMode mode;
        size_t points; // records, days or weeks
    };
    const RECT window = {5, 5, 5 + 430, 5 + 155};
    const RECT smallest = {5, 5, 5 + 255, 5 + 100};
    const Case cases[] = {
        {kLast30Days, window, GapChartMode::kRecords, 0},
        {kLast90Days, window, GapChartMode::kDays, 90},
        {kLastYear, window, GapChartMode::kDays, 365},
        {kAllHistory, window, GapChartMode::kDays, 365},
        {kAllHistory, smallest, GapChartMode::kWeeks, 53},
    };
    for (const Case& c : cases) {
        for (int dpi : {96, 144}) {
            const std::string name = std::string(PeriodName(c.period)) + " at " + std::to_string(dpi) + " DPI, " +
                                     std::to_string(c.area96.right - c.area96.left) + " wide";
            SCOPED_TRACE(name);
            const RECT area = Scaled(c.area96, dpi);
            Canvas canvas(area.right + 5, area.bottom + 5);
            ChartLabels labels;
            DrawGapChart(canvas.Dc(), area, year.records, c.period, kToday, dpi, kColours, &labels);
            GapChartMode mode;
            const GapGeometry geometry = GapChartGeometry(canvas.Dc(), area, year.records, c.period, kToday, dpi, &mode);
            ASSERT_EQ(mode, c.mode);
            // The columns that the drawing reports make the same choice, for the words that say
            // what it shows.
            EXPECT_EQ(GapSeries(year.records, c.period, kToday, labels.columns).Mode(), c.mode);
            ExpectLabelsWhole(canvas, labels, area, name);
            EXPECT_EQ(canvas.Count(area, kUnpainted), 0);
            if (mode == GapChartMode::kRecords) {
                EXPECT_LE(geometry.count, static_cast<size_t>(geometry.plot.Width()));
                EXPECT_GT(geometry.count, 200u) << "the records of the last 30 days";
                continue;
            }
            EXPECT_EQ(geometry.count, c.points);
            if (mode == GapChartMode::kWeeks) {
                // A week's median is that of its weekdays, which hold most of its gaps.
                EXPECT_EQ(geometry.scaleTop, 120);
                EXPECT_GE(labels.count, 3 + 1 + 2) << "the scale's three, the legend's first, the first day and today";
                continue;
            }
            EXPECT_EQ(geometry.scaleTop, 180) << "over the highest typical gap, 150";
            EXPECT_GE(labels.count, 3 + 2 + 2) << "the scale's three, the legend's two, the first day and today";
            // A weekday, a weekend day and today, each at its typical gap, with the average of
            // the last 7 days between them; nothing above the weekends.
            for (size_t i : {geometry.count - 12, geometry.count - 11, geometry.count - 4, geometry.count - 1}) {
                const int k = static_cast<int>(YearOfHistory::kDays - geometry.count + i);
                const int x = geometry.X(i);
                EXPECT_TRUE(NearRow(canvas, x, geometry.Y(YearOfHistory::Typical(k)), kColours.smoke)) << "day " << k;
                EXPECT_TRUE(NearRow(canvas, x, geometry.Y(YearOfHistory::Average(k)), kColours.average)) << "day " << k;
                EXPECT_COLOUR(canvas, x, geometry.Y(170), kColours.background) << "day " << k;
            }
        }
    }
}

// Six years in the smallest window's chart: more weeks than pixel columns. Where a column holds
// two weeks, one of 60 minutes and one of 150, it shows one bar between them, as a column of
// many records does; the average's line (105, the mean of two of each) still runs through.
TEST(StatisticsCharts, WeeksThatShareAColumnShowOneBarFromTheLowestToTheHighest) {
    HistoryRecords records;
    constexpr int kDays = 6 * 365;
    int32_t last = (kToday - kDays) * 1440;
    for (int32_t day = kToday - kDays + 1; day <= kToday; ++day) {
        const int32_t gap = WeekStart(day) / 7 % 2 ? 150 : 60;
        for (int i = 0; i < 3; ++i) {
            const int32_t at = day * 1440 + 8 * 60 + i * gap;
            Add(records, at - last, EntryKind::Smoke, {at, 60});
            last = at;
        }
    }
    const RECT area = {5, 5, 5 + 255, 5 + 100};
    Canvas canvas(area.right + 5, area.bottom + 5);
    DrawGapChart(canvas.Dc(), area, records, kAllHistory, kToday, 96, kColours);
    GapChartMode mode;
    const GapGeometry geometry = GapChartGeometry(canvas.Dc(), area, records, kAllHistory, kToday, 96, &mode);
    ASSERT_EQ(mode, GapChartMode::kWeeks);
    ASSERT_GT(geometry.count, static_cast<size_t>(geometry.plot.Width()));
    ASSERT_EQ(geometry.scaleTop, 180);
    int bars = 0;
    for (size_t i = 1; i + 1 < geometry.count; ++i) {
        if (geometry.X(i) == geometry.X(i + 1) && geometry.X(i) != geometry.X(i - 1)) {
            // Weeks i and i + 1 alone in their column: one of each.
            EXPECT_COLOUR(canvas, geometry.X(i), geometry.Y(80), kColours.smoke) << "week " << i;
            ++bars;
        }
    }
    EXPECT_GT(bars, 10);
    EXPECT_GT(canvas.Count(area, kColours.average), 0) << "the average's line";
}
