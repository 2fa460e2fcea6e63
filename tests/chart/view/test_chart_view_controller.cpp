/*
 * Checks ChartViewController without a widget: how data, pans, zooms and a crosshair position turn
 * into a window of bars, and how strokes, boxes, price gaps, bar positions and averages follow
 * from the data. The window ends at bar count minus right offset and starts up to visibleCount
 * bars earlier. Where the number of notifications matters, a QSignalSpy on changed() counts them.
 * Long lists have their gaps scanned in the thread pool and a result arrives through the event
 * loop, so those tests wait or drain before they compare.
 */
#include "chart/view/ChartViewController.h"
#include "chart/data/ChanDataStore.h"
#include "core/base/Log.h"
#include "chart/paint/KLineChartPainter.h"
#include "tests/chart/ChartBarFixtures.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <QThread>
#include <QThreadPool>
#include <cmath>
#include <limits>

using namespace barFixtures;

namespace {

// All bars are alike, so only an index or a time tells one from another. They carry no time until
// timed() sets one; tests that look up by time wrap the list in it.
QList<ChanBar> flatBars(int count)
{
    QList<ChanBar> bars;
    for (int i = 0; i < count; ++i)
        bars.append(candle(i, 10, 10.5, 9.5, 10.2));
    return bars;
}

// Lets every background scan finish and its result reach the UI thread.
// Also the scan that a finished one lets start.
void drainWorkers()
{
    // A round waits for the running scan, then delivers its result; that delivery can start the
    // scan of a waiting list, which the next round waits for. A single round could leave that
    // second scan running.
    for (int round = 0; round < 3; ++round) {
        QThreadPool::globalInstance()->waitForDone();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
}

// candle() sets the raw prices, then K2.H and K2.L are overwritten with the merged ones, so a
// point can carry two different ranges. The minute is 30 + index, so a timed point needs an index
// from 0 to 29; index 6 is 09:36. With timed false the point has no bar time.
ChanPoint point(qint64 index, bool top, double mergedHigh, double mergedLow, double rawHigh, double rawLow,
                bool timed = true)
{
    ChanPoint p;
    p.C1 = top ? ChanPoint::topFractal : 1;
    p.K2 = candle(index, rawLow, rawHigh, rawLow, rawHigh);
    p.K2.H = mergedHigh;
    p.K2.L = mergedLow;
    if (timed)
        p.K2.B.setTime(QStringLiteral("2024-01-05 09:%1:00").arg(30 + index));
    p.S = QStringLiteral("S%1").arg(index);
    p.F = QStringLiteral("A1");
    return p;
}

// The group's points sit at indices 0, 3, 6 and so on, and all span 9 to 11. A box top of 12 or 13
// can therefore only come from bd or ce, while the first and last points supply its start and end
// times.
PivotZoneGroup zone(std::optional<ChanPoint> bd, std::optional<ChanPoint> ce, int pointCount)
{
    PivotZoneGroup g;
    for (int i = 0; i < pointCount; ++i)
        g.zsLst.append(point(i * 3, i % 2 == 0, 11, 9, 11, 9));
    g.BD = std::move(bd);
    g.CE = std::move(ce);
    return g;
}

} // namespace

class TestChartViewController : public QObject {
    Q_OBJECT
private slots:
    void initialState()
    {
        ChartViewController c;
        QCOMPARE(c.visibleCount(), 80);
        QCOMPARE(c.rightOffset(), 0);
        QCOMPARE(c.visibleStart(), 0);
        QCOMPARE(c.visibleEnd(), 0);
        QVERIFY(!c.crosshairVisible());
        QVERIFY(!c.crosshairIndex());
        QCOMPARE(c.options(), ChartViewOptions());
        QVERIFY(c.options().showBi() && c.options().showZhongShu() && !c.options().showGap());
        QCOMPARE(c.options().subIndicator(), SubIndicator::macd);
    }

    // Window after data of len bars and a pan of some bars.
    void window_data()
    {
        QTest::addColumn<int>("len");
        QTest::addColumn<double>("panPixels");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");

        QTest::newRow("no bars") << 0 << 0.0 << 0 << 0 << 0;
        QTest::newRow("one bar") << 1 << 0.0 << 0 << 0 << 1;
        QTest::newRow("fewer bars than the window") << 50 << 0.0 << 0 << 0 << 50;
        QTest::newRow("newest 80 of 100") << 100 << 0.0 << 0 << 20 << 100;
        QTest::newRow("scrolled back 10") << 100 << 80.0 << 10 << 10 << 90;
        // 8000 px / 8 is 1000 bars, cut to 100 - 5 = 95 so that five bars stay in view: the window
        // ends at 100 - 95 = 5 and starts at 0, not at 5 - 80.
        QTest::newRow("offset stops at len - 5") << 100 << 8000.0 << 95 << 0 << 5;
        QTest::newRow("offset never below 0") << 100 << -80.0 << 0 << 20 << 100;
        // len - 5 is negative here, so the upper limit has to be held at 0.
        QTest::newRow("fewer than 5 bars cannot scroll") << 3 << 80.0 << 0 << 0 << 3;
    }

