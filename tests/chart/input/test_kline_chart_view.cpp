/*
 * Sends made-up mouse, pen, touch, wheel, key and trackpad events to a KLineChartView and checks
 * what they do to its ChartViewController: the number of visible bars, the offset from the newest
 * bar, the crosshair and the alert lines. The Chart fixture shows an 800 × 400 view over 300 bars
 * and records the view's two callbacks, so tests can check both the state and what was reported.
 * Pixel positions come from the controller's geometry, which a paint fills in, so a test that
 * changes alerts or the window grabs the view again before it aims at a price. One test compares
 * the view's cached drawing with a full paint by KLineChartPainter.
 */
#include "chart/view/ChartViewController.h"
#include "chart/input/KLineChartView.h"
#include "chart/paint/KLineChartPainter.h"
#include "chart/alerts/PriceAlertStore.h"
#include "core/app/AppContext.h"
#include "core/base/Spawn.h"
#include "core/storage/StorageService.h"
#include "tests/chart/ChartBarFixtures.h"
#include "tests/support/TestStorage.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QPainter>
#include <QThreadPool>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScopeGuard>
#include <QTapAndHoldGesture>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

using namespace barFixtures;

namespace {

// 300 bars between 8 and 9; bar 250 reaches 12, so the window 220…299 spans 8…12.
QList<ChanBar> bars300()
{
    // The arguments of span are the index, the high and the low. The one tall bar makes prices
    // such as 10.5 and 11.5 lie inside the main pane, well away from the other bars and the box.
    QList<ChanBar> bars;
    for (int i = 0; i < 300; ++i)
        bars.append(i == 250 ? span(i, 12, 10) : span(i, 9, 8));
    return timed(bars);
}

// A shown and painted chart with its recorded callbacks. The controller is declared before the
// view, so the view is destroyed first. The callbacks capture `this`, so a Chart must stay where
// it was built.
struct Chart {
    ChartViewController controller;
    KLineChartView view{&controller};
    // One entry for each onAlertDrag call, in order: the alert's type and the price it was dragged
    // to.
    QList<std::pair<QString, double>> drags;
    // One entry for each report of the crosshair; an empty optional means that it was hidden.
    QList<std::optional<qint64>> times;
    QPointingDevice *touchScreen = QTest::createTouchDevice();

