/*
 * Sends key, wheel and mouse events to a shown KLineChartView and checks what they leave in its
 * ChartViewController: visible count, right offset and crosshair. The Chart fixture owns the pair,
 * fills it with 300 bars and paints once, because yOf() reads the geometry that a paint stores.
 * Its two callbacks record alert drags and crosshair times in lists that the tests read. In a view
 * 800 px wide the plot takes 744, so one of 80 bars is 9.3 px, which the expected offsets rest on.
 */
#include "chart/ChartViewController.h"
#include "chart/KLineChartView.h"
#include "tests/chart/ChartBarFixtures.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

using namespace barFixtures;

namespace {

// 300 bars between 8 and 9; bar 250 reaches 12, so the window 220…299 spans 8…12.
QList<ChanBar> bars300()
{
    QList<ChanBar> bars;
    for (int i = 0; i < 300; ++i)
        bars.append(i == 250 ? span(i, 12, 10) : span(i, 9, 8));
    return timed(bars);
}

// The controller is declared before the view because the view's initializer takes its address;
// members are destroyed in reverse, so the view goes first. The callbacks capture this, so a Chart
// has to stay where it was built.
struct Chart {
    ChartViewController controller;
    KLineChartView view{&controller};
    QList<std::pair<QString, double>> drags;
    QList<std::optional<qint64>> times;

    Chart()
    {
        controller.setChartData(snapshotOf(bars300(), {}, {zoneBetween(bars300(), 230, 240, true)}));
        view.onAlertDrag = [this](const QString &type, double price) { drags.append({type, price}); };
        view.onCrosshairTime = [this](std::optional<qint64> key) { times.append(key); };
        view.resize(800, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.grab(); // a paint, so that the geometry is known
    }

    // Inverse of the controller's priceAtY(): maxPrice lands on g.top and minPrice on g.top +
    // g.mainHeight. It divides by the price range, so the chart must have been painted with bars
    // of differing prices.
    double yOf(double price) const
    {
        const ChartGeometry &g = controller.geometry();
        return g.top + (1 - (price - g.minPrice) / (g.maxPrice - g.minPrice)) * g.mainHeight;
    }

    // sendEvent() delivers the event before it returns, so a test can check the controller on the
    // next line. QWheelEvent takes the pixel delta ahead of the angle delta, the reverse of this
    // helper's parameters.
    void wheel(QPoint angle, Qt::KeyboardModifiers modifiers, QPoint pixels = {})
    {
        QWheelEvent event(QPointF(100, 100), view.mapToGlobal(QPointF(100, 100)), pixels, angle, Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
    }
};

} // namespace

class TestKLineChartView : public QObject {
    Q_OBJECT
private slots:
    void layoutTellsTheWidth()
    {
        Chart chart;
        QCOMPARE(chart.view.chartWidth(), 744.0);
        QCOMPARE(chart.controller.chartWidth(), 744.0);
        QCOMPARE(chart.view.barWidth(), 744.0 / 80);
        // Before the first layout the screen stands in for the width.
        ChartViewController c;
        c.setChartData(snapshotOf(bars300()));
        KLineChartView unlaid(&c);
        const double screenWidth = unlaid.screen()->size().width();
        QCOMPARE(unlaid.barWidth(), std::max(1.0, (screenWidth - 56) / 80));
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("visibleCount");
        QTest::addColumn<int>("rightOffset");
        QTest::newRow("right: older") << int(Qt::Key_Right) << 80 << 15;
        QTest::newRow("left: newer") << int(Qt::Key_Left) << 80 << 5;
        QTest::newRow("up: fewer bars") << int(Qt::Key_Up) << 70 << 10;
        QTest::newRow("down: more bars") << int(Qt::Key_Down) << 92 << 10;
        QTest::newRow("other keys") << int(Qt::Key_A) << 80 << 10;
    }
    void keys()
    {
        QFETCH(int, key);
        Chart chart;
        // Starts 10 bars back from the newest so that both directions have room: Right ends at 15,
        // Left at 5. From offset 0, Left would be clamped and look like a key that does nothing.
        chart.controller.pan(10 * chart.view.barWidth(), chart.view.barWidth());
        QTest::mouseClick(&chart.view, Qt::LeftButton, {}, QPoint(100, 300)); // takes the focus
        QVERIFY(chart.view.hasFocus());
        QTest::keyClick(&chart.view, Qt::Key(key));
        QTEST(chart.controller.visibleCount(), "visibleCount");
        QTEST(chart.controller.rightOffset(), "rightOffset");
    }

