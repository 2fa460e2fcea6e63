#pragma once

#include "chart/data/ChanBar.h"
#include "chart/data/ChanPoint.h"
#include "chart/data/PivotZoneGroup.h"

#include <QList>
#include <QStringList>
#include <variant>

// The Body of a chart push read straight from its JSON text into the model:
// the records of a list kind, or the item texts of a signal update.
struct ChartPushPayload {
    std::variant<QList<ChanBar>, QList<ChanPoint>, QList<PivotZoneGroup>, QStringList> items;
};