    Chart()
    {
        // The only pivot box covers bars 230 to 240, inside the first window of 220…299; its rails
        // are what dragged alert lines snap to.
        controller.setChartData(snapshotOf(bars300(), {}, {zoneBetween(bars300(), 230, 240, true)}));
        view.onAlertDrag = [this](const QString &type, double price) { drags.append({type, price}); };
        view.onCrosshairTime = [this](std::optional<qint64> key) { times.append(key); };
        view.resize(800, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.grab(); // a paint, so that the geometry is known
    }

    // Turns a price into a y in the main pane, the reverse of the controller's priceAtY. The
    // highest price lies at the pane's top and the lowest at its bottom: with a range of 8…12,
    // price 11 gives 1 - 3/4, a quarter of the way down.
    double yOf(double price) const
    {
        const ChartGeometry &g = controller.geometry();
        return g.top + (1 - (price - g.minPrice) / (g.maxPrice - g.minPrice)) * g.mainHeight;
    }

    void pinch(Qt::NativeGestureType type, double value = 0, QPointF at = QPointF(400, 200), int fingers = 2)
    {
        // Static, so that all calls share one trackpad instead of registering a new device for
        // each event.
        static const QPointingDevice *const trackpad = QTest::createTouchDevice(QInputDevice::DeviceType::TouchPad);
        QNativeGestureEvent event(type, trackpad, fingers, at, at, view.mapToGlobal(at), value, QPointF());
        // sendEvent returns after the view has handled the event, so callers can check the result
        // at once.
        QApplication::sendEvent(&view, &event);
    }

    void wheel(QPoint angle, Qt::KeyboardModifiers modifiers, QPoint pixels = {})
    {
        // QWheelEvent takes the pixel delta before the angle delta, the other way round than this
        // helper. Angles are in eighths of a degree, so 120 is one notch of 15 degrees.
        QWheelEvent event(QPointF(100, 100), view.mapToGlobal(QPointF(100, 100)), pixels, angle, Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
    }
};

// What the K-line page does with a dragged line.
QCoro::Task<> storeAlert(PriceAlertStore *alerts, ChartViewController *chart, QString code, QString type, double price)
{
    // The chart gets its alerts after the store has finished, so the list already holds the new
    // price. The texts are taken by value because the coroutine may outlive the call that started
    // it; both pointers must stay valid until it ends.
    co_await alerts->setAlert(code, type, price);
    chart->setAlerts(alerts->alertsForCode(code));
}

} // namespace

// Each test, and each row of its table, builds its own view and controller, so nothing carries
// over. The hold time of the tap-and-hold gesture is shared by the whole process, so tests that
// shorten it put it back.
class TestKLineChartView : public QObject {
    Q_OBJECT
private slots:
    // The view draws its cached layers and the crosshair over them; every
    // frame is the same, pixel for pixel, as one full paint of the chart, and
    // so is a screen that gets only the regions the view repaints.
    void crosshairFramesMatchAFullPaint()
    {
        const QList<ChanBar> bars = randomWalk(400);
        QList<ChanPoint> points;
        // Both choices flip with every step of 9: bar 105 gives 11, odd, so false and "C2"; bar
        // 114 gives 12, so true and "x". The picture thus holds both kinds of point and both
        // texts.
        for (int i = 105; i < 400; i += 9)
            points.append(pointAt(bars, i, (i / 9) % 2 == 0, i % 2 ? QStringLiteral("C2") : QStringLiteral("x")));
        ChartViewController controller;
        controller.setChartData(snapshotOf(bars, points, {zoneBetween(bars, 330, 350, true), zoneBetween(bars, 360, 380, false)}));
        // Lets work on the global pool finish and its queued results arrive, so that nothing
        // coming in late changes the picture between two paints that are compared.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        controller.setOptions(ChartViewOptions().withShowGap(true).withMaPeriods({5, 10}).withSubIndicator(SubIndicator::vol));
        controller.setAlerts({alertAt(bars.at(390).B.C), alertAt(bars.at(300).B.L, QStringLiteral("down"))});
        KLineChartView view(&controller);
        view.resize(900, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // yOf and the marked point's position need the geometry of a finished paint.
        view.grab();

        // The reference picture: a new painter draws the controller's present state straight into
        // an image, without the view and its layers. It has one pixel per unit of the view's size,
        // so the comparison needs a device pixel ratio of 1.
        const auto direct = [&] {
            QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
            QPainter p(&image);
            KLineChartPainter(controller).paintChart(p, QSizeF(view.size()));
            return image.convertToFormat(QImage::Format_RGB32);
        };
        const auto shown = [&] { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); };
        // Reads the geometry on each call, so a step that changes the scale does not leave it with
        // old numbers.
        const auto yOf = [&](double price) {
            const ChartGeometry &g = controller.geometry();
            return g.top + (1 - (price - g.minPrice) / (g.maxPrice - g.minPrice)) * g.mainHeight;
        };
        const double width = view.chartWidth();
        // There are 33 points, at bars 105 to 393, so the fourth from the end is the one at bar
        // 366, made with true and "x".
        const ChanPoint &marked = points.at(points.size() - 4);
        // The middle of the bar's slot. With 80 bars visible from bar 320, bar 366 lies 46.5 slots
        // from the left edge.
        const double markedX = (controller.barPosition(barTimeKey(marked.K2)).value() - controller.visibleStart() + 0.5)
                             * width / controller.visibleBarCount();
        struct Move {
            const char *what;
            std::function<void()> apply;
        };
        // The steps run in this order on one controller, and each starts from what the one before
        // left. "hidden" changes nothing and so checks the first frame; "after new options"
        // redraws the chart while the crosshair of the step before is still set.
        const QList<Move> moves = {
            {"hidden", [] {}},
            {"on a candle", [&] { controller.setCrosshairAt(width * 0.4, 150, width); }},
            {"on a marked point", [&] { controller.setCrosshairAt(markedX, yOf(marked.isTop() ? marked.K2.B.H : marked.K2.B.L), width); }},
            {"next to it", [&] { controller.setCrosshairAt(markedX + 3, yOf(marked.isTop() ? marked.K2.B.H : marked.K2.B.L) + 4, width); }},
            {"on an alert line", [&] { controller.setCrosshairAt(width * 0.9, yOf(bars.at(390).B.C), width); }},
            {"in the sub-chart", [&] { controller.setCrosshairAt(width * 0.2, 450, width); }},
            {"at the right edge", [&] { controller.setCrosshairAt(width - 1, 30, width); }},
            {"from the other chart", [&] { controller.showCrosshairAtTime(barTimeKey(bars.at(380))); }},
            {"after new options", [&] { controller.setOptions(controller.options().withSubIndicator(SubIndicator::macd)); }},
            {"hidden again", [&] { controller.hideCrosshair(); }},
        };
        // A screen that gets only the view's repaints of what changed, as a window does.
        QImage screen = shown();
        for (const Move &move : moves) {
            move.apply();
            view.render(&screen, QPoint(), view.changedRegion()); // what the view asks to repaint on the change
            const QImage expected = direct();
            // The two checks find different errors. `screen` is never refreshed as a whole, so a
            // changed spot missing from the view's region stays wrong on it; the full grab below
            // shows an outdated layer instead.
            QVERIFY2(screen.convertToFormat(QImage::Format_RGB32) == expected, move.what);
            QVERIFY2(shown() == expected, move.what);
        }
        // A move of the crosshair repaints a small part of the view.
        controller.setCrosshairAt(width * 0.5, 200, width);
        // The rectangles of a QRegion do not overlap, so their areas can be added up. The limit is
        // a fifth of the view: 90000 of its 900 × 500 pixels.
        qint64 area = 0;
        for (const QRect &r : view.changedRegion())
            area += qint64(r.width()) * r.height();
        QVERIFY2(area * 5 < qint64(view.width()) * view.height(), qPrintable(QString::number(area)));
    }

