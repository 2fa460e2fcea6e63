/*
 * Checks what is drawn over the candles: stroke lines and labels, point markers, pivot boxes,
 * alert lines, the crosshair and gaps. The first tests call the label and dash functions directly.
 * The later ones fill a ChartViewController, render it into an image and probe single pixels. The
 * probe positions come from KLineChartPainter::frameFor for the same canvas size, so frame and
 * image have to be made from the same controller state. Colour checks use tolerances, because
 * lines and text are antialiased or partly transparent.
 */
#include "chart/paint/ChartDrawing.h"
#include "chart/paint/ChartOverlayLabels.h"
#include "chart/paint/ChartOverlayPainter.h"
#include "chart/paint/ChartPalette.h"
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
using overlayLabels::LabelStyle;

namespace {

const QSize canvasSize(800, 400);
const QColor gold = chartPalette::gold();

// 100 bars between 8 and 9; bar 40 spans 10…12 and bar 60 8…10, so a stroke
// from the low of 40 to the high of 60 lies flat at 10. The window shows 20…99.
QList<ChanBar> hundredBars()
{
    QList<ChanBar> bars;
    // Bars 40 and 60 touch the price 10 from above and from below, while the others end at 9. The
    // row at price 10 is therefore free of candles between the two.
    for (int i = 0; i < 100; ++i)
        bars.append(i == 40 ? span(i, 12, 10) : i == 60 ? span(i, 10, 8) : span(i, 9, 8));
    return timed(bars);
}

QImage render(ChartViewController &c)
{
    // The image is not filled first, so the pixel checks rely on paintChart covering the whole
    // canvas.
    QImage image(canvasSize, QImage::Format_RGB32);
    QPainter p(&image);
    KLineChartPainter(c).paintChart(p, QSizeF(canvasSize));
    return image;
}

// Rounding down gives the pixel that contains the coordinate: 190.65 is read from column 190.
QColor at(const QImage &image, double x, double y) { return image.pixelColor(int(std::floor(x)), int(std::floor(y))); }

// The sum of the three channel differences, from 0 for equal colours to 765 between black and
// white. The thresholds in the tests are on this scale.
int distance(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The pixel of a short column around y that differs most from the background.
QColor strongestAround(const QImage &image, double x, double y, int reach = 2)
{
    // Starting from the background means an empty column returns the background itself, which
    // drawn() then rejects. With a reach of 0 only the one pixel at y is read.
    QColor best = chartPalette::background();
    for (int dy = -reach; dy <= reach; ++dy) {
        const QColor c = at(image, x, y + dy);
        if (distance(c, chartPalette::background()) > distance(best, chartPalette::background()))
            best = c;
    }
    return best;
}

bool isGold(const QColor &c) { return c.red() > 200 && c.green() > 160 && c.blue() < 90; }
bool nearWhite(const QColor &c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; }
bool drawn(const QColor &c) { return distance(c, chartPalette::background()) > 60; }

// The colour at the opacity over the chart's background.
QColor over(const QColor &colour, double opacity)
{
    const QColor b = chartPalette::background();
    // Ordinary alpha blending, channel by channel: 200 at opacity 0.8 over 10 gives 160 + 2 = 162.
    const auto mix = [opacity](int c, int bc) { return int(std::lround(c * opacity + bc * (1 - opacity))); };
    return QColor(mix(colour.red(), b.red()), mix(colour.green(), b.green()), mix(colour.blue(), b.blue()));
}

// Pixels within a small distance of the colour: lines and text, antialiased.
int pixelsNear(const QImage &image, const QColor &colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += distance(image.pixelColor(x, y), colour) < 40;
    return n;
}

} // namespace

class TestChartOverlays : public QObject {
    Q_OBJECT
private slots:
    void strokeLabelStyle_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("upFlag");
        QTest::addColumn<std::optional<QString>>("marks");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("textColour");
        QTest::addColumn<QColor>("background");
        const QColor gold60 = chartPalette::withOpacity(gold, 0.6);
        const QColor red60 = chartPalette::withOpacity(QColor(0xFF, 0x3B, 0x30), 0.6);
        const QColor green60 = chartPalette::withOpacity(QColor(0x34, 0xC7, 0x59), 0.6);
        // Typed as an optional, not as a plain string, because a streamed value must have exactly
        // the type of its column.
        const std::optional<QString> marks = QStringLiteral("*");
        // C2 and E2 are black on gold whichever way the flag points; the next rows show that other
        // labels are white on red for up and on green for down.
        QTest::newRow("C2 gold, marks") << "C2" << true << marks << "C2*" << QColor(Qt::black) << gold60;
        QTest::newRow("E2 gold, marks") << "E2" << false << marks << "E2*" << QColor(Qt::black) << gold60;
        QTest::newRow("C3 up, marks") << "C3" << true << marks << "C3*" << QColor(Qt::white) << red60;
        QTest::newRow("E2x down, marks") << "E2x" << false << marks << "E2x*" << QColor(Qt::white) << green60;
        // The vertex does carry marks here, but the label E1 does not show them.
        QTest::newRow("E1 no marks") << "E1" << true << marks << "E1" << QColor(Qt::white) << red60;
        QTest::newRow("C1 marks absent") << "C1" << false << std::optional<QString>() << "C1" << QColor(Qt::white) << green60;
    }
    void strokeLabelStyle()
    {
        QFETCH(QString, label);
        QFETCH(bool, upFlag);
        QFETCH(std::optional<QString>, marks);
        StrokeVertex v;
        v.label = label;
        v.upFlag = upFlag;
        v.divergenceMarks = marks;
        const std::optional<LabelStyle> style = overlayLabels::strokeLabel(v);
        QVERIFY(style);
        QTEST(style->text, "text");
        QTEST(style->textColour, "textColour");
        QTEST(style->background, "background");
        // A vertex without a label gets no style at all, not an empty box.
        QVERIFY(!overlayLabels::strokeLabel(StrokeVertex()));
    }

