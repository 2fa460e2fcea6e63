#pragma once

#include "chart/data/ChanDataEntry.h"

// What a lookup gives: the entry's own lists (not copies) and its weighting.
struct ChanDataSnapshot {
    std::shared_ptr<const QList<ChanBar>> bars;
    std::shared_ptr<const QList<ChanPoint>> points;
    std::shared_ptr<const QList<PivotZoneGroup>> zones;
    QJsonValue weighting{QJsonValue::Undefined};
    // The bar list's merge count, and the bars the last merge left as they were
    // (see ChanDataEntry): a holder of the revision before can keep what it
    // derived from them.
    quint64 barsRevision = 0;
    qsizetype barsKeptBefore = 0;
};
