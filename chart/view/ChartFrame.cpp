/*
 * Splits a canvas into main chart, sub-chart and axes, and works out the slot width for a bar
 * window.
 */
#include "chart/view/ChartFrame.h"

#include <algorithm>
#include <cmath>

ChartFrame ChartFrame::layout(const QSizeF &size, int start, int end)
{
    ChartFrame f;
    f.width = size.width();
    f.height = size.height();
    f.chartWidth = f.width - priceAxisWidth;
    const double plotHeight = f.height - timeAxisHeight;
    f.mainHeight = 0.62 * plotHeight;
    f.mainBottom = f.top + f.mainHeight;
    f.subTop = f.mainBottom + subGap;
    f.subHeight = 0.28 * plotHeight;
    f.subBottom = f.subTop + f.subHeight;
    f.timeAxisY = plotHeight;
    f.start = start;
    f.end = end;
    f.slot = std::max(1.0, f.chartWidth / std::max(1, end - start));
    f.bodyWidth = 0.7 * f.slot;
    // About one row per 60 pixels: a canvas height of 622 gives a main height of 372 and 6 rows.
    f.gridRows = std::clamp(int(std::lround(f.mainHeight / 60)), 4, 10);
    return f;
}
