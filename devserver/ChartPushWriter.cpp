/*
 * Builds JSON for the chart model from the inside out: a bar contains its candle, a point its bar
 * and a zone its points. The three list functions share one template that applies the matching
 * writer to the elements in order and returns the array as bytes.
 */
#include "devserver/ChartPushWriter.h"

namespace chartPushWriter {

OrderedJson kLineBar(const KLineBar &bar)
{
    OrderedJson out;
    out.add(u"I", bar.I).add(u"O", bar.O).add(u"H", bar.H).add(u"L", bar.L).add(u"C", bar.C).add(u"Vl", bar.Vl);
    // The optional values are left out when unset, not written as zero, so a reader can tell "no
    // value" from a real 0.
    if (bar.D)
        out.add(u"D", *bar.D);
    if (bar.A)
        out.add(u"A", *bar.A);
    if (bar.V)
        out.add(u"V", *bar.V);
    return out;
}

OrderedJson chanBar(const ChanBar &bar)
{
    OrderedJson out;
    out.add(u"H", bar.H).add(u"L", bar.L).add(u"B", kLineBar(bar.B)).add(u"I", bar.I);
    return out;
}

OrderedJson chanPoint(const ChanPoint &point)
{
    OrderedJson out;
    out.add(u"C1", point.C1).add(u"K2", chanBar(point.K2)).add(u"Q", point.Q).add(u"S", point.S).add(u"F", point.F);
    out.add(u"H", point.H);
    if (point.S3)
        out.add(u"S3", *point.S3);
    return out;
}

OrderedJson pivotZone(const PivotZoneGroup &zone)
{
    OrderedJsonArray members;
    for (const ChanPoint &p : zone.zsLst)
        members.append(chanPoint(p));
    OrderedJson out;
    out.add(u"zsLst", members);
    if (zone.BD)
        out.add(u"BD", chanPoint(*zone.BD));
    if (zone.CE)
        out.add(u"CE", chanPoint(*zone.CE));
    return out;
}

namespace {
// Takes the writer as a parameter, so one loop serves all three element types.
template <typename T, typename Write>
QByteArray list(const QList<T> &items, Write write)
{
    OrderedJsonArray out;
    for (const T &item : items)
        out.append(write(item));
    return out.toJson();
}
} // namespace

QByteArray bars(const QList<ChanBar> &items) { return list(items, chanBar); }
QByteArray points(const QList<ChanPoint> &items) { return list(items, chanPoint); }
QByteArray zones(const QList<PivotZoneGroup> &items) { return list(items, pivotZone); }

} // namespace chartPushWriter