    void window()
    {
        QFETCH(int, len);
        QFETCH(double, panPixels);
        ChartViewController c;
        c.setChartData(snapshotOf(flatBars(len)));
        c.pan(panPixels, 8);
        QTEST(c.rightOffset(), "offset");
        QTEST(c.visibleStart(), "start");
        QTEST(c.visibleEnd(), "end");
        QCOMPARE(c.visibleBarCount(), c.visibleEnd() - c.visibleStart());
    }

    void zoom_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("notifications");

        // The count is divided by the factor: 80 / 1.2 = 66.7 rounds to 67, and 80 / 0.8 gives
        // 100.
        QTest::newRow("in") << 1.2 << 67 << 1;
        QTest::newRow("out") << 0.8 << 100 << 1;
        QTest::newRow("never below 20") << 100.0 << 20 << 1;
        QTest::newRow("never above 300") << 0.001 << 300 << 1;
        // 80 / 1e-300 is far beyond int, so the limit of 300 has to apply before the quotient is
        // converted.
        QTest::newRow("tiny factor") << 1e-300 << 300 << 1;
        QTest::newRow("negative clamps") << -1.0 << 20 << 1;
        QTest::newRow("zero ignored") << 0.0 << 80 << 0;
        QTest::newRow("NaN ignored") << std::numeric_limits<double>::quiet_NaN() << 80 << 0;
        // 80 / infinity is 0 and would clamp to 20, hence a factor that is not finite is turned
        // away without a notification.
        QTest::newRow("infinity ignored") << std::numeric_limits<double>::infinity() << 80 << 0;
    }

    void zoom()
    {
        QFETCH(double, factor);
        ChartViewController c;
        QSignalSpy spy(&c, &ChartViewController::changed);
        c.zoom(factor);
        QTEST(c.visibleCount(), "count");
        QTEST(int(spy.count()), "notifications");
    }

    void pan_data()
    {
        QTest::addColumn<double>("pixels");
        QTest::addColumn<double>("barWidth");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("notifications");

        QTest::newRow("under half a bar") << 3.0 << 8.0 << 0 << 0;
        QTest::newRow("half a bar rounds up") << 4.0 << 8.0 << 1 << 1;
        QTest::newRow("button pan: ten bars") << 80.0 << 8.0 << 10 << 1;
        // The notification depends on the rounded distance, not on the result: -80 / 8 is -10
        // bars, so changed() fires although the offset stays 0. The first row, 3 / 8, rounds to 0
        // bars and is silent.
        QTest::newRow("towards newest from 0 stays 0") << -80.0 << 8.0 << 0 << 1;
        QTest::newRow("zero bar width ignored") << 80.0 << 0.0 << 0 << 0;
        QTest::newRow("NaN ignored") << std::numeric_limits<double>::quiet_NaN() << 8.0 << 0 << 0;
    }

    void pan()
    {
        QFETCH(double, pixels);
        QFETCH(double, barWidth);
        ChartViewController c;
        c.setChartData(snapshotOf(flatBars(100)));
        QSignalSpy spy(&c, &ChartViewController::changed);
        c.pan(pixels, barWidth);
        QTEST(c.rightOffset(), "offset");
        QTEST(int(spy.count()), "notifications");
    }

    void panAndResetWithoutBars()
    {
        ChartViewController c;
        QSignalSpy spy(&c, &ChartViewController::changed);
        c.pan(80, 8);
        QCOMPARE(spy.count(), 0);
        c.setChartData(snapshotOf(flatBars(100)));
        c.pan(80, 8);
        c.resetOffset();
        QCOMPARE(c.rightOffset(), 0);
        // The offset is kept across new data.
        c.pan(80, 8);
        c.setChartData(snapshotOf(flatBars(100)));
        QCOMPARE(c.rightOffset(), 10);
    }

    // 100 bars, window [20, 100), slot 10 px when the chart is 800 px wide.
    void crosshairAt_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("chartWidth");
        QTest::addColumn<int>("index");

