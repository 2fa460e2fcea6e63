#pragma once

#include <QSizeF>

// The layout, value ranges and coordinate mappings of one paint of a chart.
// The overlay layers draw with the same frame as the candles under them.
struct ChartFrame {
    static constexpr double priceAxisWidth = 56;
    static constexpr double timeAxisHeight = 22;
    static constexpr double mainTop = 18;
    static constexpr double subGap = 8;

    double width = 0;
    double height = 0;
    double chartWidth = 0; // the candle area; the price axis is right of it
    double top = mainTop;
    double mainHeight = 0;
    double mainBottom = 0;
    double subTop = 0;
    double subHeight = 0;
    double subBottom = 0;
    double timeAxisY = 0;
    int start = 0; // visible bar positions [start, end)
    int end = 0;
    double slot = 1;
    double bodyWidth = 0.7;
    int gridRows = 4; // horizontal grid divisions of the main chart

    double minPrice = 0;
    double maxPrice = 0;
    double maxVolume = 0;
    double macdMin = 0;
    double macdMax = 0;

    // The areas for a canvas size and a bar window; the value ranges stay 0.
    static ChartFrame layout(const QSizeF &size, int start, int end);

    // Centre of the slot of bar position i.
    double x(int i) const { return (i - start) * slot + slot / 2; }
    double y(double price) const
    {
        if (maxPrice == minPrice)
            return mainHeight / 2;
        return top + (1 - (price - minPrice) / (maxPrice - minPrice)) * mainHeight;
    }
    double macdY(double v) const
    {
        if (macdMax == macdMin)
            return (subTop + subBottom) / 2;
        return subBottom - (v - macdMin) / (macdMax - macdMin) * subHeight;
    }
    double volumeY(double v) const
    {
        if (maxVolume == 0)
            return subBottom;
        return subBottom - v / maxVolume * subHeight;
    }
};
