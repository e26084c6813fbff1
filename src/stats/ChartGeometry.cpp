// Where the Statistics charts put their marks, from the size they are given; window-free.
#include "stats/ChartGeometry.h"

#include "common/FormatText.h"

int32_t GapScaleTop(int32_t highestGap) {
    static const int32_t kTops[] = {10, 20, 30, 60, 90, 120, 180, 240, 360, 480, 720, 960, kGapCutMinutes};
    for (int32_t top : kTops) {
        if (highestGap <= top) {
            return top;
        }
    }
    return kGapCutMinutes;
}

uint32_t DayScaleTop(uint32_t highestCount) {
    if (highestCount <= 10) {
        return highestCount <= 2 ? 2 : (highestCount + 1) / 2 * 2;
    }
    // 10, 20, 30, 40, 50, 60, 80 times a power of ten, the first at or above the count. The
    // count is at most step * power exactly when (count - 1) / power is below step, a test
    // that no product can overflow; a top past 32 bits becomes the highest even count.
    static const uint32_t kSteps[] = {10, 20, 30, 40, 50, 60, 80};
    for (uint32_t power = 1;; power *= 10) {
        for (uint32_t step : kSteps) {
            if ((highestCount - 1) / power < step) {
                return step <= UINT32_MAX / power ? step * power : UINT32_MAX - 1;
            }
        }
    }
}

namespace {

// The plot from the row `top` down, with room for the labels at its left and below it.
PixelBox PlotFrom(int top, const PixelBox& area, const LabelRoom& room, const ChartScale& scale) {
    return {area.left + room.labelWidth + scale.Px(kSideGap), top, area.right - scale.Px(kSideGap),
            area.bottom - room.textHeight - scale.Px(kLabelGap)};
}

} // namespace

PixelBox GapPlot(const PixelBox& area, const LabelRoom& room, const ChartScale& scale) {
    return PlotFrom(area.top + room.textHeight + scale.Px(kLabelGap) + scale.Px(kCutStrip), area, room, scale);
}

PixelBox DayPlot(const PixelBox& area, const LabelRoom& room, const ChartScale& scale) {
    return PlotFrom(area.top + room.textHeight / 2 + scale.Px(kLabelGap), area, room, scale);
}

int GapGeometry::X(size_t index) const {
    if (count == 0) {
        return plot.left;
    }
    const uint64_t width = static_cast<uint64_t>(plot.Width() > 0 ? plot.Width() : 0);
    const uint64_t share = (2 * static_cast<uint64_t>(index) + 1) * width / (2 * static_cast<uint64_t>(count));
    return plot.left + static_cast<int>(share);
}

int GapGeometry::Y(double gap) const {
    const int lowest = plot.bottom - 1;
    if (gap >= scaleTop) {
        return plot.top;
    }
    if (gap <= 0) {
        return lowest;
    }
    return lowest - static_cast<int>(gap * (plot.Height() - 1) / scaleTop + 0.5);
}

GapGeometry MakeGapGeometry(const PixelBox& plot, const HistoryRecords& records, size_t first) {
    int32_t highest = 0;
    for (size_t i = first; i < records.Count(); ++i) {
        if (records[i].minutes > highest) {
            highest = records[i].minutes;
        }
    }
    return {plot, GapScaleTop(highest), first < records.Count() ? records.Count() - first : 0};
}

GapKind GapKindOf(EntryKind kind) {
    switch (kind) {
    case EntryKind::Smoke:
        return kSmokeGap;
    case EntryKind::Cheat:
        return kCheatGap;
    case EntryKind::Bulk:
        return kBulkGap;
    }
    return kSmokeGap;
}

bool GapColumns::Next(GapColumn* column) {
    if (index_ >= geometry_.count) {
        return false;
    }
    *column = {};
    column->x = geometry_.X(index_);
    do {
        const HistoryRecord& record = records_[first_ + index_];
        const int32_t gap = GapOf(record);
        auto& kind = column->kinds[GapKindOf(record.kind)];
        if (kind.count == 0 || gap < kind.low) {
            kind.low = gap;
        }
        if (kind.count == 0 || gap > kind.high) {
            kind.high = gap;
        }
        ++kind.count;
        column->cut = column->cut || gap > kGapCutMinutes;
        column->average = average_.Add(gap);
        ++index_;
    } while (index_ < geometry_.count && geometry_.X(index_) == column->x);
    return true;
}

PixelBox DayGeometry::Bar(int index, uint32_t count) const {
    const int width = plot.Width() > 0 ? plot.Width() : 0;
    const int slotLeft = plot.left + index * width / kChartDays;
    const int slotRight = plot.left + (index + 1) * width / kChartDays;
    // A quarter of each slot stays free between the bars, once there is room for it.
    const int space = (slotRight - slotLeft) / 4;
    const int height = plot.Height() > 0 ? plot.Height() : 0;
    const uint64_t shown = count >= scaleTop ? scaleTop : count;
    int barHeight = static_cast<int>(shown * static_cast<uint64_t>(height) / scaleTop);
    // One cigarette among a scale of hundreds would round to nothing, less than an empty day.
    const int smallest = 2 * emptyMark < height ? 2 * emptyMark : height;
    if (count > 0 && barHeight < smallest) {
        barHeight = smallest;
    }
    return {slotLeft + space / 2, plot.bottom - barHeight, slotRight - (space - space / 2), plot.bottom};
}

DayGeometry MakeDayGeometry(const PixelBox& plot, const uint32_t (&counts)[kChartDays], const ChartScale& scale) {
    uint32_t highest = 0;
    for (uint32_t count : counts) {
        if (count > highest) {
            highest = count;
        }
    }
    return {plot, DayScaleTop(highest), scale.Px(kEmptyDayMark)};
}

const char* DayChartNothingText(const HistoryRecords& records, const uint32_t (&counts)[kChartDays]) {
    for (uint32_t count : counts) {
        if (count > 0) {
            return nullptr;
        }
    }
    for (const HistoryRecord& record : records) {
        if (HasTime(record.time)) {
            return "No cigarette in the last 30 days.";
        }
    }
    return "No record holds its date yet. The days are counted from the next cigarette on.";
}

bool GapScaleInHours(int32_t scaleTop) { return scaleTop >= 120; }

void FormatGapLabel(int32_t minutes, int32_t scaleTop, char (&text)[16]) {
    if (minutes == 0) {
        FormatText(text, sizeof text, "0");
    } else if (!GapScaleInHours(scaleTop)) {
        FormatText(text, sizeof text, "%ldm", static_cast<long>(minutes));
    } else if (minutes % 60 == 0) {
        FormatText(text, sizeof text, "%ldh", static_cast<long>(minutes / 60));
    } else {
        // Tenths of an hour, rounded to the nearest: the half of a scale of three hours.
        const long tenths = (static_cast<long>(minutes) + 3) / 6;
        FormatText(text, sizeof text, "%ld.%ldh", tenths / 10, tenths % 10);
    }
}

void FormatDayLabel(int32_t day, char (&text)[16]) {
    const CivilDate date = CivilFromDays(day);
    FormatText(text, sizeof text, "%d %s", date.day, MonthName(date.month));
}

double MovingAverage::Add(int32_t gap) {
    if (count_ == kSpan) {
        sum_ -= window_[next_];
    } else {
        ++count_;
    }
    window_[next_] = gap;
    sum_ += gap;
    next_ = (next_ + 1) % kSpan;
    return static_cast<double>(sum_) / count_;
}