        QTest::newRow("left edge") << 0.0 << 800.0 << 20;
        QTest::newRow("second slot") << 15.0 << 800.0 << 21;
        QTest::newRow("right edge") << 799.0 << 800.0 << 99;
        QTest::newRow("past the right edge") << 5000.0 << 800.0 << 99;
        // The index is 20 + x / 10: -50 gives 15, a bar left of the window. The lower limit is bar
        // 0 rather than the window's start, as the next row shows.
        QTest::newRow("left of the chart") << -50.0 << 800.0 << 15;
        QTest::newRow("far left") << -1e9 << 800.0 << 0;
        // A width of 0 would make the slots 0 px wide and the division useless; the floor of 1 px
        // gives 20 + 5 = 25.
        QTest::newRow("unknown width: 1 px slots") << 5.0 << 0.0 << 25;
    }

    void crosshairAt()
    {
        QFETCH(double, x);
        QFETCH(double, chartWidth);
        ChartViewController c;
        c.setChartData(snapshotOf(timed(flatBars(100))));
        QSignalSpy spy(&c, &ChartViewController::changed);
        c.setCrosshairAt(x, 42, chartWidth);
        QCOMPARE(spy.count(), 1);
        QVERIFY(c.crosshairVisible());
        QCOMPARE(c.crosshairX(), x);
        QCOMPARE(c.crosshairY(), 42.0);
        QCOMPARE(c.chartWidth(), chartWidth);
        QTEST(c.crosshairIndex().value_or(-1), "index");
        QCOMPARE(c.crosshairTimeKey(), std::optional<qint64>(barTimeKey(c.bars().at(*c.crosshairIndex()))));

        c.hideCrosshair();
        QVERIFY(!c.crosshairVisible());
        QVERIFY(!c.crosshairIndex());
        QVERIFY(!c.crosshairTimeKey());
        QCOMPARE(spy.count(), 2);
    }

    void crosshairWithoutBars()
    {
        ChartViewController c;
        QSignalSpy spy(&c, &ChartViewController::changed);
        c.showCrosshairAtTime(1000);
        QCOMPARE(spy.count(), 0);
        // Unlike showCrosshairAtTime(), which needs a bar to aim at and stays silent on an empty
        // chart, a pointer position shows the crosshair at once; only its index is absent.
        c.setCrosshairAt(10, 10, 800);
        QVERIFY(c.crosshairVisible());
        QVERIFY(!c.crosshairIndex());
        QCOMPARE(spy.count(), 1);
    }

    // The crosshair stays at its x; the bar under it is the one the window now shows there.
    void crosshairFollowsXWhenTheWindowMoves_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("index");
        // 200 bars, 80 shown of 10 px: x 405 is slot 40, bar 160.
        QTest::newRow("pan 3 bars older") << QStringLiteral("pan") << 157;
        // 80 / 1.2 is 67 bars, so the window is [133, 200) with slots of 800 / 67 = 11.94 px; 405
        // / 11.94 falls in slot 33, bar 166.
        QTest::newRow("zoom in to 67 bars") << QStringLiteral("zoom") << 166;
        QTest::newRow("visible count 100") << QStringLiteral("count") << 150;
        QTest::newRow("back to the newest") << QStringLiteral("reset") << 160;
        QTest::newRow("a new bar moves the window") << QStringLiteral("append") << 161;
        // Only 50 bars remain and all are shown, 16 px each: 405 / 16 is slot 25. The index from
        // before, 160, would lie past the end of this list.
        QTest::newRow("shorter data") << QStringLiteral("shorter") << 25;
    }
    void crosshairFollowsXWhenTheWindowMoves()
    {
        QFETCH(QString, change);
        QFETCH(int, index);
        ChartViewController c;
        const QList<ChanBar> bars = timed(flatBars(201));
        c.setChartData(snapshotOf(bars.mid(0, 200)));
        // The pan comes first so that the reset has an offset to undo: at offset 5 the crosshair
        // starts on bar 155 and has to move to 160.
        if (change == QLatin1String("reset"))
            c.pan(50, 10);
        c.setCrosshairAt(405, 0, 800);
        if (change == QLatin1String("pan"))
            c.pan(30, 10);
        else if (change == QLatin1String("zoom"))
            c.zoom(1.2);
        else if (change == QLatin1String("count"))
            c.setVisibleCount(100);
        else if (change == QLatin1String("reset"))
            c.resetOffset();
        else if (change == QLatin1String("append"))
            c.setChartData(snapshotOf(bars));
        else
            c.setChartData(snapshotOf(bars.mid(0, 50)));
        QCOMPARE(c.crosshairX(), 405.0);
        QCOMPARE(c.crosshairIndex(), std::optional<int>(index));
        QCOMPARE(c.crosshairTimeKey(), std::optional<qint64>(barTimeKey(c.bars().at(index))));
        // Hidden, nothing follows.
        c.hideCrosshair();
        c.pan(-30, 10);
        QVERIFY(!c.crosshairIndex());
    }

    void visibleCountIsClamped_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        QTest::newRow("inside") << 120 << 120;
        QTest::newRow("below") << 5 << 20;
        QTest::newRow("above") << 500 << 300;
    }
    void visibleCountIsClamped()
    {
        QFETCH(int, count);
        ChartViewController c;
        QSignalSpy spy(&c, &ChartViewController::changed);
        c.setVisibleCount(count);
        QTEST(c.visibleCount(), "expected");
        QCOMPARE(spy.count(), 1);
    }

    // 200 timed bars one minute apart; window [120, 200) at first.
    void crosshairAtTime_data()
    {
        QTest::addColumn<int>("target");     // bar whose time is asked for
        QTest::addColumn<qint64>("shiftMs"); // added to that bar's time
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("offset");

        QTest::newRow("inside the window") << 150 << qint64(0) << 150 << 0;
        // Bars are 60000 ms apart, so 30000 is equally near to both. The tie goes to the earlier
        // bar, and one more millisecond decides for the later.
        QTest::newRow("halfway picks the earlier") << 150 << qint64(30000) << 150 << 0;
        QTest::newRow("just past halfway picks the later") << 150 << qint64(30001) << 151 << 0;
        // Bar 100 is left of [120, 200), so the window moves: offset 59 ends it at 141 and starts
        // it at 61, which leaves 39 bars before the target and 40 after. In the rows above, the
        // target is already in view and the offset stays 0.
        QTest::newRow("older bar: window centred on it") << 100 << qint64(0) << 100 << 59;
        // A time before the data clamps to bar 0. Offset 159 ends the window at 41; with no older
        // bars to fill it, only 41 are shown, and the slot width checked below follows from that
        // count.
        QTest::newRow("before the first bar") << 0 << qint64(-3600000) << 0 << 159;
        QTest::newRow("after the last bar") << 199 << qint64(3600000) << 199 << 0;
    }

    void crosshairAtTime()
    {
        QFETCH(int, target);
        QFETCH(qint64, shiftMs);
        QFETCH(int, index);
        ChartViewController c;
        c.setChartData(snapshotOf(timed(flatBars(200))));
        c.showCrosshairAtTime(barTimeKey(c.bars().at(target)) + shiftMs);
        QCOMPARE(c.crosshairIndex(), std::optional<int>(index));
        QTEST(c.rightOffset(), "offset");
        QVERIFY(index >= c.visibleStart() && index < c.visibleEnd());
        // Unknown chart width: 300 px.
        const double slot = std::max(1.0, 300.0 / c.visibleBarCount());
        // The crosshair lands in the middle of the slot: bar 150 in [120, 200) with 3.75 px slots
        // gives 30 * 3.75 + 1.875 = 114.375.
        QCOMPARE(c.crosshairX(), (index - c.visibleStart()) * slot + slot / 2);
        QCOMPARE(c.crosshairY(), 0.0);
    }

    void crosshairAtTimeUsesChartWidth()
    {
        ChartViewController c;
        c.setChartData(snapshotOf(timed(flatBars(100))));
        // The width must be known before the crosshair is placed. Slots are then 10 px, and bar 21
        // is the second in [20, 100): 10 + 5 = 15.
        c.setChartWidth(800);
        c.showCrosshairAtTime(barTimeKey(c.bars().at(21)));
        QCOMPARE(c.crosshairX(), 15.0);
    }

    void priceAtY_data()
    {
        QTest::addColumn<ChartGeometry>("geometry");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("price"); // NaN: absent

        const double none = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("top is the max") << ChartGeometry{18, 100, 10, 20} << 18.0 << 20.0;
        QTest::newRow("bottom is the min") << ChartGeometry{18, 100, 10, 20} << 118.0 << 10.0;
        QTest::newRow("middle") << ChartGeometry{18, 100, 10, 20} << 68.0 << 15.0;
        QTest::newRow("flat range") << ChartGeometry{18, 100, 10, 10} << 68.0 << none;
        QTest::newRow("not painted yet") << ChartGeometry{} << 68.0 << none;
    }

    void priceAtY()
    {
        QFETCH(ChartGeometry, geometry);
        QFETCH(double, y);
        QFETCH(double, price);
        ChartViewController c;
        c.setGeometry(geometry);
        const std::optional<double> got = c.priceAtY(y);
        if (std::isnan(price))
            QVERIFY(!got);
        else
            QCOMPARE(got.value_or(-1), price);
    }

    void optionsAndAlerts()
    {
        ChartViewController c;
        QSignalSpy spy(&c, &ChartViewController::changed);
        c.toggleBi();
        c.toggleZhongShu();
        c.toggleGap();
        QVERIFY(!c.options().showBi() && !c.options().showZhongShu() && c.options().showGap());
        const ChartViewOptions before = c.options();
        const ChartViewOptions after = before.withSubIndicator(SubIndicator::vol).withMaPeriods({5, 10});
        QCOMPARE(before.subIndicator(), SubIndicator::macd); // a copy, the original untouched
        c.setOptions(after);
        QCOMPARE(c.options().maPeriods(), QList<int>({5, 10}));
        PriceAlert alert;
        alert.price = 10;
        c.setAlerts({alert});
        QCOMPARE(c.alerts().size(), 1);
        // Three toggles, setOptions() and setAlerts() send one notification each. Deriving copies
        // with withSubIndicator() and withMaPeriods() sends none.
        QCOMPARE(spy.count(), 5);
    }

    void strokeVertices()
    {
        ChartViewController c;
        ChanPoint merged = point(1, true, 11, 9, 12, 8);
        ChanPoint raw = point(2, false, 0, 0, 12, 8); // merged values 0: the raw bar's
        raw.Q = true;
        raw.S3 = QStringLiteral("▲");
        raw.H = true;
        const ChanPoint untimed = point(3, true, 11, 9, 12, 8, false);
        c.setChartData(snapshotOf(timed(flatBars(10)), {merged, untimed, raw}));

        QCOMPARE(c.strokeVertices().size(), 2);
        const StrokeVertex &top = c.strokeVertices().at(0);
        QCOMPARE(top.timeKey, barTimeKey(merged.K2));
        QVERIFY(top.isTop);
        // A top takes the merged high, 11, not the raw 12; the bottom below has merged values of 0
        // and falls back to the raw low, 8.
        QCOMPARE(top.price, 11.0);
        QCOMPARE(top.label, QStringLiteral("S1"));
        QVERIFY(!top.upFlag && !top.macdDivergence && !top.divergenceMarks);
        const StrokeVertex &bottom = c.strokeVertices().at(1);
        QVERIFY(!bottom.isTop);
        QCOMPARE(bottom.price, 8.0);
        QVERIFY(bottom.upFlag && bottom.macdDivergence);
        QCOMPARE(bottom.divergenceMarks, std::optional<QString>(QStringLiteral("▲")));
        QCOMPARE(bottom.classification, QStringLiteral("A1"));

        // Data without bars or points has to clear what was derived from the previous list, or old
        // strokes would stay on an empty chart.
        c.setChartData(ChanDataSnapshot{});
        QVERIFY(c.strokeVertices().isEmpty() && c.pivotBoxes().isEmpty() && c.bars().isEmpty());
    }

    void barPositionsFollowTheBarList()
    {
        ChartViewController c;
        QList<ChanBar> bars = timed(flatBars(5));
        bars[3].B.setTime(bars[1].B.I); // two bars of one time: the later wins
        bars[4].B.setTime(QString());   // no time: key 0, never found
        c.setChartData(snapshotOf(bars));
        QCOMPARE(c.barPosition(barTimeKey(bars[0])), std::optional<int>(0));
        QCOMPARE(c.barPosition(barTimeKey(bars[1])), std::optional<int>(3));
        QCOMPARE(c.barPosition(0), std::optional<int>());
        // The lookup is exact: one millisecond off finds nothing, while showCrosshairAtTime()
        // settles for the nearest bar.
        QCOMPARE(c.barPosition(barTimeKey(bars[0]) + 1), std::optional<int>());

        // New data: the positions are those of the new list.
        const QList<ChanBar> later = timed(flatBars(3)).mid(1);
        // mid(1) dropped the first bar, so its key must vanish and the key of the bar after it
        // must answer 0; positions left over from the old list would fail both checks.
        c.setChartData(snapshotOf(later));
        QCOMPARE(c.barPosition(barTimeKey(bars[0])), std::optional<int>());
        QCOMPARE(c.barPosition(barTimeKey(later[0])), std::optional<int>(0));
    }

    void pivotBoxes_data()
    {
        QTest::addColumn<PivotZoneGroup>("group");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<bool>("bearish");

        // The side of BD decides: a top gives its high, 12, and CE's low, 9, makes the bottom; in
        // the next row the roles are swapped.
        QTest::newRow("BD top: bearish, BD high to CE low")
            << zone(point(0, true, 12, 10, 12, 10), point(6, false, 11, 9, 11, 9), 3) << true << 12.0 << 9.0 << true;
        QTest::newRow("BD bottom: bullish, CE high to BD low")
            << zone(point(0, false, 12, 10, 12, 10), point(6, true, 13, 11, 13, 11), 3) << true << 13.0 << 10.0 << false;
        QTest::newRow("merged values 0 fall back to the raw bar")
            << zone(point(0, false, 0, 0, 12, 10), point(6, true, 0, 0, 13, 11), 2) << true << 13.0 << 10.0 << false;
        // CE's high of 9.5 is under BD's low of 10, so the box would be upside down; it is left
        // out.
        QTest::newRow("BD bottom with CE high below its low")
            << zone(point(0, false, 12, 10, 12, 10), point(6, true, 9.5, 9, 9.5, 9), 3) << false << 0.0 << 0.0 << false;
        QTest::newRow("no CE") << zone(point(0, true, 12, 10, 12, 10), std::nullopt, 3) << false << 0.0 << 0.0 << false;
        QTest::newRow("one point") << zone(point(0, true, 12, 10, 12, 10), point(6, false, 11, 9, 11, 9), 1) << false
                                   << 0.0 << 0.0 << false;
    }

    void pivotBoxes()
    {
        QFETCH(PivotZoneGroup, group);
        QFETCH(bool, drawn);
        ChartViewController c;
        // The copy differs only in its last bar time. Both groups go in together, so a drawn row
        // must yield one box, not two.
        PivotZoneGroup untimed = group;
        if (!untimed.zsLst.isEmpty())
            untimed.zsLst.last().K2.B.timeKey = 0;
        c.setChartData(snapshotOf(timed(flatBars(10)), {}, {group, untimed}));
        // A group whose last point has no bar time is always skipped.
        QCOMPARE(c.pivotBoxes().size(), drawn ? 1 : 0);
        if (!drawn)
            return;
        const PivotBox &box = c.pivotBoxes().first();
        QTEST(box.top, "top");
        QTEST(box.bottom, "bottom");
        QTEST(box.bearish, "bearish");
        QCOMPARE(box.startKey, barTimeKey(group.zsLst.first().K2));
        QCOMPARE(box.endKey, barTimeKey(group.zsLst.last().K2));
    }

    void gapsInlineUpTo200Bars()
    {
        ChartViewController c;
        const QList<ChanBar> bars = zigzag(200);
        QSignalSpy spy(&c, &ChartViewController::changed);
        c.setChartData(snapshotOf(bars));
        QVERIFY(!c.gapScanPending());
        // Guards the comparison after it: two empty lists would be equal too.
        QVERIFY(!c.gaps().isEmpty());
        QCOMPARE(c.gaps(), detectPriceGaps(bars));
        // An inline scan adds no notification of its own; with one bar more, the next test sees
        // two.
        QCOMPARE(spy.count(), 1);
    }

    void gapsOnWorkerAbove200Bars()
    {
        ChartViewController c;
        const QList<ChanBar> bars = zigzag(201);
        QSignalSpy spy(&c, &ChartViewController::changed);
        c.setChartData(snapshotOf(bars));
        // 201 bars go to a worker, so the first notification comes with no gaps yet and a second
        // follows with the result. No events are processed before this line, so the result cannot
        // have arrived early.
        QVERIFY(c.gaps().isEmpty());
        QCOMPARE(spy.count(), 1);
        QVERIFY(waitUntil([&] { return !c.gapScanPending(); }));
        QCOMPARE(c.gaps(), detectPriceGaps(bars));
        QCOMPARE(spy.count(), 2);
    }

    void staleWorkerResultDropped_data()
    {
        QTest::addColumn<int>("laterCount");
        QTest::newRow("later list inline") << 20;
        QTest::newRow("later list on the worker too") << 300;
    }

    void staleWorkerResultDropped()
    {
        QFETCH(int, laterCount);
        ChartViewController c;
        const QList<ChanBar> later = zigzag(laterCount, 5);
        // The older scan is slow, so it ends after the newer data was set.
        c.setBackgroundGapScan([](const QList<ChanBar> &bars) {
            QThread::msleep(50);
            return detectPriceGaps(bars);
        });
        c.setChartData(snapshotOf(zigzag(400, 7)));
        c.setBackgroundGapScan(detectPriceGaps);
        // Created after the first list is set, so it counts the later one only: one notification
        // if that list is scanned inline, a second for a worker's result. The dropped result sends
        // none.
        QSignalSpy spy(&c, &ChartViewController::changed);
        c.setChartData(snapshotOf(later));
        drainWorkers();
        QCOMPARE(c.gaps(), detectPriceGaps(later));
        QVERIFY(!c.gapScanPending());
        QCOMPARE(spy.count(), laterCount > ChartViewController::inlineGapScanLimit ? 2 : 1);
    }

    // Every store notification sets the entries again: a burst of them runs one
    // scan and then one more for the newest list, never one per notification.
    void burstOfNotificationsScansTwice()
    {
        ChartViewController c;
        // Shared and atomic: the scan runs on a worker thread, and its copy of the lambda may
        // outlive the test's local variables.
        auto scans = std::make_shared<std::atomic<int>>(0);
        c.setBackgroundGapScan([scans](const QList<ChanBar> &bars) {
            ++*scans;
            QThread::msleep(20);
            return detectPriceGaps(bars);
        });
        QList<ChanBar> last;
        for (int n = 0; n < 50; ++n) {
            last = zigzag(300 + n, 5 + n % 3);
            c.setChartData(snapshotOf(last));
        }
        // The loop ran no events, so the first scan's result has not been delivered and no second
        // scan has started. Delivering it starts the scan of the newest list, 349 bars long; the
        // 48 lists between are never scanned.
        QVERIFY(c.gapScanPending());
        QVERIFY(waitUntil([&] { return !c.gapScanPending(); }));
        drainWorkers();
        QCOMPARE(scans->load(), 2);
        QCOMPARE(c.gaps(), detectPriceGaps(last));
    }

    void failingWorkerFallsBackInline()
    {
        ChartViewController c;
        // An exception that left a pool thread's task would end the program, so it has to be
        // caught there. The gaps are then found by the ordinary scan, and pending still turns
        // false, which the wait relies on.
        c.setBackgroundGapScan([](const QList<ChanBar> &) -> QList<PriceGap> { throw std::runtime_error("worker"); });
        const QList<ChanBar> bars = zigzag(250);
        QSignalSpy spy(&c, &ChartViewController::changed);
        c.setChartData(snapshotOf(bars));
        QVERIFY(waitUntil([&] { return !c.gapScanPending(); }));
        QCOMPARE(c.gaps(), detectPriceGaps(bars));
        QCOMPARE(spy.count(), 2);
    }

    void destroyedWhileScanning()
    {
        auto *c = new ChartViewController;
        c->setChartData(snapshotOf(zigzag(1000)));
        delete c;
        drainWorkers(); // the result finds no controller and is dropped
    }

    // After a merge in place the controller brings the bars it kept up to
    // date: bars, averages and positions as from a fresh list.
    void followsAMergeLikeAFreshList_data()
    {
        // Entries below 600 name bars the history already has, so the merge meets a known time;
        // 600 and up are new bars.
        QTest::addColumn<QList<qint64>>("fresh");
        QTest::newRow("last bar changed") << QList<qint64>{599};
        QTest::newRow("last changed, one new") << QList<qint64>{599, 600};
        QTest::newRow("cut far back") << QList<qint64>{300, 301, 302};
        QTest::newRow("appended") << QList<qint64>{600, 601};
        QTest::newRow("repeated time") << QList<qint64>{599, 599};
        QTest::newRow("by index") << QList<qint64>{0, 10, 700};
    }
    void followsAMergeLikeAFreshList()
    {
        QFETCH(QList<qint64>, fresh);
        LogCapture capture;
        const QList<ChanBar> history = randomWalk(600);
        QList<ChanPoint> points;
        for (int i = 5; i < 600; i += 9)
            points.append(pointAt(history, i, i % 2 == 0));
        ChanDataStore store;
        const QString code = QStringLiteral("600000");
        store.applyChartPush(QStringLiteral("FenXingPoints-1"), ChartPushPayload{points}, code);
        store.applyChartPush(QStringLiteral("AllChanBars-1"), ChartPushPayload{history}, code);
        ChartViewController followed;
        followed.setChartData(*store.lookupChartData(code, QStringLiteral("1")));
        // Fills what the controller derives from its data: averages, positions and vertex
        // positions. Without these calls there would be nothing old to bring up to date, and the
        // comparison would prove little.
        for (int period : {5, 30})
            KLineChartPainter::movingAverage(followed, period);
        QVERIFY(followed.barPosition(barTimeKey(history.at(400))));
        followed.vertexPositions();

        QList<ChanBar> batch;
        for (qint64 index : fresh) {
            ChanBar bar = candle(index, 20, 22 + index % 3, 19, 21);
            // Reusing the bar's own time makes this a change to that bar. A new index gets a day
            // of its own, later for a higher index, which keeps the batch in time order.
            if (index < 600) {
                bar.B.I = history.at(index).B.I;
                bar.B.timeKey = history.at(index).B.timeKey;
            } else {
                bar.B.setTime(QDateTime(QDate(2030, 1, 1), QTime(9, 30)).addDays(index).toString(Qt::ISODate));
            }
            batch.append(bar);
        }
        store.applyChartPush(QStringLiteral("LastChangedKLine-1"), ChartPushPayload{batch}, code);
        const ChanDataSnapshot merged = *store.lookupChartData(code, QStringLiteral("1"));
        followed.setChartData(merged);

        ChartViewController anew;
        // Built from a copy of the merged list, so this controller computes everything from
        // scratch and serves as the reference.
        anew.setChartData(snapshotOf(*merged.bars, points));
        QCOMPARE(followed.bars().size(), anew.bars().size());
        for (qsizetype i = 0; i < anew.bars().size(); ++i) {
            QCOMPARE(followed.bars().at(i).B.I, anew.bars().at(i).B.I);
            QCOMPARE(followed.bars().at(i).B.C, anew.bars().at(i).B.C);
            const qint64 key = barTimeKey(anew.bars().at(i));
            QCOMPARE(followed.barPosition(key), anew.barPosition(key));
        }
        for (int period : {5, 30})
            QCOMPARE(KLineChartPainter::movingAverage(followed, period), KLineChartPainter::movingAverage(anew, period));
        QCOMPARE(followed.vertexPositions(), anew.vertexPositions());
        drainWorkers();
    }

    void movingAverageCacheFollowsTheBarList()
    {
        ChartViewController c;
        auto list = std::make_shared<QList<ChanBar>>(QList<ChanBar>{candle(0, 1, 1, 1, 1), candle(1, 2, 2, 2, 2),
                                                                     candle(2, 3, 3, 3, 3), candle(3, 4, 4, 4, 4)});
        ChanDataSnapshot snapshot;
        snapshot.bars = list;
        c.setChartData(snapshot);
        const MovingAverageValues first = KLineChartPainter::movingAverage(c, 3);
        // (1 + 2 + 3) / 3 = 2 and (2 + 3 + 4) / 3 = 3; the first two bars have too few before them
        // and stay absent.
        QCOMPARE(first, MovingAverageValues({std::nullopt, std::nullopt, 2.0, 3.0}));
        QVERIFY(c.cachedMovingAverage(3));

        // The store merges bars into the shared list in place; the controller
        // keeps the bars its averages were built from until the data is set again.
        (*list)[3].B.C = 7;
        QCOMPARE(c.bars().at(3).B.C, 4.0);
        QCOMPARE(KLineChartPainter::movingAverage(c, 3), first);
        // It is the same list object, so comparing the pointer alone would miss the change. The
        // averages are dropped and the last becomes (2 + 3 + 7) / 3 = 4.
        c.setChartData(snapshot);
        QVERIFY(!c.cachedMovingAverage(3));
        QCOMPARE(KLineChartPainter::movingAverage(c, 3), MovingAverageValues({std::nullopt, std::nullopt, 2.0, 4.0}));

        // A fresh list replaces it.
        c.setChartData(snapshotOf({candle(0, 5, 5, 5, 5), candle(1, 6, 6, 6, 6), candle(2, 7, 7, 7, 7)}));
        QCOMPARE(KLineChartPainter::movingAverage(c, 3), MovingAverageValues({std::nullopt, std::nullopt, 6.0}));

        // Too few bars: all absent, nothing cached.
        QCOMPARE(KLineChartPainter::movingAverage(c, 60), MovingAverageValues(3));
        QVERIFY(!c.cachedMovingAverage(60));

        // The average over 3 was cached again by the call on the fresh list, so there is something
        // to drop.
        c.dropMovingAverage(3);
        QVERIFY(!c.cachedMovingAverage(3));
    }
};

// No window is needed, so a QCoreApplication is enough; its event loop still delivers the scan
// results.
QTEST_GUILESS_MAIN(TestChartViewController)
#include "test_chart_view_controller.moc"