    void layoutTellsTheWidth()
    {
        Chart chart;
        // 800 less the 56 px beside the bars, the same 56 as in the screen formula below.
        QCOMPARE(chart.view.chartWidth(), 744.0);
        QCOMPARE(chart.controller.chartWidth(), 744.0);
        // With 80 bars visible a bar is 9.3 px wide; the pixel distances in the other tests rest
        // on this number.
        QCOMPARE(chart.view.barWidth(), 744.0 / 80);
        // Before the first layout the screen stands in for the width.
        ChartViewController c;
        c.setChartData(snapshotOf(bars300()));
        KLineChartView unlaid(&c);
        const double screenWidth = unlaid.screen()->size().width();
        // On a screen 1920 wide this would be 1864 / 80 = 23.3; a bar is never taken as narrower
        // than 1 px.
        QCOMPARE(unlaid.barWidth(), std::max(1.0, (screenWidth - 56) / 80));
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("visibleCount");
        QTest::addColumn<int>("rightOffset");
        // The test starts at 80 bars and offset 10, so left and right move by 5 bars. Up and down
        // leave the offset alone: 80 / 1.15 is 69.6, rounded to 70, and 80 × 1.15 is 92.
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
        // The first argument is a distance and the second the width of a bar, so this scrolls back
        // by 10 bars. From offset 0 there would be no newer bars for the left key to reach.
        chart.controller.pan(10 * chart.view.barWidth(), chart.view.barWidth());
        QTest::mouseClick(&chart.view, Qt::LeftButton, {}, QPoint(100, 300)); // takes the focus
        // Checked on its own, so that a missing focus is not mistaken for a key that does nothing.
        QVERIFY(chart.view.hasFocus());
        QTest::keyClick(&chart.view, Qt::Key(key));
        // QTEST compares with the column of that name in the current row.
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
        // With control held, just an upward turn zooms in; an angle of 0 counts as downward.
        QTest::newRow("control, trackpad 0: zoom out") << QPoint() << QPoint() << int(Qt::ControlModifier) << 92 << 0;
        // With alt held, a vertical turn may arrive in x instead of y, so both axes have to zoom.
        QTest::newRow("alt, up arrives in x") << QPoint(120, 0) << QPoint() << int(Qt::AltModifier) << 70 << 0;
        QTest::newRow("alt, up stays in y") << QPoint(0, 120) << QPoint() << int(Qt::AltModifier) << 70 << 0;
        QTest::newRow("alt, down stays in y") << QPoint(0, -120) << QPoint() << int(Qt::AltModifier) << 92 << 0;
        // With alt the pixels do not scroll: the small angle of 10 gives the same single zoom step
        // as a full notch of 120.
        QTest::newRow("alt, trackpad pixels up in y") << QPoint(0, 10) << QPoint(0, 28) << int(Qt::AltModifier) << 70 << 0;
        QTest::newRow("down: older bars") << QPoint(0, -120) << QPoint() << 0 << 80 << 6;
        // The pixels count here, not the angle: 28 / 9.3 is 3.01, so 3 bars, while a full notch in
        // the row above moves 6.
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
        // The distance is |dx| + |dy|: (3, 2) gives 5, still a click, and (3, 3) gives 6, a drag,
        // although its straight length is just 4.2 px.
        QTest::newRow("5 px: still a click") << QPoint(3, 2) << true;
        QTest::newRow("6 px: a drag") << QPoint(3, 3) << false;
        // 47 / 9.3 is 5.05, which rounds to 5 bars.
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
        // Holds for the clicks too: 3 px are 0.3 of a bar and round to 0.
        QCOMPARE(chart.controller.rightOffset(), int(std::round(move.x() / chart.view.barWidth())));
        if (!crosshair)
            return;
        // The press and the small move report nothing; the single report comes with the click.
        QCOMPARE(chart.times.size(), 1);
        QCOMPARE(chart.times.last(), chart.controller.crosshairTimeKey());
        // The comparison above would also pass if both keys were empty, so the key itself is
        // checked.
        QVERIFY(chart.times.last().has_value());
        // Hover follows while on; the next click turns it off.
        QTest::mouseMove(&chart.view, QPoint(200, 100));
        QCOMPARE(chart.controller.crosshairX(), 200.0);
        QTest::mouseClick(&chart.view, Qt::LeftButton, {}, QPoint(200, 100));
        QVERIFY(!chart.controller.crosshairVisible());
        // Hiding is reported as an empty key, which tells a linked chart to hide its crosshair as
        // well.
        QCOMPARE(chart.times.last(), std::optional<qint64>());
        QTest::mouseMove(&chart.view, QPoint(300, 100));
        QVERIFY(!chart.controller.crosshairVisible());
    }

    void draggingAnAlertLine()
    {
        Chart chart;
        // The third argument false makes the line at 11 a disabled alert; the one at 10.5 can be
        // dragged.
        chart.controller.setAlerts({alertAt(11, QStringLiteral("down"), false), alertAt(10.5, QStringLiteral("up"))});
        chart.view.grab();
        // Not on the disabled line: a press there pans and clicks.
        QTest::mouseClick(&chart.view, Qt::LeftButton, {}, QPoint(300, int(chart.yOf(11))));
        QVERIFY(chart.controller.crosshairVisible());
        // Turns the crosshair off again, so that the check after the drag can tell whether the
        // drag was taken for a click.
        QTest::mouseClick(&chart.view, Qt::LeftButton, {}, QPoint(300, int(chart.yOf(11))));

        // 6 px below the line is still close enough to pick it.
        QTest::mousePress(&chart.view, Qt::LeftButton, {}, QPoint(300, int(chart.yOf(10.5)) + 6));
        QTest::mouseMove(&chart.view, QPoint(300, int(chart.yOf(9)) - 3)); // near the box's upper rail
        QTest::mouseMove(&chart.view, QPoint(300, int(chart.yOf(11.5))));
        QTest::mouseMove(&chart.view, QPoint(300, 2000)); // a price below 0: nothing
        QTest::mouseRelease(&chart.view, Qt::LeftButton, {}, QPoint(300, 2000));
        QVERIFY(!chart.controller.crosshairVisible());
        QCOMPARE(chart.controller.rightOffset(), 0);
        // Three moves but two reports: the one beyond price 0 is dropped, and the release adds
        // none.
        QCOMPARE(chart.drags.size(), 2);
        // Exactly 9.0, though the pointer was 3 px above the rail: near a rail its price is
        // reported, not the pointer's.
        QCOMPARE(chart.drags.at(0), std::pair(QStringLiteral("up"), 9.0));
        QCOMPARE(chart.drags.at(1).first, QStringLiteral("up"));
        // Away from the rails the price is that of the whole pixel the pointer is on, so it need
        // not be exactly 11.5.
        QCOMPARE(chart.drags.at(1).second, *chart.controller.priceAtY(int(chart.yOf(11.5))));
        // After the release a move drags nothing.
        QTest::mouseMove(&chart.view, QPoint(300, 100));
        QCOMPARE(chart.drags.size(), 2);
    }

