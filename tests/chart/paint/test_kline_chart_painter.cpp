/*
 * Checks the base chart: frame layout, candles, volume and MACD sub-chart, moving averages, axis
 * texts and the widget that shows them. Most tests fill a ChartViewController with small made-up
 * bars, render it into an image and read pixels at places computed by frameFor. Painting also
 * stores the geometry in the controller, so a test that reads c.geometry() has to render first.
 * The last tests use KLineChartView itself, for its width, its repaints and the loss of its
 * controller.
 */
#include "chart/paint/ChartPalette.h"
#include "chart/paint/ChartTextFormat.h"
#include "chart/view/ChartViewController.h"
#include "chart/paint/KLineChartPainter.h"
#include "chart/input/KLineChartView.h"
#include "tests/chart/ChartBarFixtures.h"
#include "tests/chart/DevSeriesFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <limits>

using namespace barFixtures;

namespace {

const QSize canvasSize(800, 400);

// Ten bars, even ones rising and odd ones falling, bar 4 with the largest volume.
QList<ChanBar> tenBars()
{
    QList<ChanBar> bars;
    for (int i = 0; i < 10; ++i) {
        const bool up = i % 2 == 0;
        // Each bar spans 9.5 to 11.5 with a body from 10 to 11, so only direction and volume
        // differ. Bar 4 with 5000 fills the height of the volume chart; the others reach a fifth
        // of it.
        bars.append(candle(i, up ? 10 : 11, 11.5, 9.5, up ? 11 : 10, i == 4 ? 5000 : 1000));
    }
    return timed(bars);
}

QImage render(ChartViewController &c, QSize size = canvasSize)
{
    QImage image(size, QImage::Format_RGB32);
    // A colour the chart does not use: pixels that paintChart leaves out stay magenta and fail the
    // comparisons with the background.
    image.fill(Qt::magenta);
    QPainter p(&image);
    KLineChartPainter(c).paintChart(p, QSizeF(size));
    return image;
}

QColor at(const QImage &image, double x, double y)
{
    return image.pixelColor(int(std::floor(x)), int(std::floor(y)));
}

bool reddish(const QColor &c) { return c.red() > 100 && c.green() < 90; }
bool greenish(const QColor &c) { return c.green() > 60 && c.red() < 40; }

// Pixels in a rectangle that differ from the background: drawn text or lines.
int drawnPixels(const QImage &image, const QRect &area)
{
    int n = 0;
    // Clipped to the image, so that no pixel outside it is asked for. QRect's right and bottom are
    // the last pixels inside, hence the <= in the loops.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.pixelColor(x, y) != chartPalette::background();
    return n;
}

// Counts exact matches only, so blended edge pixels are left out.
int pixelsOf(const QImage &image, const QColor &colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

} // namespace

class TestKLineChartPainter : public QObject {
    Q_OBJECT
private slots:
    void noBarsOnlyBackground()
    {
        ChartViewController c;
        const QImage image = render(c);
        QImage expected(canvasSize, QImage::Format_RGB32);
        expected.fill(chartPalette::background());
        QCOMPARE(image, expected);
        // With no bars there is no price scale to store, and the geometry keeps its default value.
        QCOMPARE(c.geometry(), ChartGeometry());
    }

    // Volumes JSON can carry that no real bar has: painted once, in bounded
    // time, the bad bar drawing nothing and counting as 0 in the averages.
    void farOffVolumesDrawNothing_data()
    {
        QTest::addColumn<double>("volume");
        QTest::newRow("-1e12") << -1e12;
        QTest::newRow("-1e20 (past 2^60)") << -1e20;
        QTest::newRow("-infinity") << -std::numeric_limits<double>::infinity();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    }
    void farOffVolumesDrawNothing()
    {
        QFETCH(double, volume);
        QList<ChanBar> bars;
        // Ten ordinary rising bars of volume 1000, then the bad one as the newest.
        for (int i = 0; i < 11; ++i)
            bars.append(candle(i, 10, 11.5, 9.5, 11, i == 10 ? volume : 1000));
        ChartViewController c;
        c.setChartData(snapshotOf(timed(bars)));
        c.setOptions(c.options().withSubIndicator(SubIndicator::vol));
        const ChartFrame f = KLineChartPainter(c).frameFor(QSizeF(canvasSize));
        // The bad volume must not set the scale. If infinity got in here, the columns of the good
        // bars would shrink to nothing.
        QCOMPARE(f.maxVolume, 1000.0);
        const QImage image = render(c);
        // No volume bar in the bad bar's slot, one in its neighbour's.
        const double x = f.x(f.end - 1), y = f.subBottom - 2;
        QVERIFY2(!reddish(at(image, x, y)), qPrintable(at(image, x, y).name()));
        QVERIFY(reddish(at(image, f.x(f.end - 2), y)));
        // The average ends at bar 10 and counts the bad bar as 0 without leaving it out of the
        // divisor: 9 × 1000 / 10 = 900, and over five bars 4 × 1000 / 5 = 800.
        QCOMPARE(KLineChartPainter::volumeAverage(c.bars(), 10, 10), 900.0);
        QCOMPARE(KLineChartPainter::volumeAverage(c.bars(), 10, 5), 800.0);
    }

