#pragma once

#include "chart/data/ChanPoint.h"

#include <QList>
#include <optional>

// One vertex of the stroke line, taken from a fractal point that has a bar time.
struct StrokeVertex {
    qint64 timeKey = 0;
    double price = 0; // the bar's high for a top, its low for a bottom
    bool isTop = false;
    QString label;
    bool upFlag = false;
    std::optional<QString> divergenceMarks;
    bool macdDivergence = false;
    QString classification;

    bool operator==(const StrokeVertex &) const = default;
};

// The vertices of the points in order; points whose bar has no time are skipped.
QList<StrokeVertex> strokeVerticesFrom(const QList<ChanPoint> &points);

// A point's bar high and low: the merged value, or the raw bar's when it is 0.
double pointHigh(const ChanPoint &point);
double pointLow(const ChanPoint &point);
