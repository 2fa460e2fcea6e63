#include "chart/data/ChanDataStore.h"
#include "devserver/ChartSeriesBook.h"

#include <QSet>
#include <QTest>

namespace {

const QDateTime end(QDate(2024, 3, 6), QTime(14, 7, 30)); // a Wednesday

double highOf(const ChanPoint &p) { return p.K2.H != 0 ? p.K2.H : p.K2.B.H; }
double lowOf(const ChanPoint &p) { return p.K2.L != 0 ? p.K2.L : p.K2.B.L; }

struct Gaps {
    int up = 0, down = 0, open = 0;
};

// Gaps as the chart finds them: open when no later bar closes them.
Gaps gapsOf(const QList<ChanBar> &bars)
{
    Gaps out;
    for (qsizetype j = 0; j + 1 < bars.size(); ++j) {
        const double h = bars[j].B.H, l = bars[j].B.L, h1 = bars[j + 1].B.H, l1 = bars[j + 1].B.L;
        if (h < l1 || l > h1) {
            const bool up = h < l1;
            ++(up ? out.up : out.down);
            bool filled = false;
            for (qsizetype k = j + 2; k < bars.size() && !filled; ++k)
                filled = up ? bars[k].B.L <= h : bars[k].B.H >= l;
            out.open += filled ? 0 : 1;
        }
    }
    return out;
}

} // namespace