    void layoutAndGeometry()
    {
        ChartViewController c;
        c.setChartData(snapshotOf(tenBars()));
        const QImage image = render(c);
        const ChartGeometry &g = c.geometry();
        QCOMPARE(g.top, 18.0);
        // The bottom 22 px are kept for the time labels, and the price chart takes 62 % of the
        // rest: 0.62 × 378 = 234.36.
        QCOMPARE(g.mainHeight, 0.62 * (400 - 22));
        // 9.5 .. 11.5 pushed apart by 5 % of the range.
        QVERIFY(qFuzzyCompare(g.minPrice, 9.4));
        QVERIFY(qFuzzyCompare(g.maxPrice, 11.6));

        const ChartFrame f = KLineChartPainter(c).frameFor(QSizeF(canvasSize));
        // The price axis takes 56 of the 800 px. The ten bars share the remaining 744, which gives
        // slots of 74.4 with the first centre at 37.2.
        QCOMPARE(f.chartWidth, 744.0);
        QCOMPARE(f.slot, 74.4);
        QCOMPARE(f.x(0), 37.2);
        QCOMPARE(image.pixelColor(2, 2), chartPalette::background());
        // A quarter of the body's width right of the centre is inside the body but clear of the
        // wick.
        QCOMPARE(at(image, f.x(0) + f.bodyWidth / 4, f.y(10.5)), chartPalette::rising());
        QCOMPARE(at(image, f.x(1) + f.bodyWidth / 4, f.y(10.5)), chartPalette::falling());
        // Between two bodies: nothing but the background.
        QCOMPARE(at(image, (f.x(0) + f.x(1)) / 2, f.y(10.8)), chartPalette::background());

        // Price labels on the right of the chart, time labels under it.
        QVERIFY(drawnPixels(image, QRect(746, 10, 50, 20)) > 10);
        QVERIFY(drawnPixels(image, QRect(0, 400 - 22 + 2, 744, 18)) > 10);
        // The price axis line.
        QVERIFY(at(image, 744, 200) != chartPalette::background());
    }

    void subChartFollowsTheIndicator()
    {
        ChartViewController c;
        c.setChartData(snapshotOf(tenBars()));
        const ChartFrame f = KLineChartPainter(c).frameFor(QSizeF(canvasSize));
        // Inside bar 4's volume column, which reaches up to the sub-chart's top.
        const double x = f.x(4), y = f.subTop + f.subHeight / 4;

        // MACD is what a fresh controller shows, and these bars carry no values for it, so the
        // same spot is empty until volume is chosen.
        QCOMPARE(at(render(c), x, y), chartPalette::background()); // MACD with no values: flat
        c.setOptions(c.options().withSubIndicator(SubIndicator::vol));
        const QColor volume = at(render(c), x, y);
        QVERIFY2(reddish(volume), qPrintable(volume.name()));
        QVERIFY(volume != chartPalette::rising()); // at 60 % over the background
    }

    void negativeMacdStaysInTheSubChart()
    {
        QList<ChanBar> bars = tenBars();
        for (ChanBar &b : bars)
            b.B.V = -0.5;
        ChartViewController c;
        c.setChartData(snapshotOf(bars));
        const ChartFrame f = KLineChartPainter(c).frameFor(QSizeF(canvasSize));
        // The range is made symmetric although no value is positive. This keeps the zero line in
        // the middle, so the columns fill the lower half and the upper half stays empty.
        QCOMPARE(f.macdMin, -0.5);
        QCOMPARE(f.macdMax, 0.5);
        const QImage image = render(c);
        const QColor below = at(image, f.x(3), f.subBottom - f.subHeight / 4);
        QVERIFY2(greenish(below), qPrintable(below.name()));
        QCOMPARE(at(image, f.x(3), f.subTop + f.subHeight / 4), chartPalette::background());
    }