    // As the K-line page does it: the dragged price is stored, and the
    // controller is given the stock's alerts again, which moves the line.
    void draggedAlertIsStored()
    {
        TestStorage storage;
        AppContext context;
        AppContext::setInstance(&context);
        storage.start(context);
        PriceAlertStore &alerts = context.get<PriceAlertStore>();
        const QString code = QStringLiteral("sh600000");
        // Waits until the alert is stored, so that the list given to the chart below contains it.
        QCoro::waitFor(alerts.setAlert(code, QStringLiteral("up"), 10.5));

        Chart chart;
        chart.controller.setAlerts(alerts.alertsForCode(code));
        chart.view.onAlertDrag = [&](const QString &type, double price) {
            // The callback cannot wait for the store, so the coroutine is started here and runs on
            // by itself; the test then waits for its effect.
            spawn(storeAlert(&alerts, &chart.controller, code, type, price), QStringLiteral("[test] drop: "));
        };
        chart.view.grab();
        // Reads the price from what reached the storage, not from the store's memory. It gives -1
        // unless exactly one alert is saved, so a missing or doubled entry can never match.
        const auto storedPrice = [&] {
            const QJsonArray list = QJsonDocument::fromJson(
                storage.persisted().value(StorageService::keyPrefix + PriceAlertStore::storageKey).toString().toUtf8()).array();
            return list.size() == 1 ? list.first().toObject().value(QLatin1String("price")).toDouble() : -1.0;
        };

        const int target = int(chart.yOf(11.5));
        QTest::mousePress(&chart.view, Qt::LeftButton, {}, QPoint(300, int(chart.yOf(10.5)) + 3));
        QTest::mouseMove(&chart.view, QPoint(300, target));
        QTest::mouseRelease(&chart.view, Qt::LeftButton, {}, QPoint(300, target));
        // The price of the pixel, which is slightly off 11.5 because the target was cut to a whole
        // number.
        const double dropped = *chart.controller.priceAtY(target);
        // Compared exactly, so the price must also survive being written to JSON and read back
        // unchanged.
        QVERIFY(waitUntil([&] { return storedPrice() == dropped; }));
        // Setting the alert again for the same stock and type replaces the price instead of adding
        // a second alert.
        QCOMPARE(alerts.alertsForCode(code).size(), 1);
        QCOMPARE(chart.controller.alerts().first().price, dropped);

        // The line is now where it was dropped: picked there, it snaps to the box's upper rail.
        QTest::mousePress(&chart.view, Qt::LeftButton, {}, QPoint(500, target + 2));
        // 3 px below the rail this time; draggingAnAlertLine comes from above it, so both sides
        // are covered.
        QTest::mouseMove(&chart.view, QPoint(500, int(chart.yOf(9)) + 3));
        QTest::mouseRelease(&chart.view, Qt::LeftButton, {}, QPoint(500, int(chart.yOf(9)) + 3));
        QVERIFY(waitUntil([&] { return storedPrice() == 9.0; }));
        QCOMPARE(chart.controller.alerts().first().price, 9.0);
        QVERIFY(!chart.controller.crosshairVisible());
    }

    // A press picks only an alert line that is drawn: the painter draws them
    // from 2 px above the chart to 20 px below the main pane. A line out of
    // the visible range that would lie in the sub-chart or the time axis is
    // not there to grab, and a press there pans.
    void onlyDrawnAlertLinesArePicked_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("belowMainPane"); // the line's y less the main pane's bottom
        QTest::addColumn<bool>("picked");
        QTest::newRow("in the main pane") << QStringLiteral("up") << -150.0 << true;
        QTest::newRow("near the top edge") << QStringLiteral("up") << -251.0 << true;
        QTest::newRow("just under the main pane") << QStringLiteral("down") << 19.0 << true;
        QTest::newRow("in the sub-chart") << QStringLiteral("down") << 60.0 << false;
        QTest::newRow("on the time axis") << QStringLiteral("down") << 135.0 << false;
    }
    void onlyDrawnAlertLinesArePicked()
    {
        QFETCH(QString, type);
        QFETCH(double, belowMainPane);
        QFETCH(bool, picked);
        Chart chart;
        // A reference, so it follows the controller; the y below is worked out from the first
        // paint, before the alert is set.
        const ChartGeometry &g = chart.controller.geometry();
        const double y = g.top + g.mainHeight + belowMainPane;
        // priceAtY also gives a price for a y outside the main pane, by carrying the scale on, so
        // a row can place its line in the sub-chart or on the time axis.
        const double price = *chart.controller.priceAtY(y);
        // The price under the pane lies below the visible range but must stay positive, since a
        // drag to a price below 0 is ignored.
        QVERIFY(price > 0);
        chart.controller.setAlerts({alertAt(price, type)});
        chart.view.grab();
        const double bar = chart.view.barWidth();
        QTest::mousePress(&chart.view, Qt::LeftButton, {}, QPoint(400, int(std::round(y))));
        // The same move tells both cases apart: it goes to another price for a picked line and 5
        // bars to the right for a pan. 5 bars are 46.5 px, cut to 46, and 46 / 9.3 rounds to 5.
        QTest::mouseMove(&chart.view, QPoint(400 + int(5 * bar), 120));
        QTest::mouseRelease(&chart.view, Qt::LeftButton, {}, QPoint(400 + int(5 * bar), 120));
        QCOMPARE(!chart.drags.isEmpty(), picked);
        if (picked)
            QCOMPARE(chart.drags.last().first, type);
        QCOMPARE(chart.controller.rightOffset(), picked ? 0 : 5);
        // The view only reports a drag. The alert in the controller keeps its price, because the
        // callback of this fixture does not store anything.
        QCOMPARE(chart.controller.alerts().first().price, price);
    }

