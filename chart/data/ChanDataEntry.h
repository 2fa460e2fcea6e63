#pragma once

#include "chart/data/ChanBar.h"
#include "chart/data/ChanPoint.h"
#include "chart/data/ChanSignal.h"
#include "chart/data/PivotZoneGroup.h"

#include <QJsonValue>
#include <QList>
#include <memory>
#include <optional>

// The pushed data of one stock and level (or of one stock's signals).
// The lists sit behind shared pointers: snapshots hold the same list objects,
// so a bar merge in place is seen by every holder, while a replacing push puts
// a new list here and leaves older snapshots with the old one.
struct ChanDataEntry {
    std::shared_ptr<QList<ChanBar>> bars = std::make_shared<QList<ChanBar>>();      // oldest first
    // The bars are in ascending index order, so a merge can find its place by halving.
    bool barsAscending = true;
    // Counts the merges into the bar list in place; after the last one, the
    // bars before barsKeptBefore are those of the revision before it.
    quint64 barsRevision = 0;
    qsizetype barsKeptBefore = 0;
    std::shared_ptr<QList<ChanPoint>> points = std::make_shared<QList<ChanPoint>>();
    std::shared_ptr<QList<PivotZoneGroup>> zones = std::make_shared<QList<PivotZoneGroup>>();
    QJsonValue weighting{QJsonValue::Undefined}; // the last weighting payload; undefined: none yet
    std::optional<QList<ChanSignal>> signalList; // only on a stock's "signals" entry
};
