/*
 * Turns a store into lines of text: an "entry" line per key, then its bars, points, zones,
 * weighting and, when present, signals. The helpers nest, so a point line holds its whole bar and
 * a zone line holds its member points. Entries follow the order of entryKeys(), and list order
 * shows in the text too.
 */
#pragma once

// The whole content of a chart store as one text, every number by its bits,
// so that two stores compare equal only when they hold the same data.

#include "chart/data/ChanDataStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <bit>

namespace storeDump {

// Compares finer than ==: 0.0 and -0.0 give different texts, while a NaN matches a NaN with the
// same bits. 1.0 becomes 3ff0000000000000.
inline QString number(double v) { return QString::number(std::bit_cast<quint64>(v), 16); }

// The hex text of a number has no minus sign, so "-" can only mean an absent value.
inline QString optionalNumber(const OptionalDouble &v) { return v ? number(*v) : QStringLiteral("-"); }

inline QString bar(const ChanBar &b)
{
    const KLineBar &k = b.B;
    return QStringLiteral("bar(%1 %2 %3 [%4 %5 %6 %7 %8 %9 %10 %11 %12 %13])")
        .arg(b.I)
        .arg(number(b.H), number(b.L), k.I.toString(), QString::number(k.timeKey), number(k.O), number(k.H),
             number(k.L), number(k.C))
        .arg(number(k.Vl), optionalNumber(k.D), optionalNumber(k.A), optionalNumber(k.V));
}

inline QString point(const ChanPoint &p)
{
    return QStringLiteral("point(%1 %2 %3 %4 %5 %6 %7)")
        .arg(p.C1)
        .arg(bar(p.K2), p.Q ? QStringLiteral("Q") : QStringLiteral("q"), p.S, p.F,
             p.H ? QStringLiteral("H") : QStringLiteral("h"), p.S3 ? QStringLiteral("S3=") + *p.S3 : QStringLiteral("-"));
}

inline QString zone(const PivotZoneGroup &z)
{
    QStringList members;
    for (const ChanPoint &p : z.zsLst)
        members.append(point(p));
    // One arg() call with three texts substitutes in a single pass, so a percent sign inside a
    // label is not taken for a place marker.
    return QStringLiteral("zone([%1] %2 %3)")
        .arg(members.join(u','), z.BD ? point(*z.BD) : QStringLiteral("-"), z.CE ? point(*z.CE) : QStringLiteral("-"));
}

inline QString of(const ChanDataStore &store)
{
    QStringList out;
    for (const QString &key : store.entryKeys()) {
        const ChanDataEntry *e = store.entry(key);
        out.append(QStringLiteral("entry ") + key);
        for (const ChanBar &b : *e->bars)
            out.append(bar(b));
        for (const ChanPoint &p : *e->points)
            out.append(point(p));
        for (const PivotZoneGroup &z : *e->zones)
            out.append(zone(z));
        // A QJsonDocument holds only an array or object, hence the wrapping array. Undefined turns
        // into null there, and the suffix keeps the two apart.
        out.append(QStringLiteral("weighting ")
                   + QString::fromUtf8(QJsonDocument(QJsonArray{e->weighting}).toJson(QJsonDocument::Compact))
                   + (e->weighting.isUndefined() ? QStringLiteral(" undefined") : QString()));
        // An absent list writes no line; an empty one still writes "signals ".
        if (e->signalList)
            out.append(QStringLiteral("signals ") + e->signalList->join(u'|'));
    }
    return out.join(u'\n');
}

} // namespace storeDump