    // A dragged line snaps only to the rails of a pivot box that is drawn.
    void snapsOnlyToDrawnBoxes_data()
    {
        // Empty means the chart as it is built; the other words choose a change in the test below.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("snaps");
        QTest::newRow("box in view") << QString() << true;
        QTest::newRow("box at the window's right edge") << QStringLiteral("edge") << true;
        QTest::newRow("pivot boxes off") << QStringLiteral("off") << false;
        QTest::newRow("box scrolled out of view") << QStringLiteral("scrolled") << false;
    }
    void snapsOnlyToDrawnBoxes()
    {
        QFETCH(QString, setup);
        QFETCH(bool, snaps);
        Chart chart; // one box over bars 230…240, rails 9, 8.5 and 8
        if (setup == QLatin1String("off"))
            chart.controller.toggleZhongShu();
        else if (setup == QLatin1String("edge"))
            chart.controller.pan(70, 1); // the window ends at bar 230
        else if (setup == QLatin1String("scrolled"))
            chart.controller.pan(75, 1);
        chart.controller.setAlerts({alertAt(8.75)});
        // Scrolling back takes bar 250 out of view, which changes the price range; without a new
        // paint yOf would aim with the old one.
        chart.view.grab();
        // Close enough to the rail to snap, yet on another pixel, so a snapped price differs from
        // the price under the pointer.
        const int railY = int(chart.yOf(9)) - 3;
        QTest::mousePress(&chart.view, Qt::LeftButton, {}, QPoint(300, int(chart.yOf(8.75))));
        QTest::mouseMove(&chart.view, QPoint(300, railY));
        QTest::mouseRelease(&chart.view, Qt::LeftButton, {}, QPoint(300, railY));
        QCOMPARE(chart.drags.size(), 1);
        QCOMPARE(chart.drags.first().second, snaps ? 9.0 : *chart.controller.priceAtY(railY));
    }

    // Two fingers on a touch screen zoom by how far they spread, as a
    // trackpad pinch does, and never pan, however their centre moves.
    void touchPinchZooms_data()
    {
        QTest::addColumn<bool>("together");
        QTest::newRow("fingers land together") << true;
        QTest::newRow("one after the other") << false;
    }
    void touchPinchZooms()
    {
        QFETCH(bool, together);
        Chart chart;
        chart.controller.pan(10 * chart.view.barWidth(), chart.view.barWidth()); // room to scroll both ways
        if (together) {
            // The events of one statement are sent together when it ends, so both fingers arrive
            // as new in a single touch event.
            QTest::touchEvent(&chart.view, chart.touchScreen).press(0, QPoint(300, 200)).press(1, QPoint(500, 200));
        } else {
            QTest::touchEvent(&chart.view, chart.touchScreen).press(0, QPoint(300, 200));
            // A touch event lists all fingers on the screen, so the first one is sent again at its
            // old place while the second lands. It was alone until now and must not leave a pan or
            // a tap behind.
            QTest::touchEvent(&chart.view, chart.touchScreen).move(0, QPoint(300, 200)).press(1, QPoint(500, 200));
        }
        QTest::touchEvent(&chart.view, chart.touchScreen).move(0, QPoint(280, 200)).move(1, QPoint(520, 200));
        // 80 / 1.2 is 66.7, so 67 bars.
        QCOMPARE(chart.controller.visibleCount(), 67); // spread 200 → 240: scale 1.2
        QTest::touchEvent(&chart.view, chart.touchScreen).move(0, QPoint(279, 200)).move(1, QPoint(520, 200));
        QCOMPARE(chart.controller.visibleCount(), 67); // 0.01 or less since the last step: nothing
        // The spread stays 240 in this step and the next, while the centre goes from x 500 to 300.
        QTest::touchEvent(&chart.view, chart.touchScreen).move(0, QPoint(380, 220)).move(1, QPoint(620, 220));
        QTest::touchEvent(&chart.view, chart.touchScreen).move(0, QPoint(180, 180)).move(1, QPoint(420, 180));
        QCOMPARE(chart.controller.rightOffset(), 10); // the centre moved both ways: no pan
        QTest::touchEvent(&chart.view, chart.touchScreen).move(0, QPoint(200, 180)).move(1, QPoint(400, 180));
        QCOMPARE(chart.controller.visibleCount(), 80); // back to a spread of 200: scale 1
        QTest::touchEvent(&chart.view, chart.touchScreen).release(0, QPoint(200, 180)).move(1, QPoint(400, 180));
        // 100 px to the left would be about 11 bars if this finger were taken for a drag.
        QTest::touchEvent(&chart.view, chart.touchScreen).move(1, QPoint(300, 180));
        QTest::touchEvent(&chart.view, chart.touchScreen).release(1, QPoint(300, 180));
        QCOMPARE(chart.controller.rightOffset(), 10); // the finger left over does not pan either
        // A tap may be recognised a little after the release, so it gets time to show up before
        // the crosshair is checked.
        QTest::qWait(50);
        QVERIFY(!chart.controller.crosshairVisible()); // nor is it a tap
        QVERIFY(chart.drags.isEmpty());
        // A single finger still drags the chart.
        QTest::touchEvent(&chart.view, chart.touchScreen).press(0, QPoint(300, 200));
        // 46 px, or 5 bars, on top of the offset of 10 that the pinch left unchanged.
        QTest::touchEvent(&chart.view, chart.touchScreen).move(0, QPoint(300 + int(5 * chart.view.barWidth()), 200));
        QTest::touchEvent(&chart.view, chart.touchScreen).release(0, QPoint(300 + int(5 * chart.view.barWidth()), 200));
        QCOMPARE(chart.controller.rightOffset(), 15);
    }

