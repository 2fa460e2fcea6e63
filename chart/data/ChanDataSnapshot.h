#pragma once

#include "chart/data/ChanDataEntry.h"

// What a lookup gives: the entry's own lists (not copies) and its weighting.
struct ChanDataSnapshot {
    std::shared_ptr<const QList<ChanBar>> bars;
    std::shared_ptr<const QList<ChanPoint>> points;
    std::shared_ptr<const QList<PivotZoneGroup>> zones;
    QJsonValue weighting{QJsonValue::Undefined};
};
