#pragma once

// Small hand-made bar lists and snapshots for the controller and painter tests.

#include "chart/data/ChanDataSnapshot.h"
#include "chart/alerts/PriceAlert.h"

#include <QDateTime>
#include <QList>
#include <QRandomGenerator>
#include <algorithm>
#include <memory>

namespace barFixtures {

inline ChanBar candle(qint64 index, double open, double high, double low, double close, double volume = 0)
{
    ChanBar bar;
    bar.I = index;
    bar.B.O = open;
    bar.B.H = high;
    bar.B.L = low;
    bar.B.C = close;
    bar.B.Vl = volume;
    bar.H = high;
    bar.L = low;
    return bar;
}

// A bar known only by its range; it closes at its high.
inline ChanBar span(qint64 index, double high, double low)
{
    return candle(index, low, high, low, high);
}

// Bars one minute apart from 2024-01-05 09:30 local time, with time keys.
inline QList<ChanBar> timed(QList<ChanBar> bars)
{
    const QDateTime start(QDate(2024, 1, 5), QTime(9, 30));
    for (qsizetype i = 0; i < bars.size(); ++i)
        bars[i].B.setTime(start.addSecs(60 * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return bars;
}

// A zigzag around 10 with an open gap every `gapEvery` bars, so long lists have gaps to find.
inline QList<ChanBar> zigzag(int count, int gapEvery = 7)
{
    QList<ChanBar> bars;
    double base = 10;
    for (int i = 0; i < count; ++i) {
        if (i % gapEvery == 0)
            base += (i / gapEvery) % 2 == 0 ? 1.5 : -1.2;
        const double open = base + (i % 2 == 0 ? -0.1 : 0.1);
        const double close = base + (i % 2 == 0 ? 0.1 : -0.1);
        bars.append(candle(i, open, base + 0.3, base - 0.3, close, 1000 + 10 * (i % 13)));
    }
    return bars;
}

// A seeded random walk of daily bars with volumes and MACD values, for
// benchmarks and for looking at a rendered chart.
inline QList<ChanBar> randomWalk(int count, quint32 seed = 11)
{
    QRandomGenerator random(seed);
    QList<ChanBar> bars;
    bars.reserve(count);
    const QDate first(2004, 1, 5);
    double close = 20, fast = close, slow = close, dea = 0;
    for (int i = 0; i < count; ++i) {
        const double open = close * (1 + (random.generateDouble() - 0.5) * 0.01);
        // Now and then the day opens away from yesterday: a gap.
        const double jump = random.bounded(25) == 0 ? (random.generateDouble() - 0.5) * 0.08 : 0;
        close = std::max(1.0, open * (1 + jump + (random.generateDouble() - 0.5) * 0.05));
        const double high = std::max(open, close) * (1 + random.generateDouble() * 0.015);
        const double low = std::min(open, close) * (1 - random.generateDouble() * 0.015);
        ChanBar bar = candle(i, open, high, low, close, 50000 + random.bounded(200000));
        fast += (close - fast) * 2 / 13;
        slow += (close - slow) * 2 / 27;
        const double dif = fast - slow;
        dea += (dif - dea) * 2 / 10;
        bar.B.D = dif;
        bar.B.A = dea;
        bar.B.V = 2 * (dif - dea);
        bar.B.setTime(first.addDays(i).toString(Qt::ISODate));
        bars.append(bar);
    }
    return bars;
}

// A fractal point at bar i of the list.
inline ChanPoint pointAt(const QList<ChanBar> &bars, int i, bool top, const QString &label = {})
{
    ChanPoint p;
    p.C1 = top ? ChanPoint::topFractal : 1;
    p.K2 = bars.at(i);
    p.S = label;
    return p;
}

// A pivot zone from bar `from` to bar `to`: from the high of `from` down to the
// low of `to` when bearish, else from the low of `from` up to the high of `to`.
inline PivotZoneGroup zoneBetween(const QList<ChanBar> &bars, int from, int to, bool bearish)
{
    PivotZoneGroup z;
    z.zsLst = {pointAt(bars, from, true), pointAt(bars, to, false)};
    z.BD = pointAt(bars, from, bearish);
    z.CE = pointAt(bars, to, !bearish);
    return z;
}

inline PriceAlert alertAt(double price, const QString &type = QStringLiteral("up"), bool enabled = true)
{
    PriceAlert a;
    a.price = price;
    a.type = type;
    a.enabled = enabled;
    return a;
}

inline ChanDataSnapshot snapshotOf(QList<ChanBar> bars, QList<ChanPoint> points = {}, QList<PivotZoneGroup> zones = {})
{
    ChanDataSnapshot s;
    s.bars = std::make_shared<const QList<ChanBar>>(std::move(bars));
    s.points = std::make_shared<const QList<ChanPoint>>(std::move(points));
    s.zones = std::make_shared<const QList<PivotZoneGroup>>(std::move(zones));
    return s;
}

} // namespace barFixtures