    void markerSymbolAndBackground_data()
    {
        QTest::addColumn<bool>("previousDivergence");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("lit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("background");
        const QColor blue = chartPalette::withOpacity(QColor(0, 0, 0xFF), 0.2);
        const QColor lit = chartPalette::withOpacity(gold, 0.533);
        // The symbol depends on the vertex before this one. Index 0 has none, so it shows the
        // cross even though its own divergence flag is set.
        QTest::newRow("first always cross") << true << 0 << false << "✖ B" << blue;
        QTest::newRow("after divergence block") << true << 1 << false << "█ B" << blue;
        QTest::newRow("no divergence cross") << false << 1 << true << "✖ B" << lit;
    }
    void markerSymbolAndBackground()
    {
        QFETCH(bool, previousDivergence);
        QFETCH(int, index);
        QFETCH(bool, lit);
        StrokeVertex v;
        v.label = QStringLiteral("B");
        v.macdDivergence = previousDivergence;
        // Both entries are the same vertex, so the flag under test is also on the predecessor that
        // index 1 looks at.
        const QList<StrokeVertex> list{v, v};
        const std::optional<LabelStyle> style = overlayLabels::pointMarker(list, index, lit);
        QVERIFY(style);
        QTEST(style->text, "text");
        QCOMPARE(style->textColour, QColor(Qt::white));
        QTEST(style->background, "background");
        QVERIFY(!overlayLabels::pointMarker({StrokeVertex()}, 0, false));
    }

    void markerLit()
    {
        // One close value is enough: 50 is far away, but 105.9 lies 5.9 from 100 and lights the
        // marker. At a distance of 6 it stays dark.
        QVERIFY(overlayLabels::markerLit(100, {50, 105.9}, std::nullopt));
        QVERIFY(!overlayLabels::markerLit(100, {106}, std::nullopt));
        // The optional last value follows the same limit with an empty list: 94.5 is 5.5 away and
        // lights, 94 is 6 away and does not.
        QVERIFY(overlayLabels::markerLit(100, {}, 94.5));
        QVERIFY(!overlayLabels::markerLit(100, {}, 94));
    }

    void classificationArrow_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("top");
        QTest::addColumn<QString>("arrow"); // empty: none
        // The code chooses the word and isTop alone chooses the arrow, ▼ for a top and ▲ for a
        // bottom. TK and TK2 share one word.
        QTest::newRow("A1 top") << "A1" << true << "▼ 反向A";
        QTest::newRow("A2 bottom") << "A2" << false << "▲ 同笔";
        QTest::newRow("A3") << "A3" << true << "▼ 追溯";
        QTest::newRow("A4") << "A4" << true << "▼ 分解";
        QTest::newRow("A5") << "A5" << false << "▲ 突破";
        QTest::newRow("TK") << "TK" << true << "▼ 跳空";
        QTest::newRow("TK2") << "TK2" << false << "▲ 跳空";
        QTest::newRow("unknown") << "A6" << true << "";
        QTest::newRow("empty") << "" << false << "";
    }
    void classificationArrow()
    {
        QFETCH(QString, code);
        QFETCH(bool, top);
        QFETCH(QString, arrow);
        StrokeVertex v;
        v.classification = code;
        v.isTop = top;
        // A missing arrow becomes an empty string, so one comparison serves both the known and the
        // unknown codes.
        QCOMPARE(overlayLabels::classificationArrow(v).value_or(QString()), arrow);
    }