class TestChartSeries : public QObject {
    Q_OBJECT
private slots:
    void barsAreCandlesInTradingTime_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("newest");
        QTest::newRow("1m") << 0 << "2024-03-06 14:07:00";
        QTest::newRow("5m") << 1 << "2024-03-06 14:05:00";
        QTest::newRow("30m") << 2 << "2024-03-06 14:00:00";
        QTest::newRow("1d") << 3 << "2024-03-06";
    }
    void barsAreCandlesInTradingTime()
    {
        QFETCH(int, level);
        QFETCH(QString, newest);
        const ChartSeries series(level, 11, 25.5, end);
        const QList<ChanBar> &bars = series.bars();
        QVERIFY(bars.size() > 200);
        QCOMPARE(bars.last().B.I, newest);
        QCOMPARE(bars.last().B.C, 25.5);
        for (qsizetype i = 0; i < bars.size(); ++i) {
            const ChanBar &b = bars[i];
            QCOMPARE(b.I, i);
            QVERIFY(b.B.L > 0 && b.B.L <= std::min(b.B.O, b.B.C) && b.B.H >= std::max(b.B.O, b.B.C));
            QVERIFY(b.B.Vl > 0 && b.B.D && b.B.A && b.B.V);
            const QDateTime t = QDateTime::fromMSecsSinceEpoch(barTimeKey(b));
            QVERIFY2(t.date().dayOfWeek() <= 5, qPrintable(b.B.I));
            if (level < 3) {
                const QTime c = t.time();
                QVERIFY2((c > QTime(9, 30) && c <= QTime(11, 30)) || (c > QTime(13, 0) && c <= QTime(15, 0)), qPrintable(b.B.I));
            }
            if (i > 0)
                QVERIFY(barTimeKey(b) > barTimeKey(bars[i - 1]));
        }
    }

    void structuresCoverEveryOverlay_data()
    {
        QTest::addColumn<int>("level");
        for (int level = 0; level < ChartSeries::levelCount; ++level)
            QTest::newRow(qPrintable(ChartSeries::levelName(level))) << level;
    }
    void structuresCoverEveryOverlay()
    {
        QFETCH(int, level);
        const ChartSeries series(level, 3, 12.0, end);
        const QList<ChanPoint> &points = series.points();
        QVERIFY(points.size() >= 10);
        QSet<QString> classes;
        bool cLabel = false, e2Label = false, noLabel = false, divergence = false;
        for (qsizetype j = 0; j < points.size(); ++j) {
            const ChanPoint &p = points[j];
            classes.insert(p.F);
            QCOMPARE(p.Q, !p.isTop());
            if (j > 0) {
                QVERIFY(p.isTop() != points[j - 1].isTop());
                QVERIFY(p.K2.I > points[j - 1].K2.I);
            }
            const bool marked = p.S.startsWith('C') || p.S.startsWith("E2");
            QCOMPARE(p.S3.has_value(), marked);
            cLabel |= p.S.startsWith('C');
            e2Label |= p.S == "E2";
            noLabel |= p.S.isEmpty();
            divergence |= p.H;
        }
        for (const char *c : {"A1", "A2", "A3", "A4", "A5", "TK", "TK2"})
            QVERIFY2(classes.contains(c), c);
        QVERIFY(cLabel && e2Label && noLabel && divergence);

        int bearish = 0, bullish = 0;
        for (const PivotZoneGroup &z : series.zones()) {
            QVERIFY(z.BD && z.CE && z.zsLst.size() >= 2);
            const bool bear = z.BD->isTop();
            const double top = bear ? highOf(*z.BD) : highOf(*z.CE);
            const double bottom = bear ? lowOf(*z.CE) : lowOf(*z.BD);
            QVERIFY(bottom < top);
            ++(bear ? bearish : bullish);
        }
        QVERIFY(bearish > 0 && bullish > 0);
    }

    void gapsBothWays()
    {
        Gaps all;
        for (quint32 seed : {1u, 2u, 3u})
            for (int level = 0; level < ChartSeries::levelCount; ++level) {
                const Gaps g = gapsOf(ChartSeries(level, seed, 30.0, end).bars());
                all.up += g.up;
                all.down += g.down;
                all.open += g.open;
            }
        QVERIFY(all.up > 0);
        QVERIFY(all.down > 0);
        QVERIFY(all.open > 0);
    }

    void liveStepsMoveTheNewestBarAndOpenNewOnes()
    {
        ChartSeries series(0, 5, 10.0, end);
        const ChanBar before = series.bars().last();
        QList<ChanBar> changed;
        for (int step = 0; step < 5; ++step)
            changed = series.advance();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().I, before.I);
        QCOMPARE(series.bars().size(), before.I + 1);
        changed = series.advance(); // every sixth step opens a candle
        QCOMPARE(changed.first().I, before.I + 1);
        QCOMPARE(changed.first().B.I, QStringLiteral("2024-03-06 14:08:00"));
    }

    void bookPushesWhatTheStoreReads()
    {
        ChartSeriesBook book(9);
        ChanDataStore store;
        for (const NetSocketMessage &p : book.fullPushes("bj830799"))
            store.applyChartPush(p.DoAction, *p.Body, p.Code);
        QCOMPARE(store.lookupChartData(QStringLiteral("bj830799"), "2")->weighting.toString(), book.series("bj830799", 2).weighting());
        for (int step = 0; step < 7; ++step)
            for (const NetSocketMessage &p : book.livePushes("bj830799"))
                store.applyChartPush(p.DoAction, *p.Body, p.Code);
        for (int level = 0; level < ChartSeries::levelCount; ++level) {
            const ChartSeries &series = book.series("bj830799", level);
            const auto snapshot = store.lookupChartData(QStringLiteral("830799"), QString::number(level));
            QVERIFY(snapshot);
            QCOMPARE(snapshot->bars->size(), series.bars().size());
            QCOMPARE(snapshot->bars->last().B.C, series.bars().last().B.C);
            QCOMPARE(snapshot->bars->last().B.I, series.bars().last().B.I);
            QCOMPARE(snapshot->points->size(), series.points().size());
            QCOMPARE(snapshot->zones->size(), series.zones().size());
        }
        QCOMPARE(store.signalList("bj830799").size(), 6);
        QVERIFY(store.signalList("bj830799").first().startsWith("5分钟"));
    }
};

QTEST_GUILESS_MAIN(TestChartSeries)
#include "test_chart_series.moc"
