// The Statistics charts drawn into a memory bitmap, read back at the points that their geometry
// gives: the marks of each kind, the cut mark, the bars, and the sentence that stands in for a
// chart with nothing to show.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "stats/StatisticsCharts.h"

namespace {

constexpr int32_t kToday = 20810;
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
    DrawGapChart(canvas.Dc(), kArea, records);
    const GapGeometry geometry = GapChartGeometry(canvas.Dc(), kArea, records);
    ASSERT_EQ(geometry.scaleTop, 1440);
    ASSERT_GT(geometry.plot.Height(), 100);

    EXPECT_EQ(canvas.Count(kArea, kUnpainted), 0) << "the whole area is painted";
    EXPECT_EQ(canvas.PaintedOutside(kArea), 0) << "nothing is painted outside it";

    EXPECT_COLOUR(canvas, geometry.X(1), geometry.Y(200), kCheatColour);
    EXPECT_COLOUR(canvas, geometry.X(2), geometry.Y(400), kBulkColour);
    EXPECT_COLOUR(canvas, geometry.X(4), geometry.Y(60), kSmokeColour);
    // The gap of more than a day: its mark on the top line, and the cut mark above it.
    EXPECT_COLOUR(canvas, geometry.X(3), geometry.plot.top, kSmokeColour);
    EXPECT_COLOUR(canvas, geometry.X(3), geometry.plot.top - 4, kCutColour);
    EXPECT_COLOUR(canvas, geometry.X(2), geometry.plot.top - 4, kChartBackground);
    // Above a mark, below the top, nothing but background.
    EXPECT_COLOUR(canvas, geometry.X(2), geometry.Y(1000), kChartBackground);
    // The moving average: at the third record the mean of the first three.
    EXPECT_COLOUR(canvas, geometry.X(2), geometry.Y((30 + 200 + 400) / 3.0), kAverageColour);
    // The axes.
    EXPECT_COLOUR(canvas, geometry.plot.left - 1, (geometry.plot.top + geometry.plot.bottom) / 2, kChartAxis);
    EXPECT_COLOUR(canvas, (geometry.plot.left + geometry.plot.right) / 2, geometry.plot.bottom, kChartAxis);
}

TEST(StatisticsCharts, GapChartOfManyRecordsKeepsEveryColumnsKindsInSight) {
    // More records than pixel columns: each column shows its lowest and highest gap per kind.
    HistoryRecords records;
    for (int i = 0; i < 20000; ++i) {
        Add(records, i % 100 == 50 ? 900 : i % 2 ? 500 : 60, i % 100 == 50 ? EntryKind::Cheat : EntryKind::Smoke);
    }
    Canvas canvas(620, 300);
    DrawGapChart(canvas.Dc(), kArea, records);
    const GapGeometry geometry = GapChartGeometry(canvas.Dc(), kArea, records);
    ASSERT_GT(records.Count(), static_cast<size_t>(geometry.plot.Width()));
    const size_t cheat = 10050; // one of the Cheat records, far above the Smoke ones
    EXPECT_COLOUR(canvas, geometry.X(cheat), geometry.Y(900), kCheatColour);
    EXPECT_COLOUR(canvas, geometry.X(cheat), geometry.Y(940), kChartBackground);
    // The Smoke records of a column span their lowest to their highest gap.
    EXPECT_COLOUR(canvas, geometry.X(5000), geometry.Y(150), Pale(kSmokeColour));
    EXPECT_COLOUR(canvas, geometry.X(5000), geometry.Y(480), Pale(kSmokeColour));
    EXPECT_COLOUR(canvas, geometry.X(5000), geometry.Y(600), kChartBackground);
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
    DrawDayChart(canvas.Dc(), kArea, records, kToday);
    const DayGeometry geometry = DayChartGeometry(canvas.Dc(), kArea, records, kToday);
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
        EXPECT_COLOUR(canvas, middle, (bar.top + bar.bottom) / 2, kBarColour) << "bar " << b.index;
        EXPECT_COLOUR(canvas, middle, bar.top, kBarColour) << "bar " << b.index;
        EXPECT_COLOUR(canvas, middle, bar.top - 2, kChartBackground) << "bar " << b.index;
    }
    EXPECT_GE(geometry.Bar(29, 4).right, geometry.plot.right - 3) << "today ends the chart";
    // A day without a cigarette: an empty outline on the base line, nothing above it.
    const PixelBox empty = geometry.Bar(25, 0);
    EXPECT_COLOUR(canvas, empty.left, empty.bottom - 2, kBarColour);
    EXPECT_COLOUR(canvas, (empty.left + empty.right) / 2, empty.bottom - 2, kChartBackground);
    EXPECT_COLOUR(canvas, (empty.left + empty.right) / 2, empty.bottom - 10, kChartBackground);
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
    } cases[] = {{"no records, gaps", none, true},
                 {"no records, days", none, false},
                 {"no dates, days", undated, false},
                 {"nothing in 30 days, days", longAgo, false}};
    for (const auto& c : cases) {
        Canvas canvas(620, 300);
        if (c.gapChart) {
            DrawGapChart(canvas.Dc(), kArea, c.records);
        } else {
            DrawDayChart(canvas.Dc(), kArea, c.records, kToday);
        }
        EXPECT_EQ(canvas.Count(kArea, kUnpainted), 0) << c.name;
        EXPECT_EQ(canvas.Count(kArea, kChartAxis), 0) << c.name << ": no axes";
        EXPECT_EQ(canvas.Count(kArea, kBarColour), 0) << c.name << ": no bars";
        const int text = (kArea.right - kArea.left) * (kArea.bottom - kArea.top) - canvas.Count(kArea, kChartBackground);
        EXPECT_GT(text, 100) << c.name << ": a sentence is written";
        // The sentence sits in the middle of the area.
        const RECT middle = {kArea.left, (kArea.top + kArea.bottom) / 2 - 15, kArea.right, (kArea.top + kArea.bottom) / 2 + 15};
        EXPECT_EQ(canvas.Count(middle, kChartBackground), (middle.right - middle.left) * (middle.bottom - middle.top) - text)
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
        DrawGapChart(dc, area, records);
        DrawDayChart(dc, area, records, kToday);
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