    void wheel_data()
    {
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<QPoint>("pixels");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("visibleCount");
        QTest::addColumn<int>("rightOffset");
        QTest::newRow("control, up: zoom in") << QPoint(0, 120) << QPoint() << int(Qt::ControlModifier) << 70 << 0;
        QTest::newRow("control, down: zoom out") << QPoint(0, -120) << QPoint() << int(Qt::ControlModifier) << 92 << 0;
        QTest::newRow("control, trackpad 0: zoom out") << QPoint() << QPoint() << int(Qt::ControlModifier) << 92 << 0;
        // With Alt held, Qt can report a vertical wheel turn in x, so the zoom has to read that
        // axis too; y is 0 here and alone would zoom out, as in the row above.
        QTest::newRow("alt, up arrives in x") << QPoint(120, 0) << QPoint() << int(Qt::AltModifier) << 70 << 0;
        QTest::newRow("down: older bars") << QPoint(0, -120) << QPoint() << 0 << 80 << 6;
        // The pixel delta wins over the angle: 28 px / 9.3 px is 3.01, so three bars.
        QTest::newRow("trackpad pixels") << QPoint(0, -10) << QPoint(0, -28) << 0 << 80 << 3;
    }
    void wheel()
    {
        QFETCH(QPoint, angle);
        QFETCH(QPoint, pixels);
        QFETCH(int, modifiers);
        Chart chart;
        chart.wheel(angle, Qt::KeyboardModifiers(modifiers), pixels);
        QTEST(chart.controller.visibleCount(), "visibleCount");
        QTEST(chart.controller.rightOffset(), "rightOffset");
    }

    void clickTogglesAndDragPans_data()
    {
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<bool>("crosshair");
        QTest::newRow("still: click") << QPoint(0, 0) << true;
        // The distance is |dx| + |dy|: 3 + 2 = 5 stays a click, 3 + 3 = 6 becomes a drag, though
        // its straight length is only about 4.2 px.
        QTest::newRow("5 px: still a click") << QPoint(3, 2) << true;
        QTest::newRow("6 px: a drag") << QPoint(3, 3) << false;
        QTest::newRow("drag 5 bars right: older") << QPoint(47, 0) << false;
    }
    void clickTogglesAndDragPans()
    {
        QFETCH(QPoint, move);
        QFETCH(bool, crosshair);
        Chart chart;
        const QPoint down(400, 300);
        QTest::mousePress(&chart.view, Qt::LeftButton, {}, down);
        QTest::mouseMove(&chart.view, down + move);
        QTest::mouseRelease(&chart.view, Qt::LeftButton, {}, down + move);
        QCOMPARE(chart.controller.crosshairVisible(), crosshair);
        QCOMPARE(chart.view.crosshairMode(), crosshair);
        // Holds for the clicks as well: 3 px / 9.3 rounds to 0 bars, while 47 px / 9.3 is 5.05 and
        // gives 5.
        QCOMPARE(chart.controller.rightOffset(), int(std::round(move.x() / chart.view.barWidth())));
        if (!crosshair)
            return;
        QCOMPARE(chart.times.size(), 1);
        QCOMPARE(chart.times.last(), chart.controller.crosshairTimeKey());
        QVERIFY(chart.times.last().has_value());
        // Hover follows while on; the next click turns it off.
        QTest::mouseMove(&chart.view, QPoint(200, 100));
        QCOMPARE(chart.controller.crosshairX(), 200.0);
        QTest::mouseClick(&chart.view, Qt::LeftButton, {}, QPoint(200, 100));
        QVERIFY(!chart.controller.crosshairVisible());
        QCOMPARE(chart.times.last(), std::optional<qint64>());
        QTest::mouseMove(&chart.view, QPoint(300, 100));
        QVERIFY(!chart.controller.crosshairVisible());
    }

    void draggingAnAlertLine()
    {
        Chart chart;
        chart.controller.setAlerts({alertAt(11, QStringLiteral("down"), false), alertAt(10.5, QStringLiteral("up"))});
        chart.view.grab();
        // Not on the disabled line: a press there pans and clicks.
        QTest::mouseClick(&chart.view, Qt::LeftButton, {}, QPoint(300, int(chart.yOf(11))));
        QVERIFY(chart.controller.crosshairVisible());
        // The second click switches the crosshair off again, so that the check after the drag can
        // tell that the release did not toggle it.
        QTest::mouseClick(&chart.view, Qt::LeftButton, {}, QPoint(300, int(chart.yOf(11))));

        QTest::mousePress(&chart.view, Qt::LeftButton, {}, QPoint(300, int(chart.yOf(10.5)) + 6));
        QTest::mouseMove(&chart.view, QPoint(300, int(chart.yOf(9)) - 3)); // near the box's upper rail
        QTest::mouseMove(&chart.view, QPoint(300, int(chart.yOf(11.5))));
        QTest::mouseMove(&chart.view, QPoint(300, 2000)); // a price below 0: nothing
        QTest::mouseRelease(&chart.view, Qt::LeftButton, {}, QPoint(300, 2000));
        QVERIFY(!chart.controller.crosshairVisible());
        QCOMPARE(chart.controller.rightOffset(), 0);
        QCOMPARE(chart.drags.size(), 2);
        // The pointer was 3 px above the rail, yet the reported price is exactly 9: the drag snaps
        // to the box edge.
        QCOMPARE(chart.drags.at(0), std::pair(QStringLiteral("up"), 9.0));
        QCOMPARE(chart.drags.at(1).first, QStringLiteral("up"));
        // Away from a rail the price is that of the pixel under the pointer. int() cuts the y, so
        // the expected value is read back through priceAtY() instead of being 11.5.
        QCOMPARE(chart.drags.at(1).second, *chart.controller.priceAtY(int(chart.yOf(11.5))));
        // After the release a move drags nothing.
        QTest::mouseMove(&chart.view, QPoint(300, 100));
        QCOMPARE(chart.drags.size(), 2);
    }
};

QTEST_MAIN(TestKLineChartView)
#include "test_kline_chart_view.moc"