    void crosshairHighlightsItsBar()
    {
        ChartViewController c;
        c.setChartData(snapshotOf(tenBars()));
        const ChartFrame f = KLineChartPainter(c).frameFor(QSizeF(canvasSize));
        // Beside the body, inside the highlight, away from the crosshair lines.
        const double x = f.x(2) - 0.75 * f.bodyWidth, y = f.y(10.4);
        QCOMPARE(at(render(c), x, y), chartPalette::background());
        c.setCrosshairAt(f.x(2), f.y(10.8), f.chartWidth);
        QCOMPARE(c.crosshairIndex(), std::optional<int>(2));
        const QColor lit = at(render(c), x, y);
        // The highlight is a faint tint over the background, so the channels are checked against
        // limits and not for an exact colour.
        QVERIFY2(lit.red() > 25 && lit.blue() < 20, qPrintable(lit.name()));
    }

    void flatPricesDrawAtHalfTheMainHeight()
    {
        QList<ChanBar> bars;
        for (int i = 0; i < 5; ++i)
            bars.append(candle(i, 10, 10, 10, 10));
        ChartViewController c;
        c.setChartData(snapshotOf(bars));
        const QImage image = render(c);
        // Five percent of a range of 0 is 0, so both limits stay at 10. A price cannot be scaled
        // by an empty range, which is why such bars have a fixed place.
        QCOMPARE(c.geometry().minPrice, 10.0);
        QCOMPARE(c.geometry().maxPrice, 10.0);
        const ChartFrame f = KLineChartPainter(c).frameFor(QSizeF(canvasSize));
        // Half the main height is counted from the top of the canvas, without adding f.top.
        const double y = f.mainHeight / 2;
        const QColor body = at(image, f.x(0) + f.bodyWidth / 4, y);
        // One pixel row: close equal to open counts as rising.
        QCOMPARE(body, chartPalette::rising());
        QCOMPARE(at(image, f.x(0) + f.bodyWidth / 4, y + 3), chartPalette::background());
    }

    void movingAveragesWidenThePriceRange()
    {
        QList<ChanBar> bars;
        for (int i = 0; i < 50; ++i) {
            // Thirty bars at 100 are followed by twenty at 10, so the window chosen below shows
            // only the low ones.
            const double close = i < 30 ? 100 : 10;
            bars.append(candle(i, close, close + 0.5, close - 0.5, close));
        }
        ChartViewController c;
        c.setChartData(snapshotOf(bars));
        // The window begins at 80 bars, and 80 / 4 leaves bars 30 to 49.
        c.zoom(4); // the newest 20 bars, all near 10
        // The price limits are known only after painting, so each change is rendered before the
        // geometry is read.
        render(c);
        QVERIFY(c.geometry().maxPrice < 11);
        c.setOptions(c.options().withMaPeriods({30, 60}));
        render(c);
        // The 30-bar average of the first visible bar still holds 29 bars at 100.
        QVERIFY(c.geometry().maxPrice > 97);
        QVERIFY(c.cachedMovingAverage(30));
        QVERIFY(!c.cachedMovingAverage(60)); // fewer bars than 60
    }

    void timeLabelStep_data()
    {
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("step");
        // The rows fit a fifth of the visible bars, rounded up and capped at 20: 7 / 5 = 1.4
        // becomes 2, and 120 / 5 = 24 becomes 20. The step must not reach 0, even for one bar.
        QTest::newRow("120 bars: clamped to 20") << 120 << 20;
        QTest::newRow("100 bars") << 100 << 20;
        QTest::newRow("50 bars") << 50 << 10;
        QTest::newRow("7 bars") << 7 << 2;
        QTest::newRow("5 bars") << 5 << 1;
        QTest::newRow("1 bar") << 1 << 1;
    }

    void timeLabelStep()
    {
        QFETCH(int, visible);
        QTEST(KLineChartPainter::timeLabelStep(visible), "step");
    }

    void texts_data()
    {
        // The texts are already computed while the table is built; the test function only compares
        // two strings.
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1e8 and up") << chartText::largeNumber(123456789) << QStringLiteral("1.2亿");
        QTest::newRow("1e4 and up") << chartText::largeNumber(56789) << QStringLiteral("5.7万");
        // The limit itself belongs to the larger unit.
        QTest::newRow("exactly 1e4") << chartText::largeNumber(10000) << QStringLiteral("1.0万");
        QTest::newRow("small") << chartText::largeNumber(999) << QStringLiteral("999");
        QTest::newRow("two decimals") << chartText::fixed(10.456, 2) << QStringLiteral("10.46");
        QTest::newRow("NaN") << chartText::fixed(std::numeric_limits<double>::quiet_NaN(), 2) << QStringLiteral("NaN");
        // From 1e21 on the number of decimals is ignored; 1e20 in the next row is still written
        // out in full.
        QTest::newRow("1e21 in shortest form") << chartText::fixed(1e21, 2) << QStringLiteral("1e+21");
        QTest::newRow("below 1e21 fixed") << chartText::fixed(1e20, 0) << QStringLiteral("100000000000000000000");
        // The year and the seconds are dropped: the characters from the sixth to the sixteenth
        // remain. A text of fewer than ten characters is left as it is.
        QTest::newRow("date and time") << chartText::shortBarTime(QStringLiteral("2024-01-05 10:30:00"))
                                       << QStringLiteral("01-05 10:30");
        QTest::newRow("16 characters") << chartText::shortBarTime(QStringLiteral("2024-01-05 10:30"))
                                       << QStringLiteral("01-05 10:30");
        QTest::newRow("date of 10 characters") << chartText::shortBarTime(QStringLiteral("2024-01-05"))
                                               << QStringLiteral("01-05");
        QTest::newRow("9 characters whole") << chartText::shortBarTime(QStringLiteral("24-1-5 10")) << QStringLiteral("24-1-5 10");
    }

