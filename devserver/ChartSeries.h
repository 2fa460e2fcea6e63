#pragma once

#include "chart/data/ChanBar.h"
#include "chart/data/ChanPoint.h"
#include "chart/data/PivotZoneGroup.h"

#include <QDateTime>
#include <QList>
#include <QRandomGenerator>

// A generated series of one stock and level ("0" 1 minute, "1" 5 minutes,
// "2" 30 minutes, "3" daily): a random walk of candles in trading hours with
// MACD values and a few price gaps, the fractal points of its swings carrying
// every kind of stroke label and classification, and pivot zones of both
// kinds. The same seed gives the same series.
class ChartSeries {
public:
    static constexpr int levelCount = 4;

    // The newest candle closes at lastPrice and ends at or before `end`;
    // barCount 0 takes the level's usual length.
    ChartSeries(int level, quint32 seed, double lastPrice, const QDateTime &end, int barCount = 0);

    int level() const { return m_level; }
    const QList<ChanBar> &bars() const { return m_bars; }
    const QList<ChanPoint> &points() const { return m_points; }
    const QList<PivotZoneGroup> &zones() const { return m_zones; }
    // The grid hint text of the weighting push: three lines.
    QString weighting() const;

    // From now on the current point (the second-to-last) is a "C2" with both
    // divergence marks and the MACD flag, so that every badge of the signal
    // panel shows.
    void markCurrentPoint();

    // One live step: the newest candle moves and, every few steps, a new one
    // opens. Gives the bars that changed (the newest).
    QList<ChanBar> advance();

    static QString levelName(int level); // "1m", "5m", "30m", "1d"

private:
    void appendBar(bool gap);
    void finishBar(ChanBar &bar) const;
    void computeMacd();
    void findPoints();
    void findZones();
    QDateTime nextSlot(const QDateTime &after) const;
    QDateTime lastSlotAtOrBefore(const QDateTime &time) const;
    QString timeText(const QDateTime &time) const;
    double cents(double price) const;

    int m_level;
    QRandomGenerator m_random;
    double m_volatility;
    double m_drift = 0;
    int m_steps = 0;
    bool m_markCurrent = false;
    QDateTime m_lastTime;
    QList<ChanBar> m_bars;
    QList<ChanPoint> m_points;
    QList<PivotZoneGroup> m_zones;
};
