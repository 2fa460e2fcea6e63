#pragma once

#include "chart/ChanBar.h"
#include "chart/ChanPoint.h"
#include "chart/PivotZoneGroup.h"
#include "core/OrderedJson.h"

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