    void dashedLineHasExactDashes()
    {
        QImage image(40, 5, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        p.setPen(chartDrawing::thinPen(Qt::white, 1));
        // A pen of width 1 centred on 2.5 covers exactly pixel row 2. The dashes are 4 long with
        // gaps of 3, so they start at 0, 7 and 14, and the next would start at 21, past the end.
        drawDashedLine(p, QPointF(0, 2.5), QPointF(20, 2.5), 4);
        // Without length there is no direction to step in. Nothing may be drawn, so column 30 has
        // to stay black.
        drawDashedLine(p, QPointF(30, 2.5), QPointF(30, 2.5), 4); // length 0
        p.end();
        QString row;
        for (int x = 0; x < 32; ++x)
            row += image.pixelColor(x, 2) == QColor(Qt::white) ? QLatin1Char('#') : QLatin1Char('.');
        // The 21 characters of the pattern and 11 dots make up the 32 columns read.
        QCOMPARE(row, QStringLiteral("####...####...####...%1").arg(QString(11, QLatin1Char('.'))));
    }

    // Both ends far off on either side of the pane (found by fuzzing): the cut
    // ends are worked out from the end each lies near, so the dashes cross the
    // pane once instead of running on towards the far end without end.
    void dashedLineBetweenTwoFarOffEndsCrossesThePane()
    {
        QImage image(700, 350, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        p.setPen(chartDrawing::thinPen(Qt::white, 1));
        const QRectF pane(0, 0, 664, 326.76);
        // The y values are so large that x hardly changes while the line is inside the pane: it
        // crosses at about 574.93, which is why columns 574 and 575 are read below.
        drawDashedLine(p, QPointF(1724.780487804878, 7.242861833416976e+152),
                       QPointF(574.92682926829275, -8.7559517986779181e+45), pane, 3);
        p.end();
        int white = 0;
        // A row counts once even if both columns are white. Of the 326 rows about half, 163,
        // should be lit; a solid line would give 326 and fail the upper bound.
        for (int y = 0; y < 326; ++y)
            white += image.pixelColor(574, y) == QColor(Qt::white) || image.pixelColor(575, y) == QColor(Qt::white);
        QVERIFY2(white > 150 && white < 250, qPrintable(QString::number(white))); // dashes 3 on, 3 off
    }

    void strokesFollowTheirVertices()
    {
        const QList<ChanBar> bars = hundredBars();
        ChartViewController c;
        // The first two points lie left of the window, which begins at bar 20. The stroke that is
        // measured runs from bar 40 to bar 60.
        c.setChartData(snapshotOf(bars, {pointAt(bars, 2, false), pointAt(bars, 8, true), pointAt(bars, 40, false),
                                         pointAt(bars, 60, true)}));
        const ChartFrame f = KLineChartPainter(c).frameFor(QSizeF(canvasSize));
        QCOMPARE(f.start, 20);
        const QImage image = render(c);
        // Steps one pixel at a time along a single row and returns the share of nearly white ones.
        // A solid line would come close to 1, a missing one to 0.
        const auto whiteShare = [&](int from, int to, double y) {
            int white = 0, n = 0;
            for (double x = f.x(from); x < f.x(to); x += 1, ++n)
                white += nearWhite(strongestAround(image, x, y, 0));
            return double(white) / n;
        };
        const double share = whiteShare(40, 60, f.y(10));
        QVERIFY2(share > 0.35 && share < 0.65, qPrintable(QString::number(share))); // dashed, white
        // Each with… call returns a changed set of options, which takes effect only once it is
        // handed back to the controller.
        c.setOptions(c.options().withShowBi(false));
        QCOMPARE(nearWhite(strongestAround(render(c), f.x(50), f.y(10), 0)), false);
    }

    // A point's own price is not in the visible range: a stroke to a far-off
    // one is cut to the pane before its dashes are drawn, and still starts at
    // its vertex. From a far-off point the dashes are counted from the pane's
    // edge: counted from 1e20 px away, the step of one dash was lost to rounding.
    void strokeToAFarOffPointIsCut_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<bool>("farFirst");
        QTest::newRow("1e9") << 1e9 << false;
        QTest::newRow("-1e300") << -1e300 << false;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false;
        QTest::newRow("from 1e18") << 1e18 << true;
        QTest::newRow("from 1e300") << 1e300 << true;
    }
    void strokeToAFarOffPointIsCut()
    {
        QFETCH(double, price);
        QFETCH(bool, farFirst);
        const QList<ChanBar> bars = hundredBars();
        ChanPoint far = pointAt(bars, farFirst ? 40 : 60, true);
        // Only the point's own price is moved. The bars keep their values, so the price scale of
        // the frame is not stretched by it.
        far.K2.H = price;
        const int nearBar = farFirst ? 60 : 40;
        const ChanPoint near = pointAt(bars, nearBar, false);
        ChartViewController c;
        // The points go in bar order: the far one sits on bar 40 when it comes first and on bar 60
        // when it comes last.
        c.setChartData(snapshotOf(bars, farFirst ? QList<ChanPoint>{far, near} : QList<ChanPoint>{near, far}));
        const ChartFrame f = KLineChartPainter(c).frameFor(QSizeF(canvasSize));
        const QImage image = render(c);
        // For infinity no pixels are checked; that row passes if the rendering above comes back at
        // all.
        if (std::isfinite(price)) {
            // Meets the near vertex (price 10) almost straight up or down: white dashes above or below it.
            int white = 0;
            const double y0 = f.y(10);
            // Rows within 6 px of price 10 are left out, so only dashes that really lead away from
            // there are counted.
            for (double y = f.top; y < f.mainBottom; y += 1)
                white += std::fabs(y - y0) > 6 && nearWhite(strongestAround(image, f.x(nearBar), y, 1));
            QVERIFY(white > 10);
        }
    }

    void pivotBoxColoursAndAlertRails_data()
    {
        QTest::addColumn<bool>("bearish");
        QTest::newRow("bearish red") << true;
        QTest::newRow("bullish green") << false;
    }
    void pivotBoxColoursAndAlertRails()
    {
        QFETCH(bool, bearish);
        const QList<ChanBar> bars = hundredBars();
        ChartViewController c;
        c.setChartData(snapshotOf(bars, {}, {zoneBetween(bars, 30, 50, bearish)}));
        QCOMPARE(c.pivotBoxes().size(), 1);
        const ChartFrame f = KLineChartPainter(c).frameFor(QSizeF(canvasSize));
        // Half a slot right of bar 35 is the border between its slot and the next, where no body
        // or wick hides the box.
        const double between = f.x(35) + f.slot / 2; // between two candle bodies
        const double yTop = f.y(9), yBottom = f.y(8);

        const QColor edge = strongestAround(render(c), between, yTop);
        QVERIFY2(bearish ? edge.red() > edge.green() + 60 : edge.green() > edge.red() + 60, qPrintable(edge.name()));
        // The fill is much fainter than the edge, so only the order of the channels is compared,
        // without the margin of 60 used above.
        const QColor inside = at(render(c), between, yTop + (yBottom - yTop) / 4);
        QVERIFY2(bearish ? inside.red() > inside.green() : inside.green() > inside.red(), qPrintable(inside.name()));

        // An enabled alert near the upper rail marks it in gold; a disabled one does nothing.
        c.setAlerts({alertAt(9.01, QStringLiteral("up"), false)});
        QVERIFY(!isGold(strongestAround(render(c), between, yTop)));
        c.setAlerts({alertAt(9.01)});
        QVERIFY(isGold(strongestAround(render(c), between, yTop)));
        // The rails are lit one by one: 8 is far from the alert at 9.01, so the lower rail keeps
        // its colour.
        QVERIFY(!isGold(strongestAround(render(c), between, yBottom)));

        c.setOptions(c.options().withShowZhongShu(false));
        QVERIFY(!drawn(at(render(c), between, yTop + (yBottom - yTop) / 4)));
    }

    void alertLinesAreDashedInTheirColour_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("up purple") << "up" << QColor(0x9C, 0x27, 0xB0);
        QTest::newRow("down cyan") << "down" << QColor(0x00, 0xBC, 0xD4);
    }
    void alertLinesAreDashedInTheirColour()
    {
        QFETCH(QString, type);
        QFETCH(QColor, colour);
        const QList<ChanBar> bars = hundredBars();
        ChartViewController c;
        c.setChartData(snapshotOf(bars));
        // Price 11 is inside the scale because bar 40 reaches 12.
        c.setAlerts({alertAt(11, type)});
        const ChartFrame f = KLineChartPainter(c).frameFor(QSizeF(canvasSize));
        const QImage image = render(c);
        const double y = f.y(11);
        // The dash pattern repeats every 10 px: column w + 3 is inside a dash and w + 8 inside the
        // gap after it. With 80 bars on 744 px, bar 40 is centred near x = 190, so these first 150
        // columns hold no candle as high as 11.
        for (int w = 0; w < 150; w += 10) {
            const QColor dash = strongestAround(image, w + 3, y, 1);
            // The line is partly transparent and mixes with the background, hence the wide
            // tolerance.
            QVERIFY2(distance(dash, colour) < 120, qPrintable(QString::number(w) + dash.name()));
            QVERIFY2(!drawn(strongestAround(image, w + 8, y, 1)), qPrintable(QString::number(w)));
        }
        // Its label sits in the price axis column.
        int closest = 765;
        for (int x = int(f.chartWidth) + 6; x < int(f.chartWidth) + 30; ++x)
            for (int dy = -4; dy <= 4; ++dy)
                closest = std::min(closest, distance(at(image, x, y + dy), colour));
        // The scan needs just one pixel close to the full colour, so the test does not depend on
        // the shape of the digits.
        QVERIFY2(closest < 60, qPrintable(QString::number(closest)));

        // Column 3 held the first dash while the alert was enabled; a disabled alert draws no line
        // there.
        c.setAlerts({alertAt(11, type, false)});
        QVERIFY(!drawn(strongestAround(render(c), 3, y, 1)));
    }

