#pragma once

#include "chart/data/ChanBar.h"

#include <QList>

// A price gap between two neighbouring bars, and how far later bars filled it.
struct PriceGap {
    qint64 barIndex = 0; // I of the bar after the gap, taken as its position in the bar list
    bool up = false;     // the gap lies above the earlier bar
    bool filled = false;
    double top = 0;      // for a filled gap top equals bottom
    double bottom = 0;

    bool operator==(const PriceGap &) const = default;
};

// Every gap between neighbouring raw bars, in bar order, each narrowed by the
// later bars that reach into it. Quadratic at worst: each gap scans forward
// until it is filled.
QList<PriceGap> detectPriceGaps(const QList<ChanBar> &bars);