    // The arrow keys go to the chart only once it was clicked.
    void keysOnlyAfterAClick()
    {
        QWidget window;
        // Declared after the window and so destroyed before it and its child view, which therefore
        // has to outlive its controller here.
        ChartViewController controller;
        controller.setChartData(snapshotOf(bars300()));
        // A child widget this time; the window owns it and deletes it.
        auto *view = new KLineChartView(&controller, &window);
        view->setGeometry(0, 0, 800, 400);
        window.resize(800, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        // Qt gives keys to the focus widget of the active window, so the test means nothing before
        // the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        controller.pan(10 * view->barWidth(), view->barWidth());
        // Sent to the window, not to the view, so that Qt's focus decides who gets the keys.
        // QTest::keyClick on the view would bypass that.
        for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
            QTest::keyClick(window.windowHandle(), key);
        QCOMPARE(controller.rightOffset(), 10);
        QCOMPARE(controller.visibleCount(), 80);
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(100, 300));
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(100, 300)); // the crosshair off again
        QTest::keyClick(window.windowHandle(), Qt::Key_Right);
        QCOMPARE(controller.rightOffset(), 15);
        QTest::keyClick(window.windowHandle(), Qt::Key_Up);
        QCOMPARE(controller.visibleCount(), 70);
    }

    void pinchZooms()
    {
        Chart chart;
        // Starts a new pinch at scale 1; the values that follow are changes to that scale.
        chart.pinch(Qt::BeginNativeGesture);
        // 80 / 1.15 is 69.6, so 70 bars.
        chart.pinch(Qt::ZoomNativeGesture, 0.15); // scale 1.15
        QCOMPARE(chart.controller.visibleCount(), 70);
        chart.pinch(Qt::ZoomNativeGesture, 0.005); // 0.01 or less since the last step: nothing
        QCOMPARE(chart.controller.visibleCount(), 70);
        // The change applies to the scale so far: 1.15 × 0.8 is 0.92, and 80 / 0.92 is 86.96, so
        // 87 bars.
        chart.pinch(Qt::ZoomNativeGesture, -0.2); // scale 0.92: zoom by 0.8
        QCOMPARE(chart.controller.visibleCount(), 87);
        chart.pinch(Qt::EndNativeGesture);
        QCOMPARE(chart.controller.rightOffset(), 0);
    }

    void touchTapTogglesTheCrosshair()
    {
        Chart chart;
        QTest::touchEvent(&chart.view, chart.touchScreen).press(0, QPoint(300, 150));
        QTest::touchEvent(&chart.view, chart.touchScreen).release(0, QPoint(300, 150));
        // The gesture may be recognised after the release event returns, so the test waits instead
        // of checking at once.
        QVERIFY(waitUntil([&] { return chart.controller.crosshairVisible(); }));
        QCOMPARE(chart.controller.crosshairX(), 300.0);
        QVERIFY(chart.view.hasFocus());
        QVERIFY(!chart.view.crosshairMode()); // a touch is no click
        QCOMPARE(chart.times.last(), chart.controller.crosshairTimeKey());
        // At another place on purpose: a second tap hides the crosshair wherever it lands and does
        // not move it there.
        QTest::touchEvent(&chart.view, chart.touchScreen).press(0, QPoint(200, 150));
        QTest::touchEvent(&chart.view, chart.touchScreen).release(0, QPoint(200, 150));
        QVERIFY(waitUntil([&] { return !chart.controller.crosshairVisible(); }));
        QCOMPARE(chart.times.last(), std::optional<qint64>());
    }