    void markerLightsNearAnEnabledAlert()
    {
        const QList<ChanBar> bars = hundredBars();
        ChartViewController c;
        c.setChartData(snapshotOf(bars, {pointAt(bars, 60, true, QStringLiteral("B1"))}));
        const ChartFrame f = KLineChartPainter(c).frameFor(QSizeF(canvasSize));
        const QFontMetricsF metrics(chartDrawing::labelFont(9));
        // Repeats the painter's label box: the text width plus 6 px of padding, centred on the
        // bar. Font size and text must match what is drawn, or the probe misses the box.
        const double boxLeft = f.x(60) - (metrics.horizontalAdvance(QStringLiteral("✖ B1")) + 6) / 2;
        // The probe sits 1.5 px inside the left edge, in the padding before the first glyph, and
        // 14 px above the vertex at price 10.
        const QPointF probe(boxLeft + 1.5, f.y(10) - 14);
        const auto looksLit = [&] {
            // An unlit box is tinted blue and a lit one gold, so comparing red with blue is enough
            // to tell them apart.
            const QColor c0 = at(render(c), probe.x(), probe.y());
            return c0.red() > c0.blue();
        };
        QVERIFY(!looksLit());
        c.setAlerts({alertAt(10, QStringLiteral("down"), false)});
        QVERIFY(!looksLit());
        c.setAlerts({alertAt(10, QStringLiteral("down"))});
        QVERIFY(looksLit());
    }

