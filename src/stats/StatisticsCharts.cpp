// The Statistics window's two charts, drawn with GDI into any device context.
#include "stats/StatisticsCharts.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "stats/Statistics.h"

namespace {

constexpr int kMarkRadius = 3;

// Keeps the DC as it was: whatever a chart selects or sets is undone when it ends. Labels use
// the DC's font unless that is still the system font, which no dialog shows.
class SavedDc {
public:
    explicit SavedDc(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {
        if (GetCurrentObject(dc, OBJ_FONT) == GetStockObject(SYSTEM_FONT)) {
            SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        }
    }
    ~SavedDc() { RestoreDC(dc_, saved_); }
    SavedDc(const SavedDc&) = delete;
    SavedDc& operator=(const SavedDc&) = delete;

private:
    HDC dc_;
    int saved_;
};

// Keeps all drawing inside the chart's area, and readies the DC's own pen and brush, whose
// colours each shape sets, so that a chart creates almost no GDI objects.
void StartDrawing(HDC dc, const RECT& area) {
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kChartText);
    SelectObject(dc, GetStockObject(DC_PEN));
    SelectObject(dc, GetStockObject(DC_BRUSH));
}

PixelBox BoxOf(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

int TextWidth(HDC dc, const char* text) {
    SIZE size = {};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    return size.cx;
}

int TextHeight(HDC dc) {
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    return metrics.tmHeight;
}

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    const RECT rect = {left, top, right, bottom};
    SetDCBrushColor(dc, colour);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
    SetDCPenColor(dc, colour);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// Text with its right end at `right`, centred on the row `y`.
void LabelLeftOf(HDC dc, int right, int y, const char* text) {
    RECT rect = {right - TextWidth(dc, text), y - TextHeight(dc) / 2, right, y + TextHeight(dc)};
    DrawTextA(dc, text, -1, &rect, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
}

// The sentence that stands in for a chart with nothing to show, in the middle of its area.
void Sentence(HDC dc, const RECT& area, const char* text) {
    RECT bounds = {area.left + 8, area.top, area.right - 8, area.bottom};
    RECT measured = bounds;
    DrawTextA(dc, text, -1, &measured, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    const int height = measured.bottom - measured.top;
    bounds.top = area.top + (area.bottom - area.top - height) / 2;
    bounds.bottom = bounds.top + height;
    DrawTextA(dc, text, -1, &bounds, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
}

// Axes with a light line at half the scale and at its top, each with its label.
void Axes(HDC dc, const PixelBox& plot, int middle, const char* top, const char* half) {
    Line(dc, plot.left, plot.top, plot.right, plot.top, kChartGrid);
    Line(dc, plot.left, middle, plot.right, middle, kChartGrid);
    Line(dc, plot.left - 1, plot.top, plot.left - 1, plot.bottom + 1, kChartAxis);
    Line(dc, plot.left - 1, plot.bottom, plot.right, plot.bottom, kChartAxis);
    const int labelRight = plot.left - 4;
    LabelLeftOf(dc, labelRight, plot.top, top);
    LabelLeftOf(dc, labelRight, middle, half);
    LabelLeftOf(dc, labelRight, plot.bottom - 1, "0");
}

COLORREF KindColour(int kind) {
    static const COLORREF kColours[kGapKinds] = {kSmokeColour, kCheatColour, kBulkColour};
    return kColours[kind];
}

// A record's mark: a round one for Smoke, a diamond for Cheat, a square for Bulk.
void Mark(HDC dc, int kind, int x, int y) {
    const COLORREF colour = KindColour(kind);
    SetDCPenColor(dc, colour);
    SetDCBrushColor(dc, colour);
    const int r = kMarkRadius;
    switch (kind) {
    case kCheatGap: {
        const POINT diamond[] = {{x, y - r - 1}, {x + r + 1, y}, {x, y + r + 1}, {x - r - 1, y}};
        Polygon(dc, diamond, 4);
        break;
    }
    case kBulkGap:
        Rectangle(dc, x - r, y - r, x + r + 1, y + r + 1);
        break;
    default:
        Ellipse(dc, x - r, y - r, x + r + 1, y + r + 1);
        break;
    }
}

// The mark above the plot for a record cut at the top: a small arrow pointing up.
void CutMark(HDC dc, int x, int plotTop) {
    SetDCPenColor(dc, kCutColour);
    SetDCBrushColor(dc, kCutColour);
    const int tip = plotTop - kCutStrip + 1;
    const POINT arrow[] = {{x, tip}, {x + 3, plotTop - 3}, {x - 3, plotTop - 3}};
    Polygon(dc, arrow, 3);
}

// The legend on the chart's first line: each kind's mark, the average's line and, when a gap
// was cut, the cut mark, each with its name.
void Legend(HDC dc, const RECT& area, bool cut) {
    const int height = TextHeight(dc);
    const int middle = area.top + 2 + height / 2;
    int x = area.left + 8;
    auto name = [&](const char* text) {
        RECT rect = {x, area.top + 2, x + TextWidth(dc, text) + 1, area.top + 2 + height};
        DrawTextA(dc, text, -1, &rect, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        x = rect.right + 12;
    };
    static const char* const kNames[kGapKinds] = {"Smoke", "Cheat", "Bulk"};
    for (int kind = 0; kind < kGapKinds; ++kind) {
        Mark(dc, kind, x + kMarkRadius, middle);
        x += 2 * kMarkRadius + 5;
        name(kNames[kind]);
    }
    Fill(dc, x, middle - 1, x + 16, middle + 1, kAverageColour);
    x += 20;
    name("Average of the last 20");
    if (cut) {
        CutMark(dc, x + 3, middle + kCutStrip / 2);
        x += 10;
        name("Over a day");
    }
}

// The records' marks column by column: one mark where a column holds one record of a kind,
// a pale bar from its lowest to its highest gap where it holds more.
void Points(HDC dc, const GapGeometry& geometry, const HistoryRecords& records, bool* cut) {
    GapColumns columns(geometry, records);
    GapColumn column;
    int lastCutMark = INT_MIN / 2;
    // Cheat and Bulk are drawn over Smoke, the most common kind, so that they stay in sight.
    static const int kOrder[kGapKinds] = {kSmokeGap, kBulkGap, kCheatGap};
    while (columns.Next(&column)) {
        for (int kind : kOrder) {
            const auto& shown = column.kinds[kind];
            if (shown.count == 1) {
                Mark(dc, kind, column.x, geometry.Y(shown.low));
            } else if (shown.count > 1) {
                Fill(dc, column.x - 1, geometry.Y(shown.high) - 1, column.x + 2, geometry.Y(shown.low) + 2,
                     Pale(KindColour(kind)));
            }
        }
        if (column.cut && column.x - lastCutMark > 2 * kMarkRadius) {
            CutMark(dc, column.x, geometry.plot.top);
            lastCutMark = column.x;
        }
        *cut = *cut || column.cut;
    }
}

void AverageLine(HDC dc, const GapGeometry& geometry, const HistoryRecords& records) {
    HPEN pen = CreatePen(PS_SOLID, 2, kAverageColour);
    HGDIOBJ previous = SelectObject(dc, pen);
    GapColumns columns(geometry, records);
    GapColumn column;
    bool first = true;
    while (columns.Next(&column)) {
        const int y = geometry.Y(column.average);
        if (first) {
            MoveToEx(dc, column.x, y, nullptr);
            first = false;
        } else {
            LineTo(dc, column.x, y);
        }
    }
    SelectObject(dc, previous);
    DeleteObject(pen);
}

LabelRoom GapLabelRoom(HDC dc, int32_t scaleTop) {
    char top[16];
    char half[16];
    FormatGapLabel(scaleTop, top);
    FormatGapLabel(scaleTop / 2, half);
    const int topWidth = TextWidth(dc, top);
    const int halfWidth = TextWidth(dc, half);
    return {TextHeight(dc), (topWidth > halfWidth ? topWidth : halfWidth) + 4};
}

GapGeometry MeasureGapChart(HDC dc, const RECT& area, const HistoryRecords& records) {
    GapGeometry geometry = MakeGapGeometry(PixelBox{}, records);
    geometry.plot = GapPlot(BoxOf(area), GapLabelRoom(dc, geometry.scaleTop));
    return geometry;
}

DayGeometry MeasureDayChart(HDC dc, const RECT& area, const uint32_t (&counts)[kChartDays]) {
    DayGeometry geometry = MakeDayGeometry(PixelBox{}, counts);
    char top[16];
    std::snprintf(top, sizeof top, "%lu", static_cast<unsigned long>(geometry.scaleTop));
    geometry.plot = DayPlot(BoxOf(area), {TextHeight(dc), TextWidth(dc, top) + 4});
    return geometry;
}

// The day labels below the bars: "Today" under the last, and the date under every seventh
// before it while there is room between them.
void DayLabels(HDC dc, const DayGeometry& geometry, int32_t today) {
    const int top = geometry.plot.bottom + 3;
    const int bottom = top + TextHeight(dc);
    int freeRight = INT_MAX;
    for (int index = kChartDays - 1; index >= 0; index -= 7) {
        char text[16];
        if (index == kChartDays - 1) {
            lstrcpyA(text, "Today");
        } else {
            FormatDayLabel(today - (kChartDays - 1 - index), text);
        }
        const PixelBox bar = geometry.Bar(index, 0);
        const int width = TextWidth(dc, text);
        int left = (bar.left + bar.right - width) / 2;
        if (left + width > geometry.plot.right) {
            left = geometry.plot.right - width;
        }
        if (left > freeRight - width - 6 || left < geometry.plot.left - 4) {
            continue;
        }
        RECT rect = {left, top, left + width + 1, bottom};
        DrawTextA(dc, text, -1, &rect, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        freeRight = left;
    }
}

} // namespace

GapGeometry GapChartGeometry(HDC dc, const RECT& area, const HistoryRecords& records) {
    SavedDc saved(dc);
    return MeasureGapChart(dc, area, records);
}

DayGeometry DayChartGeometry(HDC dc, const RECT& area, const HistoryRecords& records, int32_t today) {
    SavedDc saved(dc);
    uint32_t counts[kChartDays];
    CountPerDay(records, today, counts, kChartDays);
    return MeasureDayChart(dc, area, counts);
}

void DrawGapChart(HDC dc, const RECT& area, const HistoryRecords& records) {
    if (BoxOf(area).Empty()) {
        return;
    }
    SavedDc saved(dc);
    StartDrawing(dc, area);
    Fill(dc, area.left, area.top, area.right, area.bottom, kChartBackground);
    if (const char* nothing = GapChartNothingText(records)) {
        Sentence(dc, area, nothing);
        return;
    }
    const GapGeometry geometry = MeasureGapChart(dc, area, records);
    if (geometry.plot.Width() < 2 || geometry.plot.Height() < 2) {
        return;
    }
    char top[16];
    char half[16];
    FormatGapLabel(geometry.scaleTop, top);
    FormatGapLabel(geometry.scaleTop / 2, half);
    Axes(dc, geometry.plot, geometry.Y(geometry.scaleTop / 2), top, half);
    bool cut = false;
    Points(dc, geometry, records, &cut);
    AverageLine(dc, geometry, records);
    Legend(dc, area, cut);
    char count[16];
    std::snprintf(count, sizeof count, "%lu", static_cast<unsigned long>(records.Count()));
    RECT below = {geometry.plot.left, geometry.plot.bottom + 3, geometry.plot.right, area.bottom};
    DrawTextA(dc, "1", -1, &below, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    if (records.Count() > 1) {
        DrawTextA(dc, count, -1, &below, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void DrawDayChart(HDC dc, const RECT& area, const HistoryRecords& records, int32_t today) {
    if (BoxOf(area).Empty()) {
        return;
    }
    SavedDc saved(dc);
    StartDrawing(dc, area);
    Fill(dc, area.left, area.top, area.right, area.bottom, kChartBackground);
    uint32_t counts[kChartDays];
    CountPerDay(records, today, counts, kChartDays);
    if (const char* nothing = DayChartNothingText(records, counts)) {
        Sentence(dc, area, nothing);
        return;
    }
    const DayGeometry geometry = MeasureDayChart(dc, area, counts);
    if (geometry.plot.Width() < kChartDays || geometry.plot.Height() < 2) {
        return;
    }
    char top[16];
    char half[16];
    std::snprintf(top, sizeof top, "%lu", static_cast<unsigned long>(geometry.scaleTop));
    std::snprintf(half, sizeof half, "%lu", static_cast<unsigned long>(geometry.scaleTop / 2));
    Axes(dc, geometry.plot, geometry.Bar(0, geometry.scaleTop / 2).top, top, half);
    for (int index = 0; index < kChartDays; ++index) {
        const PixelBox bar = geometry.Bar(index, counts[index]);
        if (counts[index] > 0) {
            Fill(dc, bar.left, bar.top, bar.right, bar.bottom, kBarColour);
        } else {
            // An empty bar: its outline on the base line, so that the day is seen to be there.
            SetDCBrushColor(dc, kBarColour);
            const RECT outline = {bar.left, bar.bottom - 4, bar.right, bar.bottom};
            FrameRect(dc, &outline, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        }
    }
    DayLabels(dc, geometry, today);
}