    void texts()
    {
        QFETCH(QString, got);
        QFETCH(QString, expected);
        QCOMPARE(got, expected);
    }

    void viewPaintsItsControllerAndTellsItsWidth()
    {
        ChartViewController c;
        c.setChartData(snapshotOf(tenBars()));
        KLineChartView view(&c);
        view.resize(canvasSize);
        view.show();
        // Until the window is exposed, layout and first paint may not have happened yet.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(c.chartWidth(), 744.0);

        const ChartFrame f = KLineChartPainter(c).frameFor(QSizeF(canvasSize));
        QImage shown = view.grab().toImage();
        QCOMPARE(at(shown, f.x(0) + f.bodyWidth / 4, f.y(10.5)), chartPalette::rising());

        view.resize(600, 300);
        // 600 less the 56 px of the price axis. The new width has to be known right after the
        // resize, with no turn of the event loop in between.
        QCOMPARE(c.chartWidth(), 544.0);

        // A change of the controller is painted without anything else happening.
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                // The comparison adds 1 for a paint event and 0 for others. Returning false passes
                // each event on, so the view still paints itself.
                paints += e->type() == QEvent::Paint;
                return false;
            }
        } counter;
        // Paints left over from the resize are handled before the filter goes in; otherwise they
        // would be counted as the answer to the zoom.
        QCoreApplication::processEvents();
        view.installEventFilter(&counter);
        c.zoom(1.2);
        QVERIFY(waitUntil([&] { return counter.paints > 0; }));
        view.removeEventFilter(&counter);
    }

    // The devserver's daily series in the chart widget, for a look at the whole picture.
    void devSeriesScreenshot_data()
    {
        // The indicator travels through the table as an int and is cast back where the options are
        // built.
        QTest::addColumn<int>("indicator");
        QTest::newRow("volume") << int(SubIndicator::vol);
        QTest::newRow("macd") << int(SubIndicator::macd);
    }
    void devSeriesScreenshot()
    {
        QFETCH(int, indicator);
        ChartViewController c;
        c.setChartData(fixtures::devSeriesSnapshot(QStringLiteral("3")));
        QVERIFY(c.barCount() > 200);
        c.setOptions(ChartViewOptions()
                         .withShowBi(false)
                         .withShowZhongShu(false)
                         .withSubIndicator(SubIndicator(indicator))
                         .withMaPeriods({5, 10, 20, 60}));
        // 80 / 0.7 makes about 114 bars.
        c.zoom(0.7); // a little more than the first window
        KLineChartView view(&c);
        view.resize(1280, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage image = view.grab().toImage();
        QVERIFY(pixelsOf(image, chartPalette::rising()) > 500);
        QVERIFY(pixelsOf(image, chartPalette::falling()) > 500);
        // The row's tag is part of the name, so the volume and MACD pictures do not overwrite each
        // other.
        QVERIFY(!saveScreenshot(image, QStringLiteral("chart_dev_series_") + QTest::currentDataTag()).isEmpty());
    }

    void viewOutlivesItsController()
    {
        // Created on the heap so that it can be deleted while the view is still alive.
        auto *c = new ChartViewController;
        c->setChartData(snapshotOf(tenBars()));
        KLineChartView view(c);
        view.resize(canvasSize);
        delete c;
        // The view must notice the deletion and return null; a plain stored pointer would be left
        // dangling.
        QVERIFY(!view.controller());
        // grab() paints at once, so this also runs the paint path without a controller, which has
        // to fill the background.
        QCOMPARE(view.grab().toImage().pixelColor(400, 200), chartPalette::background());
    }
};

QTEST_MAIN(TestKLineChartPainter)
#include "test_kline_chart_painter.moc"
