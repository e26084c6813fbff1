// The Statistics window's two charts, drawn with GDI into any device context.
#include "history/StatisticsCharts.h"

void DrawGapChart(HDC dc, const RECT& area, const HistoryRecords& /*records*/) {
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

void DrawDayChart(HDC dc, const RECT& area, const HistoryRecords& /*records*/, int32_t /*today*/) {
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}
