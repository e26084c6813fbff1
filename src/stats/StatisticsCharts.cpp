// The Statistics window's two charts, drawn with GDI into any device context.
#include "stats/StatisticsCharts.h"

#include <climits>
#include <cstring>

#include "common/FormatText.h"
#include "stats/Statistics.h"

namespace {

// Sizes at 96 DPI.
constexpr int kMarkRadius = 3;
constexpr int kTypicalRadius = 2; // the mark of a day's or a week's typical gap
constexpr int kLineWidth = 1;    // axes, grid lines and outlines
constexpr int kAverageWidth = 2; // the moving average's line
constexpr int kInset = 8;        // the legend and the sentence from the area's edge
constexpr int kDash = 4;         // the dashes and the gaps between them of a dashed line

PixelBox BoxOf(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// What a chart draws with: the DC, its scale, and the boxes of the labels written so far.
class Chart {
public:
    // Keeps the DC as it was: whatever the chart selects or sets is undone when it ends. The
    // labels' font is made for the DPI, in the face of the DC's font unless that is still the
    // system font, which no dialog shows.
    Chart(HDC dc, const RECT& area, int dpi, const ChartColours& colours, ChartLabels* labels)
        : dc_(dc), saved_(SaveDC(dc)), area_(BoxOf(area)), scale_{dpi > 0 ? dpi : 96}, colours_(colours), out_(labels) {
        HGDIOBJ face = GetCurrentObject(dc, OBJ_FONT);
        if (face == GetStockObject(SYSTEM_FONT)) {
            face = GetStockObject(DEFAULT_GUI_FONT);
        }
        LOGFONTA font = {};
        GetObjectA(face, sizeof font, &font);
        font.lfHeight = -scale_.Px(kChartFontPixels);
        font.lfWidth = 0;
        font_ = CreateFontIndirectA(&font);
        if (font_) {
            SelectObject(dc, font_);
        }
        TEXTMETRICA metrics = {};
        GetTextMetricsA(dc, &metrics);
        textHeight_ = metrics.tmHeight;
    }
    ~Chart() {
        RestoreDC(dc_, saved_);
        if (font_) {
            DeleteObject(font_);
        }
        if (out_) {
            *out_ = labels_;
        }
    }
    Chart(const Chart&) = delete;
    Chart& operator=(const Chart&) = delete;

    HDC Dc() const { return dc_; }
    const PixelBox& Area() const { return area_; }
    int Px(int at96) const { return scale_.Px(at96); }
    const ChartScale& Scale() const { return scale_; }
    const ChartColours& Colours() const { return colours_; }
    int TextHeight() const { return textHeight_; }

    int TextWidth(const char* text) const {
        SIZE size = {};
        GetTextExtentPoint32A(dc_, text, static_cast<int>(std::strlen(text)), &size);
        return size.cx;
    }

    // Writes one line of text with its top left corner at (left, top), unless it would stick
    // out of the area or cover a label already written; false when it was left out.
    bool Label(const char* text, int left, int top) {
        RECT box = {left, top, left + TextWidth(text), top + textHeight_};
        if (!Fits(box)) {
            return false;
        }
        DrawTextA(dc_, text, -1, &box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        Keep(box);
        return true;
    }

    bool Fits(const RECT& box) const {
        if (box.left < area_.left || box.top < area_.top || box.right > area_.right || box.bottom > area_.bottom) {
            return false;
        }
        for (int i = 0; i < labels_.count; ++i) {
            const RECT& other = labels_.boxes[i];
            if (box.left < other.right && other.left < box.right && box.top < other.bottom && other.top < box.bottom) {
                return false;
            }
        }
        return true;
    }

    void NoteColumns(int columns) { labels_.columns = columns; }

    void Keep(const RECT& box) {
        if (labels_.count < ChartLabels::kMost) {
            labels_.boxes[labels_.count++] = box;
        }
    }

private:
    HDC dc_;
    int saved_;
    PixelBox area_;
    ChartScale scale_;
    ChartColours colours_;
    ChartLabels* out_;
    ChartLabels labels_;
    HFONT font_ = nullptr;
    int textHeight_ = 0;
};

// Keeps all drawing inside the chart's area, and readies the DC's own pen and brush, whose
// colours each shape sets, so that a chart creates almost no GDI objects.
void StartDrawing(HDC dc, const PixelBox& area, COLORREF text) {
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, text);
    SelectObject(dc, GetStockObject(DC_PEN));
    SelectObject(dc, GetStockObject(DC_BRUSH));
}

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    const RECT rect = {left, top, right, bottom};
    SetDCBrushColor(dc, colour);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// Text with its right end at `right`, centred on the row `y`.
void LabelLeftOf(Chart& chart, int right, int y, const char* text) {
    chart.Label(text, right - chart.TextWidth(text), y - chart.TextHeight() / 2);
}

// The sentence that stands in for a chart with nothing to show, in the middle of its area.
void Sentence(Chart& chart, const char* text) {
    const PixelBox& area = chart.Area();
    RECT bounds = {area.left + chart.Px(kInset), area.top, area.right - chart.Px(kInset), area.bottom};
    RECT measured = bounds;
    DrawTextA(chart.Dc(), text, -1, &measured, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    const int height = measured.bottom - measured.top;
    bounds.top = area.top + (area.bottom - area.top - height) / 2;
    bounds.bottom = bounds.top + height;
    DrawTextA(chart.Dc(), text, -1, &bounds, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    chart.Keep(bounds);
}

// A horizontal line of dashes from `left` to `right`, `width` rows from `top` down. The dashes
// keep their places from `origin` on, so that a line drawn in pieces reads as one.
void Dashes(HDC dc, int origin, int left, int right, int top, int width, int dash, COLORREF colour) {
    const int period = 2 * dash;
    for (int start = origin + (left > origin ? (left - origin) / period * period : 0); start < right; start += period) {
        const int from = start > left ? start : left;
        const int to = start + dash < right ? start + dash : right;
        if (from < to) {
            Fill(dc, from, top, to, top + width, colour);
        }
    }
}

// A count as a label writes it: "1234".
void FormatCount(unsigned long count, char (&text)[16]) { FormatText(text, sizeof text, "%lu", count); }

// The labels of a vertical scale: its top and its half.
struct ScaleLabels {
    char top[16];
    char half[16];
};

ScaleLabels GapScaleLabels(int32_t scaleTop) {
    ScaleLabels labels;
    FormatGapLabel(scaleTop, scaleTop, labels.top);
    FormatGapLabel(scaleTop / 2, scaleTop, labels.half);
    return labels;
}

ScaleLabels DayScaleLabels(uint32_t scaleTop) {
    ScaleLabels labels;
    FormatCount(scaleTop, labels.top);
    FormatCount(scaleTop / 2, labels.half);
    return labels;
}

// Axes with a dotted line at half the scale and at its top, each with its label: a grid that
// stays light to the eye although its colour reaches the marks' contrast. The axes lie just
// outside the plot: the vertical one left of it, the base line below it.
void Axes(Chart& chart, const PixelBox& plot, int middle, const ScaleLabels& labels) {
    HDC dc = chart.Dc();
    const ChartColours& colours = chart.Colours();
    const int line = chart.Px(kLineWidth);
    Dashes(dc, plot.left, plot.left, plot.right, plot.top, line, line, colours.grid);
    Dashes(dc, plot.left, plot.left, plot.right, middle, line, line, colours.grid);
    Fill(dc, plot.left - line, plot.top, plot.left, plot.bottom + line, colours.axis);
    Fill(dc, plot.left - line, plot.bottom, plot.right, plot.bottom + line, colours.axis);
    const int labelRight = plot.left - chart.Px(kLabelGap);
    LabelLeftOf(chart, labelRight, plot.top, labels.top);
    LabelLeftOf(chart, labelRight, plot.bottom - 1, "0");
    LabelLeftOf(chart, labelRight, middle, labels.half); // the first to go when the plot is short
}

COLORREF KindColour(const Chart& chart, int kind) {
    const ChartColours& colours = chart.Colours();
    return kind == kCheatGap ? colours.cheat : kind == kBulkGap ? colours.bulk : colours.smoke;
}

// Sets the colour of the DC's pen and brush, which outline and fill the next shape.
void ShapeColour(HDC dc, COLORREF colour) {
    SetDCPenColor(dc, colour);
    SetDCBrushColor(dc, colour);
}

// A record's mark: a round one for Smoke, a diamond for Cheat, a square for Bulk. Shown by day
// or week, the typical gap's mark takes the place of the kinds': a smaller round one, radius
// kTypicalRadius, in the colour of Smoke, the most common kind.
void Mark(const Chart& chart, int kind, int x, int y, int radius = kMarkRadius) {
    HDC dc = chart.Dc();
    ShapeColour(dc, KindColour(chart, kind));
    const int r = chart.Px(radius);
    switch (kind) {
    case kCheatGap: {
        const int d = r + chart.Px(1);
        const POINT diamond[] = {{x, y - d}, {x + d, y}, {x, y + d}, {x - d, y}};
        Polygon(dc, diamond, 4);
        break;
    }
    case kBulkGap: {
        const POINT square[] = {{x - r, y - r}, {x + r, y - r}, {x + r, y + r}, {x - r, y + r}};
        Polygon(dc, square, 4);
        break;
    }
    default:
        Ellipse(dc, x - r, y - r, x + r + 1, y + r + 1);
        break;
    }
}

// The mark of a value cut at the top: a small arrow pointing up, its base `base` rows below
// its tip.
void CutMark(const Chart& chart, int x, int tip, int base) {
    HDC dc = chart.Dc();
    ShapeColour(dc, chart.Colours().cut);
    const int half = chart.Px(3);
    const POINT arrow[] = {{x, tip}, {x + half, base}, {x - half, base}};
    Polygon(dc, arrow, 3);
}

// The legend's entries on the chart's first line, from left to right: each a sample of what it
// names, then its name. An entry that does not fit is left out, with all after it.
class LegendLine {
public:
    explicit LegendLine(Chart& chart)
        : chart_(chart), top_(chart.Area().top + chart.Px(2)), middle_(top_ + chart.TextHeight() / 2),
          next_(chart.Area().left + chart.Px(kInset)) {}

    // Writes the name of an entry whose sample is `sample` wide, and keeps the sample's room
    // for the caller to draw it in; false when the entry does not fit.
    bool Add(int sample, const char* name) {
        const int width = chart_.TextWidth(name);
        if (next_ + sample + width > chart_.Area().right - chart_.Px(kInset)) {
            return false;
        }
        sample_ = next_;
        chart_.Label(name, sample_ + sample, top_);
        next_ = sample_ + sample + width + chart_.Px(12);
        return true;
    }

    int Sample() const { return sample_; } // the left of the last entry's sample
    int Middle() const { return middle_; } // the row through the middle of the names

private:
    Chart& chart_;
    int top_;
    int middle_;
    int next_;
    int sample_ = 0;
};

// The legend: each kind's mark (by day or week, the typical gap's mark in their place), the
// average's line, and, when a value was cut, the cut mark and the dashes of an average above
// the scale, each with its name.
void Legend(Chart& chart, bool cut, GapChartMode mode) {
    HDC dc = chart.Dc();
    LegendLine legend(chart);
    const int middle = legend.Middle();
    const int r = chart.Px(kMarkRadius);
    const int markSample = 2 * r + chart.Px(5);
    const char* average = "Average of the last 20";
    if (mode == GapChartMode::kRecords) {
        static const char* const kKindNames[kGapKinds] = {"Smoke", "Cheat", "Bulk"};
        for (int kind = 0; kind < kGapKinds; ++kind) {
            if (!legend.Add(markSample, kKindNames[kind])) {
                return;
            }
            Mark(chart, kind, legend.Sample() + r, middle);
        }
    } else {
        const bool byDay = mode == GapChartMode::kDays;
        if (!legend.Add(markSample, byDay ? "Typical gap of a day" : "Typical gap of a week")) {
            return;
        }
        Mark(chart, kSmokeGap, legend.Sample() + r, middle, kTypicalRadius);
        average = byDay ? "Average of the last 7 days" : "Average of the last 4 weeks";
    }
    const int line = chart.Px(kAverageWidth);
    if (!legend.Add(chart.Px(20), average)) {
        return;
    }
    Fill(dc, legend.Sample(), middle - line / 2, legend.Sample() + chart.Px(16), middle - line / 2 + line,
         chart.Colours().average);
    if (!cut || !legend.Add(chart.Px(26), "Over a day")) {
        return;
    }
    const int x = legend.Sample();
    CutMark(chart, x + chart.Px(3), middle - chart.Px(4), middle + chart.Px(3));
    const int dashes = x + chart.Px(9);
    Dashes(dc, dashes, dashes, dashes + chart.Px(3 * kDash), middle - line / 2, line, chart.Px(kDash),
           chart.Colours().cut);
}

// The cut mark over column x, in the strip above the plot.
void CutMarkOver(const Chart& chart, const GapGeometry& geometry, int x) {
    CutMark(chart, x, geometry.plot.top - chart.Px(kCutStrip) + 1, geometry.plot.top - chart.Px(3));
}

// The `count` points of one kind in the column x: the kind's mark where there is one, else a bar
// from the lowest to the highest, topped by the kind's mark for Cheat and Bulk, so that no kind
// is told from another by its colour alone.
void ColumnPoints(const Chart& chart, const GapGeometry& geometry, int kind, int x, uint32_t count, double low,
                  double high, int radius = kMarkRadius) {
    if (count == 0) {
        return;
    }
    const int lowY = geometry.Y(low);
    const int highY = geometry.Y(high);
    if (count == 1) {
        Mark(chart, kind, x, lowY, radius);
        return;
    }
    const int span = chart.Px(1);
    Fill(chart.Dc(), x - span, highY - span, x + span + 1, lowY + span + 1, KindColour(chart, kind));
    if (kind != kSmokeGap) {
        Mark(chart, kind, x, highY, radius);
    }
}

// The records' marks column by column; cut marks keep a mark's width apart.
void Points(const Chart& chart, const GapGeometry& geometry, const HistoryRecords& records, size_t first, bool* cut) {
    GapColumns columns(geometry, records, first);
    GapColumn column;
    int lastCutMark = INT_MIN / 2;
    const int r = chart.Px(kMarkRadius);
    // Cheat and Bulk are drawn over Smoke, the most common kind, so that they stay in sight.
    static const int kOrder[kGapKinds] = {kSmokeGap, kBulkGap, kCheatGap};
    while (columns.Next(&column)) {
        for (int kind : kOrder) {
            const auto& shown = column.kinds[kind];
            ColumnPoints(chart, geometry, kind, column.x, shown.count, shown.low, shown.high);
        }
        if (column.cut && column.x - lastCutMark > 2 * r) {
            CutMarkOver(chart, geometry, column.x);
            lastCutMark = column.x;
        }
        *cut = *cut || column.cut;
    }
}

// The average's line, stretch by stretch. Where the average is above the scale's top it runs
// along the top row in dashes of the cut's colour, so that the line never seems to sit on a
// value it has left: the dashes show where it leaves the plot and where it comes back.
class AverageLine {
public:
    AverageLine(const Chart& chart, const GapGeometry& geometry)
        : chart_(chart), geometry_(geometry), width_(chart.Px(kAverageWidth)),
          pen_(CreatePen(PS_SOLID, width_, chart.Colours().average)) {
        previous_ = SelectObject(chart.Dc(), pen_);
    }
    ~AverageLine() {
        SelectObject(chart_.Dc(), previous_);
        DeleteObject(pen_);
    }
    AverageLine(const AverageLine&) = delete;
    AverageLine& operator=(const AverageLine&) = delete;

    // The line's next point, the average at column x; a point without one breaks the line.
    void Point(bool has, int x, double average) {
        if (has && joined_) {
            Segment(lastX_, lastAverage_, x, average);
        }
        joined_ = has;
        lastX_ = x;
        lastAverage_ = average;
    }

private:
    // The stretch from the average a0 at column x0 to a1 at x1. One that crosses the top, on
    // the way out or back in, is two stretches that meet on the top where it crosses.
    void Segment(int x0, double a0, int x1, double a1) {
        if (geometry_.Above(a0) == geometry_.Above(a1)) {
            Stretch(x0, a0, x1, a1);
            return;
        }
        const double top = geometry_.scaleTop;
        const double share = (top - a0) / (a1 - a0);
        const int cross = x0 + static_cast<int>((x1 - x0) * share + 0.5);
        Stretch(x0, a0, cross, top);
        Stretch(cross, top, x1, a1);
    }

    // A stretch that does not cross the top: in dashes along it when an end lies above it,
    // else solid (an end on the top is on the top row).
    void Stretch(int x0, double a0, int x1, double a1) {
        if (geometry_.Above(a0) || geometry_.Above(a1)) {
            Above(x0, x1);
        } else {
            Inside(x0, geometry_.Y(a0), x1, geometry_.Y(a1));
        }
    }

    void Inside(int fromX, int fromY, int toX, int toY) {
        const POINT line[] = {{fromX, fromY}, {toX, toY}};
        Polyline(chart_.Dc(), line, 2);
    }
    // The dashes cover the rows that the solid line's pen covers on the top row.
    void Above(int fromX, int toX) {
        Dashes(chart_.Dc(), geometry_.plot.left, fromX, toX + 1, geometry_.plot.top - width_ / 2, width_,
               chart_.Px(kDash), chart_.Colours().cut);
    }

    const Chart& chart_;
    const GapGeometry& geometry_;
    int width_;
    HPEN pen_;
    HGDIOBJ previous_;
    bool joined_ = false; // whether the last point had an average to go on from
    int lastX_ = 0;
    double lastAverage_ = 0;
};

// The average's line through the records' moving average, or through the days or weeks that
// have an average; it breaks where a stretch of days has none. Where points share a pixel
// column, the line takes the column's last.
void DrawAverage(const Chart& chart, const GapGeometry& geometry, const HistoryRecords& records,
                 const GapSeries& series) {
    AverageLine line(chart, geometry);
    const bool byRecord = series.Mode() == GapChartMode::kRecords;
    MovingAverage average; // of the records from the first shown on
    for (size_t i = 0; i < geometry.count; ++i) {
        bool has = true;
        double value;
        if (byRecord) {
            value = average.Add(GapOf(records[series.FirstRecord() + i]));
        } else {
            has = series.At(i).hasAverage;
            value = series.At(i).average;
        }
        const int x = geometry.X(i);
        if (i + 1 == geometry.count || geometry.X(i + 1) != x) {
            line.Point(has, x, value);
        }
    }
}

// Each day's or week's typical gap, where it has one; one above the scale's top is cut. Where
// more weeks than pixel columns share a column, their typical gaps are one bar from the lowest
// to the highest, as the records' are, so that a long history costs a shape per column.
void TypicalPoints(const Chart& chart, const GapGeometry& geometry, const GapSeries& series, bool* cut) {
    for (size_t i = 0; i < series.Count();) {
        const int x = geometry.X(i);
        uint32_t shown = 0;
        double low = 0;
        double high = 0;
        for (; i < series.Count() && geometry.X(i) == x; ++i) {
            const double median = series.At(i).median;
            if (series.At(i).gaps > 0) {
                low = shown == 0 || median < low ? median : low;
                high = shown == 0 || median > high ? median : high;
                ++shown;
            }
        }
        ColumnPoints(chart, geometry, kSmokeGap, x, shown, low, high, kTypicalRadius);
        if (shown > 0 && geometry.Above(high)) {
            CutMarkOver(chart, geometry, x);
            *cut = true;
        }
    }
}

// The gap chart's plot beside the labels of a scale whose top is `scaleTop`.
PixelBox GapPlotFor(const Chart& chart, int32_t scaleTop) {
    const ScaleLabels labels = GapScaleLabels(scaleTop);
    const int topWidth = chart.TextWidth(labels.top);
    const int halfWidth = chart.TextWidth(labels.half);
    const LabelRoom room = {chart.TextHeight(), (topWidth > halfWidth ? topWidth : halfWidth) + chart.Px(kLabelGap)};
    return GapPlot(chart.Area(), room, chart.Scale());
}

// The columns that the plot will have, before its scale is known: with the labels of the
// highest scale, which are about as wide as any.
int GapColumnsOf(const Chart& chart) { return GapPlotFor(chart, kGapCutMinutes).Width(); }

GapGeometry MeasureGapChart(const Chart& chart, const HistoryRecords& records, const GapSeries& series) {
    GapGeometry geometry = MakeGapGeometry(PixelBox{}, records, series);
    geometry.plot = GapPlotFor(chart, geometry.scaleTop);
    return geometry;
}

// Below the plot: the numbers of the first and the last record shown, or the first day shown
// and "Today" (the month and year of the first, over more than a year).
void GapAxisLabels(Chart& chart, const GapGeometry& geometry, const HistoryRecords& records, const GapSeries& series,
                   int32_t today) {
    const int below = geometry.plot.bottom + chart.Px(kLabelGap) - 1;
    char first[16];
    char count[16];
    const char* last = "Today";
    if (series.Mode() == GapChartMode::kRecords) {
        FormatCount(static_cast<unsigned long>(series.FirstRecord() + 1), first);
        FormatCount(static_cast<unsigned long>(records.Count()), count);
        last = count;
    } else if (today - series.FirstDay() >= 365) {
        const CivilDate date = CivilFromDays(series.FirstDay());
        FormatText(first, sizeof first, "%s %ld", MonthName(date.month), static_cast<long>(date.year));
    } else {
        FormatDayLabel(series.FirstDay(), first);
    }
    chart.Label(first, geometry.plot.left, below);
    if (geometry.count > 1) {
        chart.Label(last, geometry.plot.right - chart.TextWidth(last), below);
    }
}

DayGeometry MeasureDayChart(const Chart& chart, const uint32_t (&counts)[kChartDays]) {
    DayGeometry geometry = MakeDayGeometry(PixelBox{}, counts, chart.Scale());
    char top[16];
    FormatCount(geometry.scaleTop, top);
    geometry.plot = DayPlot(chart.Area(), {chart.TextHeight(), chart.TextWidth(top) + chart.Px(kLabelGap)},
                            chart.Scale());
    return geometry;
}

// The day labels below the bars: "Today" under the last, and the date under every seventh
// before it while there is room between them.
void DayLabels(Chart& chart, const DayGeometry& geometry, int32_t today) {
    const int top = geometry.plot.bottom + chart.Px(kLabelGap) - 1;
    const int space = chart.Px(6);
    int freeRight = INT_MAX;
    for (int index = kChartDays - 1; index >= 0; index -= 7) {
        char date[16];
        const char* text = "Today";
        if (index != kChartDays - 1) {
            FormatDayLabel(today - (kChartDays - 1 - index), date);
            text = date;
        }
        const PixelBox bar = geometry.Bar(index, 0);
        const int width = chart.TextWidth(text);
        int left = (bar.left + bar.right - width) / 2;
        if (left + width > geometry.plot.right) {
            left = geometry.plot.right - width;
        }
        if (left + width > freeRight - space) {
            continue;
        }
        if (chart.Label(text, left, top)) {
            freeRight = left;
        }
    }
}

// Fills the area with the background and draws nothing else when it is empty.
void StartChart(Chart& chart) {
    StartDrawing(chart.Dc(), chart.Area(), chart.Colours().text);
    Fill(chart.Dc(), chart.Area().left, chart.Area().top, chart.Area().right, chart.Area().bottom,
         chart.Colours().background);
}

// False for an area of no size, where nothing is drawn and no label is placed.
bool HasRoom(const RECT& area, ChartLabels* labels) {
    if (!BoxOf(area).Empty()) {
        return true;
    }
    if (labels) {
        labels->count = 0;
        labels->columns = 0;
    }
    return false;
}

} // namespace

GapGeometry GapChartGeometry(HDC dc, const RECT& area, const HistoryRecords& records, ChartPeriod period,
                             int32_t today, int dpi, GapChartMode* mode) {
    const Chart chart(dc, area, dpi, ChartColours{}, nullptr);
    const GapSeries series(records, period, today, GapColumnsOf(chart));
    if (mode) {
        *mode = series.Mode();
    }
    return MeasureGapChart(chart, records, series);
}

DayGeometry DayChartGeometry(HDC dc, const RECT& area, const HistoryRecords& records, int32_t today, int dpi) {
    const Chart chart(dc, area, dpi, ChartColours{}, nullptr);
    uint32_t counts[kChartDays];
    CountPerDay(records, today, counts, kChartDays);
    return MeasureDayChart(chart, counts);
}

void DrawGapChart(HDC dc, const RECT& area, const HistoryRecords& records, ChartPeriod period, int32_t today, int dpi,
                  const ChartColours& colours, ChartLabels* labels) {
    if (!HasRoom(area, labels)) {
        return;
    }
    Chart chart(dc, area, dpi, colours, labels);
    StartChart(chart);
    const int columns = GapColumnsOf(chart);
    chart.NoteColumns(columns);
    const GapSeries series(records, period, today, columns);
    if (const char* nothing = GapChartNothingText(records, series, period)) {
        Sentence(chart, nothing);
        return;
    }
    const GapGeometry geometry = MeasureGapChart(chart, records, series);
    if (geometry.plot.Width() < 2 || geometry.plot.Height() < 2) {
        return;
    }
    Axes(chart, geometry.plot, geometry.Y(geometry.scaleTop / 2), GapScaleLabels(geometry.scaleTop));
    bool cut = false;
    if (series.Mode() == GapChartMode::kRecords) {
        Points(chart, geometry, records, series.FirstRecord(), &cut);
    } else {
        TypicalPoints(chart, geometry, series, &cut);
    }
    DrawAverage(chart, geometry, records, series);
    Legend(chart, cut, series.Mode());
    GapAxisLabels(chart, geometry, records, series, today);
}

void DrawDayChart(HDC dc, const RECT& area, const HistoryRecords& records, int32_t today, int dpi,
                  const ChartColours& colours, ChartLabels* labels) {
    if (!HasRoom(area, labels)) {
        return;
    }
    Chart chart(dc, area, dpi, colours, labels);
    StartChart(chart);
    uint32_t counts[kChartDays];
    CountPerDay(records, today, counts, kChartDays);
    if (const char* nothing = DayChartNothingText(records, counts)) {
        Sentence(chart, nothing);
        return;
    }
    const DayGeometry geometry = MeasureDayChart(chart, counts);
    if (geometry.plot.Width() < kChartDays || geometry.plot.Height() < 2) {
        return;
    }
    Axes(chart, geometry.plot, geometry.Bar(0, geometry.scaleTop / 2).top, DayScaleLabels(geometry.scaleTop));
    const int line = chart.Px(kLineWidth);
    const COLORREF colour = chart.Colours().bar;
    for (int index = 0; index < kChartDays; ++index) {
        const PixelBox bar = geometry.Bar(index, counts[index]);
        if (counts[index] > 0) {
            Fill(dc, bar.left, bar.top, bar.right, bar.bottom, colour);
        } else {
            // An empty bar: its outline on the base line, so that the day is seen to be there.
            const int outline = bar.bottom - geometry.emptyMark;
            Fill(dc, bar.left, outline, bar.right, outline + line, colour);
            Fill(dc, bar.left, bar.bottom - line, bar.right, bar.bottom, colour);
            Fill(dc, bar.left, outline, bar.left + line, bar.bottom, colour);
            Fill(dc, bar.right - line, outline, bar.right, bar.bottom, colour);
        }
    }
    DayLabels(chart, geometry, today);
}
