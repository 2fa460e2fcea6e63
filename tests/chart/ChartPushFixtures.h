#pragma once

// Small chart push payloads for tests and benchmarks: bars on a seeded
// random walk, fractal points, pivot zones. Written by the devserver's push
// writer, so that they have the shape the devserver sends.

#include "devserver/ChartPushWriter.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace fixtures {

inline QJsonObject object(const OrderedJson &json) { return QJsonDocument::fromJson(json.toJson()).object(); }

inline ChanBar chanBar(qint64 index, const QString &time, double close = 10.0)
{
    ChanBar b;
    b.B.setTime(time);
    b.B.O = close - 0.05;
    b.B.H = close + 0.1;
    b.B.L = close - 0.1;
    b.B.C = close;
    b.B.Vl = 1000.0 + double(index);
    b.B.D = 0.01;
    b.B.A = 0.02;
    b.B.V = -0.01;
    b.H = close + 0.1;
    b.L = close - 0.1;
    b.I = index;
    return b;
}

inline QJsonObject bar(qint64 index, const QString &time, double close = 10.0)
{
    return object(chartPushWriter::chanBar(chanBar(index, time, close)));
}

// Minute bars from the given index on, one a minute from 2024-01-05 09:30 local time.
inline QJsonArray bars(qint64 firstIndex, int count, quint32 seed = 7)
{
    QRandomGenerator random(seed);
    const QDateTime start(QDate(2024, 1, 5), QTime(9, 30));
    QJsonArray out;
    double close = 10.0;
    for (int i = 0; i < count; ++i) {
        close = qMax(0.5, close + (random.generateDouble() - 0.5) * 0.2);
        const qint64 index = firstIndex + i;
        out.append(bar(index, start.addSecs(60 * index).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), close));
    }
    return out;
}

inline ChanPoint chanPoint(qint64 barIndex, bool top, const QString &label = {})
{
    ChanPoint p;
    p.C1 = top ? ChanPoint::topFractal : 1;
    p.K2 = chanBar(barIndex, QStringLiteral("2024-01-05"));
    p.Q = !top;
    p.S = label;
    p.F = QStringLiteral("A1");
    p.H = top;
    return p;
}

inline QJsonObject point(qint64 barIndex, bool top, const QString &label = {})
{
    return object(chartPushWriter::chanPoint(chanPoint(barIndex, top, label)));
}

// Alternating bottom and top points every `step` bars.
inline QJsonArray points(int count, int step = 5)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(point(qint64(i) * step, i % 2 == 1, i % 3 == 0 ? QStringLiteral("C2") : QString()));
    return out;
}

inline QJsonObject zone(bool bearish, qint64 fromBar)
{
    PivotZoneGroup z;
    z.zsLst = {chanPoint(fromBar, true), chanPoint(fromBar + 5, false), chanPoint(fromBar + 10, true)};
    z.BD = chanPoint(fromBar, bearish);
    z.CE = chanPoint(fromBar + 10, !bearish);
    return object(chartPushWriter::pivotZone(z));
}

inline QString text(const QJsonArray &list)
{
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

} // namespace fixtures
