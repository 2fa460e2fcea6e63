#pragma once

#include "chart/data/PivotZoneGroup.h"

#include <QList>

// The drawable box of one pivot zone, by bar time keys and prices.
struct PivotBox {
    qint64 startKey = 0;
    qint64 endKey = 0;
    double top = 0;
    double bottom = 0;
    bool bearish = false; // its BD is a top point

    bool operator==(const PivotBox &) const = default;
};

// The boxes of the groups in order; groups without both bounding points, with
// fewer than two points, without bar times or with an empty box are skipped.
QList<PivotBox> pivotBoxesFrom(const QList<PivotZoneGroup> &groups);
