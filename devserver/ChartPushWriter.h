#pragma once

#include "chart/data/ChanBar.h"
#include "chart/data/ChanPoint.h"
#include "chart/data/PivotZoneGroup.h"
#include "core/base/OrderedJson.h"

#include <QList>

// Writes the chart model back in the server's push format, the form that the
// client's fromJson functions read.
namespace chartPushWriter {
OrderedJson kLineBar(const KLineBar &bar);
OrderedJson chanBar(const ChanBar &bar);
OrderedJson chanPoint(const ChanPoint &point);
OrderedJson pivotZone(const PivotZoneGroup &zone);

QByteArray bars(const QList<ChanBar> &bars);
QByteArray points(const QList<ChanPoint> &points);
QByteArray zones(const QList<PivotZoneGroup> &zones);
} // namespace chartPushWriter