    void crosshairLabels()
    {
        const QList<ChanBar> bars = hundredBars();
        ChartViewController c;
        c.setChartData(snapshotOf(bars));
        const ChartFrame f = KLineChartPainter(c).frameFor(QSizeF(canvasSize));
        // The price axis column starts at chartWidth and is 56 px wide on this canvas. An offset
        // of 50 lands near its right end, inside the label's box.
        const auto priceLabelAt = [&](const QImage &image, double y) { return isGold(at(image, f.chartWidth + 50, y)); };

        c.setCrosshairAt(100, f.y(10), f.chartWidth);
        QImage image = render(c);
        QVERIFY(priceLabelAt(image, f.y(10)));
        QVERIFY(isGold(strongestAround(image, 100, f.height - 15, 0))); // date label under the line

        // In the sub-chart: lines and the date label only. Near the right edge
        // the date label is pushed left to end at the chart's edge.
        const double subY = (f.subTop + f.subBottom) / 2;
        // Only 2 px from the chart's edge, a centred date label would reach into the price axis
        // column.
        c.setCrosshairAt(f.chartWidth - 2, subY, f.chartWidth);
        image = render(c);
        QVERIFY(!priceLabelAt(image, subY));
        // The two probes enclose the edge: 3 px before it is label, 1 px after it is not.
        QVERIFY(isGold(at(image, f.chartWidth - 3, f.height - 15)));
        QVERIFY(!isGold(at(image, f.chartWidth + 1, f.height - 15)));
        // An exact match, unlike the other colour checks: the horizontal line has to cover this
        // pixel row without blending.
        QCOMPARE(strongestAround(image, 50, subY, 0), QColor(0x8E, 0x9D, 0xB0));
    }