    // A pen taps like a finger: the crosshair without crosshairMode; a pen drag pans.
    void penTapsAndDrags_data()
    {
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<bool>("crosshair");
        QTest::newRow("still: a tap") << QPoint(0, 0) << true;
        QTest::newRow("5 px: still a tap") << QPoint(3, 2) << true;
        QTest::newRow("drag 5 bars right") << QPoint(47, 0) << false;
    }
    void penTapsAndDrags()
    {
        QFETCH(QPoint, move);
        QFETCH(bool, crosshair);
        Chart chart;
        // Events keep a pointer to their device, so it must outlive them; being static, it is also
        // the same pen in all rows.
        static const QPointingDevice pen(QStringLiteral("test pen"), 4711, QInputDevice::DeviceType::Stylus,
                                         QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position, 1, 1);
        // Built by hand, as QTest's mouse functions have no argument for the pen. `buttons` is the
        // state after the event, so a release passes none.
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, chart.view.mapToGlobal(at), Qt::LeftButton, buttons, {}, &pen);
            QCoreApplication::sendEvent(&chart.view, &event);
        };
        const QPoint down(400, 300);
        for (int round = 0; round < 2; ++round) {
            send(QEvent::MouseButtonPress, down, Qt::LeftButton);
            send(QEvent::MouseMove, down + move, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, down + move, Qt::NoButton);
            // A second tap hides what the first showed.
            QCOMPARE(chart.controller.crosshairVisible(), crosshair && round == 0);
            QVERIFY(!chart.view.crosshairMode());
            QVERIFY(chart.view.hasFocus());
            // The second drag pans by another 5 bars, so the offset of a single drag is right just
            // in the first round.
            if (round == 0)
                QCOMPARE(chart.controller.rightOffset(), int(std::round(move.x() / chart.view.barWidth())));
        }
    }

    // The controller may go while a finger still holds the crosshair.
    void releaseAfterTheControllerWent()
    {
        // On the heap, so that it can be deleted while the touch goes on; the Chart fixture holds
        // its controller as a member and cannot do this.
        auto *controller = new ChartViewController;
        controller->setChartData(snapshotOf(bars300()));
        KLineChartView view(controller);
        view.resize(800, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.grab();
        QPointingDevice *touchScreen = QTest::createTouchDevice();
        const int timeout = QTapAndHoldGesture::timeout();
        QTapAndHoldGesture::setTimeout(50);
        // The hold time applies to the whole process, and a failing QVERIFY returns early, so a
        // guard restores it on every way out.
        const auto restore = qScopeGuard([timeout] { QTapAndHoldGesture::setTimeout(timeout); });
        QTest::touchEvent(&view, touchScreen).press(0, QPoint(300, 150));
        QVERIFY(waitUntil([&] { return controller->crosshairVisible(); }));
        // The hold has been recognised and its release is still to come, so the view goes through
        // the end of the gesture without a controller.
        delete controller;
        QTest::touchEvent(&view, touchScreen).release(0, QPoint(300, 150));
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(200, 150));
        // The view must notice the deletion by itself: it returns null here, and the release and
        // the click above have to pass without touching the deleted object.
        QVERIFY(!view.controller());
    }

    void longPressShowsTheCrosshairUntilReleased()
    {
        Chart chart;
        const int timeout = QTapAndHoldGesture::timeout();
        // Shortened so that the hold is recognised after 50 ms and the test stays quick.
        QTapAndHoldGesture::setTimeout(50);
        const auto restore = qScopeGuard([timeout] { QTapAndHoldGesture::setTimeout(timeout); });
        QTest::touchEvent(&chart.view, chart.touchScreen).press(0, QPoint(300, 150));
        QVERIFY(waitUntil([&] { return chart.controller.crosshairVisible(); }));
        // Another full hold time passes, to show that the crosshair does not go away by itself.
        QTest::qWait(50);
        QVERIFY(chart.controller.crosshairVisible()); // for as long as the finger stays
        QCOMPARE(chart.controller.crosshairX(), 300.0);
        QTest::touchEvent(&chart.view, chart.touchScreen).move(0, QPoint(340, 150));
        QCOMPARE(chart.controller.crosshairX(), 340.0);
        QCOMPARE(chart.controller.rightOffset(), 0); // moving the crosshair does not pan
        QTest::touchEvent(&chart.view, chart.touchScreen).release(0, QPoint(340, 150));
        QVERIFY(!chart.controller.crosshairVisible());
        QTest::qWait(50);
        QVERIFY(!chart.controller.crosshairVisible()); // its release is no tap
        // One report each for the hold, the move and the release. A release also taken for a tap
        // would have added another.
        QCOMPARE(chart.times.size(), 3);
        QCOMPARE(chart.times.last(), std::optional<qint64>());

    }

    // The left button held within 5 px for the hold time shows the crosshair
    // until the release; a press released earlier is a click; a move first is a drag.
    void mouseLongPress_data()
    {
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<QPoint>("before"); // moved before the hold time
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("crosshairMode");
        // 150 ms is well beyond the 50 ms hold time set below, and a move by (2, 2) counts as 4
        // px, so the press still holds.
        QTest::newRow("hold") << 150 << QPoint(2, 2) << true << false;
        QTest::newRow("short press: a click") << 0 << QPoint() << false << true;
        QTest::newRow("moved before the hold: a drag") << 150 << QPoint(30, 0) << false << false;
    }
    void mouseLongPress()
    {
        QFETCH(int, waitMs);
        QFETCH(QPoint, before);
        QFETCH(bool, held);
        QFETCH(bool, crosshairMode);
        Chart chart;
        const int timeout = QTapAndHoldGesture::timeout();
        QTapAndHoldGesture::setTimeout(50);
        const auto restore = qScopeGuard([timeout] { QTapAndHoldGesture::setTimeout(timeout); });
        const QPoint down(400, 150);
        QTest::mousePress(&chart.view, Qt::LeftButton, {}, down);
        // A null point means no move at all, as in the row for the short press.
        if (!before.isNull())
            QTest::mouseMove(&chart.view, down + before);
        QTest::qWait(waitMs);
        QCOMPARE(chart.view.mouseLongPress(), held);
        QCOMPARE(chart.controller.crosshairVisible(), held);
        const int offset = chart.controller.rightOffset();
        if (held) {
            // The crosshair appears where the pointer was when the hold time ran out, x 402, not
            // where the button went down.
            QCOMPARE(chart.controller.crosshairX(), double(down.x() + before.x()));
            // Moves move the crosshair, not the chart.
            QTest::mouseMove(&chart.view, QPoint(200, 150));
            QCOMPARE(chart.controller.crosshairX(), 200.0);
            QCOMPARE(chart.controller.rightOffset(), offset);
            QCOMPARE(chart.times.last(), chart.controller.crosshairTimeKey());
        }
        // Released at the last position, so the release itself brings no further move.
        QTest::mouseRelease(&chart.view, Qt::LeftButton, {}, held ? QPoint(200, 150) : down + before);
        // Only the short press turns the lasting mode on. A hold leaves it off, so its crosshair
        // goes with the release.
        QCOMPARE(chart.view.crosshairMode(), crosshairMode);
        QCOMPARE(chart.controller.crosshairVisible(), crosshairMode);
        QVERIFY(!chart.view.mouseLongPress());
        if (held) {
            QCOMPARE(chart.times.size(), 3); // shown, moved, hidden
            QCOMPARE(chart.times.last(), std::optional<qint64>());
        }
    }

    // Only the left button pans, picks lines and toggles the crosshair.
    void otherButtonsDoNothing_data()
    {
        QTest::addColumn<int>("buttonValue");
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }
    void otherButtonsDoNothing()
    {
        QFETCH(int, buttonValue);
        // The table holds plain integers, so the value is turned back into a button here.
        const auto button = Qt::MouseButton(buttonValue);
        Chart chart;
        chart.controller.setAlerts({alertAt(10.5, QStringLiteral("up"))});
        chart.view.grab();
        // A click, and a press on the alert line with a move.
        QTest::mouseClick(&chart.view, button, {}, QPoint(400, 300));
        const int lineY = int(chart.yOf(10.5));
        QTest::mousePress(&chart.view, button, {}, QPoint(300, lineY));
        // 60 px to the right and 40 up: with the left button this would drag the line, or pan by 6
        // bars if the line were missed.
        QTest::mouseMove(&chart.view, QPoint(360, lineY - 40));
        QTest::mouseRelease(&chart.view, button, {}, QPoint(360, lineY - 40));
        QVERIFY(!chart.controller.crosshairVisible());
        QVERIFY(!chart.view.crosshairMode());
        QCOMPARE(chart.controller.rightOffset(), 0);
        QVERIFY(chart.drags.isEmpty());
        QVERIFY(chart.times.isEmpty());

        // Its release in the middle of a left drag does not end the drag.
        QTest::mousePress(&chart.view, Qt::LeftButton, {}, QPoint(300, 300));
        QTest::mousePress(&chart.view, button, {}, QPoint(300, 300));
        QTest::mouseRelease(&chart.view, button, {}, QPoint(300, 300));
        // Built by hand so that it says the left button is still down, although the last event was
        // the release of the other one.
        QMouseEvent move(QEvent::MouseMove, QPointF(347, 300), chart.view.mapToGlobal(QPointF(347, 300)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&chart.view, &move);
        // 47 px are 5 bars, counted from the left press at x 300, so the drag went on from its
        // start.
        QCOMPARE(chart.controller.rightOffset(), 5);
        QTest::mouseRelease(&chart.view, Qt::LeftButton, {}, QPoint(347, 300));
        QVERIFY(!chart.controller.crosshairVisible());
    }

    // With the crosshair shown, every pan and zoom puts it on the bar now under
    // its x: info bar, highlight, date label and the reported key agree.
    void crosshairFollowsPanAndZoom_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("right key") << QStringLiteral("right");
        QTest::newRow("left key") << QStringLiteral("left");
        QTest::newRow("up key") << QStringLiteral("up");
        QTest::newRow("down key") << QStringLiteral("down");
        QTest::newRow("wheel") << QStringLiteral("wheel");
        QTest::newRow("control wheel") << QStringLiteral("controlWheel");
        QTest::newRow("drag") << QStringLiteral("drag");
        QTest::newRow("pinch") << QStringLiteral("pinch");
        QTest::newRow("control row") << QStringLiteral("controls");
        QTest::newRow("narrower view") << QStringLiteral("narrower");
        QTest::newRow("wider view") << QStringLiteral("wider");
    }
    void crosshairFollowsPanAndZoom()
    {
        QFETCH(QString, input);
        Chart chart;
        chart.controller.pan(10 * chart.view.barWidth(), chart.view.barWidth()); // room to scroll both ways
        QTest::mouseClick(&chart.view, Qt::LeftButton, {}, QPoint(400, 300)); // crosshair on, focus taken
        QVERIFY(chart.controller.crosshairVisible());
        // Kept so that the test can tell a crosshair that followed from one still on its old bar.
        const std::optional<int> before = chart.controller.crosshairIndex();
        // Drops the report of the click, so that what is checked at the end comes from the input
        // under test.
        chart.times.clear();
        if (input == QLatin1String("right"))
            QTest::keyClick(&chart.view, Qt::Key_Right);
        else if (input == QLatin1String("left"))
            QTest::keyClick(&chart.view, Qt::Key_Left);
        else if (input == QLatin1String("up"))
            QTest::keyClick(&chart.view, Qt::Key_Up);
        else if (input == QLatin1String("down"))
            QTest::keyClick(&chart.view, Qt::Key_Down);
        else if (input == QLatin1String("wheel"))
            chart.wheel(QPoint(0, -120), Qt::NoModifier);
        else if (input == QLatin1String("controlWheel"))
            chart.wheel(QPoint(0, 120), Qt::ControlModifier);
        else if (input == QLatin1String("drag")) {
            QTest::mousePress(&chart.view, Qt::LeftButton, {}, QPoint(400, 300));
            QTest::mouseMove(&chart.view, QPoint(440, 300));
            QTest::mouseRelease(&chart.view, Qt::LeftButton, {}, QPoint(440, 300));
        } else if (input == QLatin1String("pinch")) {
            chart.pinch(Qt::BeginNativeGesture);
            chart.pinch(Qt::ZoomNativeGesture, 0.3);
        } else if (input == QLatin1String("narrower") || input == QLatin1String("wider")) {
            // As when the dual view changes its layout or the window is resized.
            chart.view.resize(input == QLatin1String("narrower") ? 500 : 1100, 400);
            // Lets events queued by the resize arrive before the result is checked.
            QCoreApplication::processEvents();
        } else {
            chart.controller.pan(-10, 1); // what the pane's chevron does
        }
        const ChartViewController &c = chart.controller;
        QVERIFY(c.crosshairVisible());
        // Worked out here from the chart's width instead of asking the controller, so the expected
        // bar is found independently. The lower limit of 1 px is the same as in barWidth.
        const double slot = std::max(1.0, chart.view.chartWidth() / c.visibleBarCount());
        // For instance, at offset 10 the window starts at bar 210, and x 400 lies in slot 43 at
        // 9.3 px, so the bar is 253.
        const int underX = c.visibleStart() + int(std::floor(c.crosshairX() / slot));
        QCOMPARE(c.crosshairIndex(), std::optional<int>(underX));
        // Without this, an input that did nothing would pass, as the old bar would still be under
        // the crosshair.
        QVERIFY(c.crosshairIndex() != before);
        // The change went out, so a linked chart follows.
        QVERIFY(!chart.times.isEmpty());
        QCOMPARE(chart.times.last(), c.crosshairTimeKey());
    }
};

// Widgets need a QApplication, which this main function creates before it runs the tests.
QTEST_MAIN(TestKLineChartView)
#include "test_kline_chart_view.moc"
