#pragma once

#include "chart/data/ChanPoint.h"

#include <QList>

// One pivot zone: its points and the two bounding points of its box. A group
// without BD or CE is kept but has no box.
struct PivotZoneGroup {
    QList<ChanPoint> zsLst;
    std::optional<ChanPoint> BD; // a top point here makes the zone bearish
    std::optional<ChanPoint> CE;

    // Throws AppError when a key holds the wrong JSON type.
    static PivotZoneGroup fromJson(const QJsonObject &object);
};