    void gapsOpenToTheRightEdge()
    {
        // Bar 3 opens above bar 2 and nothing later comes back down: an open upward gap.
        QList<ChanBar> bars;
        // The gap lies between 9, the high of bars 0 to 2, and 10, the low of all the later ones.
        for (int i = 0; i < 30; ++i)
            bars.append(i < 3 ? span(i, 9, 8) : span(i, 12, 10));
        ChartViewController c;
        c.setChartData(snapshotOf(timed(bars)));
        c.setOptions(c.options().withShowGap(true));
        QVERIFY(!c.gaps().isEmpty());
        QVERIFY(!c.gaps().first().filled);
        // The window starts at 80 bars, so this factor of 1.25 leaves 64, still more than the 30
        // there are.
        c.zoom(1.0 / 0.8); // window: still every bar
        const ChartFrame f = KLineChartPainter(c).frameFor(QSizeF(canvasSize));
        const double yMid = (f.y(9) + f.y(10)) / 2;
        // Price 9.5 near the right edge is far from bar 3 and below the last candles, so colour
        // here can only come from a zone that was extended to the edge.
        const QColor zone = at(render(c), f.chartWidth - 10, yMid);
        QVERIFY2(zone.red() > zone.green() && zone != chartPalette::background(),
                 qPrintable(zone.name()));
        c.setOptions(c.options().withShowGap(false));
        QCOMPARE(at(render(c), f.chartWidth - 10, yMid), chartPalette::background());
    }

    // The devserver's daily series with every overlay on, for a look at the whole chart.
    void fullChanChartScreenshot()
    {
        ChartViewController c;
        c.setChartData(fixtures::devSeriesSnapshot(QStringLiteral("3")));
        // The gaps are found in the background; before the scan has finished the list checked
        // further down could still be empty.
        QVERIFY(waitUntil([&] { return !c.gapScanPending(); }));
        c.setOptions(ChartViewOptions().withShowGap(true)); // averages off: their colours are the alerts'
        // A factor below 1 widens the window: the initial count divided by this factor gives 200
        // bars.
        c.zoom(double(ChartViewController::initialVisibleCount) / 200);
        QVERIFY(c.pivotBoxes().size() >= 2);
        QVERIFY(!c.gaps().isEmpty());
        // One alert on the newest box's upper rail, one below the prices.
        const PivotBox &box = c.pivotBoxes().last();
        double lowest = c.bars().at(c.visibleStart()).B.L;
        // visibleEnd is exclusive, so the loop covers exactly the bars in the window.
        for (int i = c.visibleStart(); i < c.visibleEnd(); ++i)
            lowest = std::min(lowest, c.bars().at(i).B.L);
        // One percent above the lowest visible low, so 10 would give 10.1: the line stays within
        // the drawn price range and can be counted below.
        c.setAlerts({alertAt(box.top), alertAt(lowest * 1.01, QStringLiteral("down"))});

        KLineChartView view(&c);
        view.resize(1280, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.grab(); // the geometry for the crosshair's price
        c.setCrosshairAt(view.chartWidth() * 0.6, 300, view.chartWidth());
        const QImage image = view.grab().toImage();
        // The counts are lower bounds that show each overlay is present; they do not fix its
        // position.
        QVERIFY(pixelsNear(image, gold) > 200);                     // crosshair labels, lit rail
        QVERIFY(pixelsNear(image, over(QColor(0x9C, 0x27, 0xB0), 0.8)) > 300); // "up" alert line
        QVERIFY(pixelsNear(image, over(QColor(0x00, 0xBC, 0xD4), 0.8)) > 300); // "down" alert line
        QVERIFY(pixelsNear(image, QColor(0x8E, 0x9D, 0xB0)) > 500); // crosshair lines
        QVERIFY(!saveScreenshot(image, QStringLiteral("chart_full_chan")).isEmpty());
    }
};

// Supplies main with the application object that the fonts and the widget above need. The include
// below it holds the moc code, which a Q_OBJECT class declared in a .cpp requires.
QTEST_MAIN(TestChartOverlays)
#include "test_chart_overlays.moc"
