/*
 * Draws the candle chart in two steps: the layers from background to alert lines, then the
 * crosshair on top. Both steps take their coordinates from one ChartFrame, which is computed from
 * the visible bars and the moving averages and kept until the size or the controller's layer
 * revision changes. A clipped paint stores its rectangle in m_only, which the layer methods
 * consult to skip bars and labels out of reach. The region methods report which pixels the
 * crosshair touches, so their sizes have to match what the paint methods draw.
 */
#include "chart/paint/KLineChartPainter.h"

#include "chart/paint/ChartDrawing.h"
#include "chart/paint/ChartOverlayPainter.h"
#include "chart/paint/ChartPalette.h"
#include "chart/paint/ChartTextFormat.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace chartPalette;
using namespace chartDrawing;

namespace {

// A bar of the given width centred on centreX between two ys, cut to the pane
// top..bottom first. Qt hands the blending of a translucent fill taller than
// about 96 rows to its thread pool, which for hundreds of thin bars costs ten
// times the work itself, so translucent bars are filled in strips of 64 rows
// split at whole pixels.
void fillSpan(QPainter &p, double centreX, double width, double y0, double y1, double paneTop, double paneBottom,
              const QColor &colour)
{
    if (!clipSpan(y0, y1, paneTop, paneBottom) || !std::isfinite(centreX))
        return;
    const double left = centreX - width / 2;
    double top = y0;
    const double bottom = y1;
    // An opaque fill needs no blending, so it goes out in one piece.
    if (colour.alpha() == 255) {
        p.fillRect(QRectF(left, top, width, bottom - top), colour);
        return;
    }
    while (top < bottom) {
        // Starting at 10.5 the first strip ends at 74 and the next at 138 or the bottom. Later
        // strips start on a pixel edge, so no row is blended twice at a seam.
        const double next = std::min(bottom, std::floor(top) + 64);
        p.fillRect(QRectF(left, top, width, next - top), colour);
        top = next;
    }
}

// A polyline through the points a value function gives; an absent value
// drops the run so far, and only the last run is drawn.
// Only the points in [from, to) join the line (a part of it, for a clipped paint).
template <typename ValueAt>
void strokeRuns(QPainter &p, const ChartFrame &f, const QColor &colour, ValueAt valueAt, std::pair<int, int> reach)
{
    QPolygonF line;
    line.reserve(reach.second - reach.first);
    // The walk covers the whole window, not just the reach: a gap to the right of the reach must
    // still drop the points before it, or a clipped paint would show a run that the full paint
    // leaves out. It also calls valueAt once per bar in ascending order, which the running sum in
    // paintVolume depends on.
    for (int i = f.start; i < f.end; ++i) {
        const std::optional<QPointF> point = valueAt(i);
        if (point && std::isfinite(point->x()) && std::isfinite(point->y())) {
            if (i >= reach.first && i < reach.second)
                line.append(*point);
        } else {
            line.clear();
        }
    }
    p.setPen(thinPen(colour, 1));
    p.drawPolyline(line);
}

} // namespace

// Missing, infinite and negative volumes count as 0, so one bad bar cannot spoil the pane's scale
// or a running sum.
double KLineChartPainter::volumeOf(const KLineBar &bar)
{
    return std::isfinite(bar.Vl) && bar.Vl > 0 ? bar.Vl : 0;
}

// The mean of the period bars ending at last, or 0 when they are not all there: period 5 needs
// last to be at least 4. A bar with an unusable volume adds 0 but still counts in the divisor.
double KLineChartPainter::volumeAverage(const QList<ChanBar> &bars, int last, int period)
{
    if (period <= 0 || last < period - 1 || last >= bars.size())
        return 0;
    double sum = 0;
    for (int k = last - period + 1; k <= last; ++k)
        sum += volumeOf(bars.at(k).B);
    return sum / period;
}

// Returns the controller's cached series, or computes and caches it. Callers index the result by
// bar position, from the start of the list and not of the window. With fewer bars than the period
// the result is returned without being cached.
MovingAverageValues KLineChartPainter::movingAverage(ChartViewController &controller, int period)
{
    if (const MovingAverageValues *cached = controller.cachedMovingAverage(period))
        return *cached;
    const QList<ChanBar> &bars = controller.bars();
    MovingAverageValues values;
    extendMovingAverage(values, bars, period);
    if (period <= 0 || bars.size() < period)
        return values;
    controller.cacheMovingAverage(period, values);
    return values;
}

// A fifth of the visible bars, rounded up: 60 bars give a step of 12 and so five labels. Above 100
// bars the step stays at 20 and the labels grow in number. The lower bound of 1 keeps the loop in
// paintTimeAxis moving.
int KLineChartPainter::timeLabelStep(int visibleBars)
{
    return std::clamp((visibleBars + 4) / 5, 1, 20);
}

// Anything computeFrame reads from the controller must change layersRevision() when it changes,
// otherwise the old scale is returned and layers and crosshair are placed by it.
ChartFrame KLineChartPainter::frameFor(const QSizeF &size)
{
    // The frame follows from what the layers show: one paint asks for it often.
    if (m_frame && m_frameSize == size && m_frameRevision == m_controller.layersRevision())
        return *m_frame;
    m_frame = computeFrame(size);
    m_frameSize = size;
    m_frameRevision = m_controller.layersRevision();
    return *m_frame;
}

// Finds the value ranges of the visible bars that the frame's y functions scale by. The running
// bound is the first argument of each min and max, so a NaN value leaves it as it was.
ChartFrame KLineChartPainter::computeFrame(const QSizeF &size) const
{
    ChartFrame f = ChartFrame::layout(size, m_controller.visibleStart(), m_controller.visibleEnd());
    const QList<ChanBar> &bars = m_controller.bars();
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    double maxVolume = 0, macdMax = 0, macdMin = 0;
    for (int i = f.start; i < f.end; ++i) {
        const KLineBar &b = bars.at(i).B;
        lo = std::min(lo, b.L);
        hi = std::max(hi, b.H);
        maxVolume = std::max(maxVolume, volumeOf(b));
        const double v = b.V.value_or(0), d = b.D.value_or(0), a = b.A.value_or(0);
        // The histogram value counts by magnitude here, so a bar of -3 reserves at least 3 above
        // zero as well as 3 below. Both bounds start at 0, which keeps the zero line in range.
        macdMax = std::max({macdMax, std::fabs(v), d, a});
        macdMin = std::min({macdMin, v, d, a});
    }
    // The averages widen the price range too, because they may lie outside the highs and lows of
    // the visible bars, for instance after a steep move.
    for (int period : m_controller.options().maPeriods()) {
        const MovingAverageValues ma = movingAverage(m_controller, period);
        for (int i = f.start; i < f.end; ++i) {
            if (const std::optional<double> &value = ma.at(i)) {
                lo = std::min(lo, *value);
                hi = std::max(hi, *value);
            }
        }
    }
    // Five percent of room on each side: 10 to 20 becomes 9.5 to 20.5. A flat range stays as it
    // is, and so do the infinite bounds of an empty window, whose difference is negative.
    if (hi - lo > 0) {
        const double pad = (hi - lo) * 0.05;
        hi += pad;
        lo -= pad;
    }
    f.minPrice = lo;
    f.maxPrice = hi;
    f.maxVolume = maxVolume;
    f.macdMax = macdMax;
    f.macdMin = macdMin;
    return f;
}

void KLineChartPainter::paintChart(QPainter &p, const QSizeF &size)
{
    paintLayers(p, size);
    paintCrosshair(p, size);
}

// Gives the half-open range of bars to draw. With slots 8 wide, a window starting at bar 100 and a
// clip from 80 to 160, it is [108, 122). The clamp keeps it inside the window, so the bars can be
// indexed without another check.
std::pair<int, int> KLineChartPainter::barsInReach(const ChartFrame &f) const
{
    if (m_only.isNull() || !(f.slot > 0))
        return {f.start, f.end};
    // Two slots of margin: a candle's highlight and a line's joins spread past its own slot.
    const int first = int(std::floor(m_only.left() / f.slot)) - 2;
    const int last = int(std::ceil(m_only.right() / f.slot)) + 2;
    return {std::clamp(f.start + first, f.start, f.end), std::clamp(f.start + last, f.start, f.end)};
}

void KLineChartPainter::paintLayers(QPainter &p, const QSizeF &size, bool crosshairEffects, const QRectF &only)
{
    // Set before anything is drawn, since barsInReach and the layer methods read it; it keeps its
    // value until the next call.
    m_only = only;
    const QRectF canvas(QPointF(0, 0), size);
    if (m_controller.bars().isEmpty()) {
        p.fillRect(canvas, background());
        return;
    }
    m_crosshairEffects = crosshairEffects;
    const ChartFrame f = frameFor(size);
    // The controller gets the price scale of this very paint, so its idea of the main pane agrees
    // with what is on screen.
    m_controller.setGeometry(ChartGeometry{f.top, f.mainHeight, f.minPrice, f.maxPrice});

    p.save();
    p.fillRect(canvas, background());
    const ChartViewOptions &options = m_controller.options();
    paintGrid(p, f);
    if (options.showZhongShu())
        paintChartOverlay(ChartOverlayLayer::pivotBoxes, p, f, m_controller, true, m_only);
    if (options.showGap() && !m_controller.gaps().isEmpty())
        paintChartOverlay(ChartOverlayLayer::gaps, p, f, m_controller, true, m_only);
    paintCandles(p, f);
    if (!options.maPeriods().isEmpty())
        paintMovingAverages(p, f);
    if (options.showBi())
        paintChartOverlay(ChartOverlayLayer::strokes, p, f, m_controller, true, m_only);
    // Of the overlays called here, this one alone follows crosshairEffects; the candles read the
    // same choice from m_crosshairEffects.
    paintChartOverlay(ChartOverlayLayer::pointMarkers, p, f, m_controller, crosshairEffects, m_only);
    if (options.subIndicator() == SubIndicator::vol)
        paintVolume(p, f);
    else
        paintMacd(p, f);
    paintPriceAxis(p, f);
    paintSubAxis(p, f);
    paintTimeAxis(p, f);
    if (!m_controller.alerts().isEmpty())
        paintChartOverlay(ChartOverlayLayer::alertLines, p, f, m_controller, true, m_only);
    p.restore();
}

// Uses the same cached frame as paintLayers, so the lines meet the candles already drawn. It
// ignores m_only and leaves the layers beneath untouched.
void KLineChartPainter::paintCrosshair(QPainter &p, const QSizeF &size)
{
    if (m_controller.bars().isEmpty() || !m_controller.crosshairVisible())
        return;
    const ChartFrame f = frameFor(size);
    p.save();
    paintChartOverlay(ChartOverlayLayer::crosshair, p, f, m_controller);
    p.restore();
}

// Covers what the crosshair changes inside the layers: the highlight behind its candle and the
// point markers. These pixels need paintLayers again, not just paintCrosshair.
QRegion KLineChartPainter::crosshairEffectsRegion(const QSizeF &size)
{
    if (m_controller.bars().isEmpty() || !m_controller.crosshairVisible())
        return {};
    const ChartFrame f = frameFor(size);
    QRegion region;
    if (const std::optional<int> i = m_controller.crosshairIndex(); i && *i >= f.start && *i < f.end) {
        const KLineBar &b = m_controller.bars().at(*i).B;
        const double x = f.x(*i), yHigh = f.y(b.H), yLow = f.y(b.L);
        // The same rectangle that paintCandles fills as highlight, rounded outwards with a pixel
        // to spare; a change to one must be made in both, or remains of the highlight stay behind.
        region += QRectF(x - f.bodyWidth, yHigh - 4, 2 * f.bodyWidth, yLow - yHigh + 8).toAlignedRect().adjusted(-1, -1, 1, 1);
    }
    region += pointMarkerChanges(f, m_controller);
    return region;
}

// The effects belong to the layers and the lines are drawn over them, so the two parts can also be
// asked for separately.
QRegion KLineChartPainter::crosshairRegion(const QSizeF &size) { return crosshairEffectsRegion(size) + crosshairLinesRegion(size); }

QRegion KLineChartPainter::crosshairLinesRegion(const QSizeF &size)
{
    if (m_controller.bars().isEmpty() || !m_controller.crosshairVisible())
        return {};
    const ChartFrame f = frameFor(size);
    // Floored to the pixel the line falls in: a crosshair at 100.7 gives 100, and the strip below
    // covers columns 98 to 102.
    const int x = int(std::floor(m_controller.crosshairX())), y = int(std::floor(m_controller.crosshairY()));
    const int width = int(std::ceil(size.width())), height = int(std::ceil(size.height()));
    const int chartRight = int(std::ceil(f.chartWidth));
    // The lines with a pixel to spare on each side, the price label beside the
    // chart, and the time label.
    QRegion region(x - 2, 0, 5, height);
    region += QRect(0, y - 2, chartRight + 2, 5);
    region += QRect(chartRight - 1, y - 24, width - chartRight + 1, 48);
    region += crosshairTimeLabelArea(f, m_controller);
    return region;
}

void KLineChartPainter::paintGrid(QPainter &p, const ChartFrame &f)
{
    p.setPen(thinPen(grid(), 0.5));
    const auto line = [&](double y) {
        // A horizontal line has no height of its own, so the test uses a band of 2 pixels on
        // either side.
        if (reaches(QRectF(0, y - 2, f.chartWidth, 4)))
            p.drawLine(QPointF(0, y), QPointF(f.chartWidth, y));
    };
    // Both ends are included: 4 rows make 5 lines. paintPriceAxis steps the same way, which puts
    // its labels on these lines.
    for (int j = 0; j <= f.gridRows; ++j)
        line(f.top + j * f.mainHeight / f.gridRows);
    for (double y : {f.subTop, (f.subTop + f.subBottom) / 2, f.subBottom})
        line(y);
}

void KLineChartPainter::paintCandles(QPainter &p, const ChartFrame &f)
{
    const QList<ChanBar> &bars = m_controller.bars();
    // Stays empty when the effects are off or no bar is under the crosshair; an empty optional
    // equals no index, so the comparison in the loop needs no further check.
    const std::optional<int> highlighted =
        m_crosshairEffects && m_controller.crosshairVisible() ? m_controller.crosshairIndex() : std::nullopt;
    const QColor highlight = withOpacity(gold(), 0.145);
    const auto [first, last] = barsInReach(f);
    for (int i = first; i < last; ++i) {
        const KLineBar &b = bars.at(i).B;
        const QColor colour = b.C >= b.O ? rising() : falling();
        const double x = f.x(i);
        const double yHigh = f.y(b.H), yLow = f.y(b.L);
        // Filled before the wick and body so that the candle stays clear on top of it.
        if (highlighted == i)
            p.fillRect(QRectF(x - f.bodyWidth, yHigh - 4, 2 * f.bodyWidth, yLow - yHigh + 8), highlight);
        p.setPen(thinPen(colour, 1));
        p.drawLine(QPointF(x, yHigh), QPointF(x, yLow));
        const double yTop = f.y(std::max(b.O, b.C)), yBottom = f.y(std::min(b.O, b.C));
        // A body less than a pixel high, as when open and close are equal, would all but vanish as
        // a fill, so it becomes a horizontal stroke of the body's width.
        if (yBottom - yTop < 1)
            p.drawLine(QPointF(x - f.bodyWidth / 2, yTop), QPointF(x + f.bodyWidth / 2, yTop));
        else
            fillSpan(p, x, f.bodyWidth, yTop, yBottom, 0, f.mainBottom, colour);
    }
}

void KLineChartPainter::paintMovingAverages(QPainter &p, const ChartFrame &f)
{
    // Keeps the antialiasing to the curves; the layers drawn afterwards get the painter's former
    // hints back.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (int period : m_controller.options().maPeriods()) {
        const MovingAverageValues ma = movingAverage(m_controller, period);
        strokeRuns(p, f, movingAverageLine(period), [&](int i) -> std::optional<QPointF> {
            if (const std::optional<double> &v = ma.at(i))
                return QPointF(f.x(i), f.y(*v));
            return std::nullopt;
        }, barsInReach(f));
    }
    p.restore();
}

void KLineChartPainter::paintVolume(QPainter &p, const ChartFrame &f)
{
    const QList<ChanBar> &bars = m_controller.bars();
    const QColor up = withOpacity(rising(), 0.6), down = withOpacity(falling(), 0.6);
    // The margins leave room for labels and line joins that stick out of the pane. Returning here
    // skips the MA5 and MA10 texts as well.
    if (!reaches(QRectF(0, f.subTop - 20, f.chartWidth + 200, f.subBottom - f.subTop + 40)))
        return;
    const auto reach = barsInReach(f);
    for (int i = reach.first; i < reach.second; ++i) {
        const KLineBar &b = bars.at(i).B;
        fillSpan(p, f.x(i), f.bodyWidth, f.volumeY(volumeOf(b)), f.volumeY(0), f.subTop, f.subBottom, b.C >= b.O ? up : down);
    }

    // Average of the volumes over the period ending at position i; bars left of the window count.
    const auto windowAverage = [&](int i, int period) { return volumeAverage(bars, i, period); };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Plain locals, not structured bindings: clang 14 cannot capture bindings in a lambda.
    for (const auto &average : {std::pair{5, white()}, std::pair{10, volumeMa10()}}) {
        const int period = average.first;
        const QColor &colour = average.second;
        if (bars.size() < period)
            continue;
        // The first visible bar with a full period behind it. For period 5 that is bar 4 at the
        // start of the data, and simply f.start further on.
        const int first = std::max(f.start, period - 1);
        double sum = first < f.end ? windowAverage(first, period) * period : 0;
        strokeRuns(p, f, colour, [&](int i) -> std::optional<QPointF> {
            if (i < first)
                return std::nullopt;
            // The window slides by one bar: with period 5, moving from bar 100 to 101 adds bar 101
            // and drops bar 96. This avoids summing each period afresh, but holds only if no bar
            // is skipped or visited twice.
            if (i > first)
                sum += volumeOf(bars.at(i).B) - volumeOf(bars.at(i - period).B);
            return QPointF(f.x(i), f.volumeY(sum / period));
        }, reach);
    }
    p.restore();

    if (!reaches(QRectF(0, f.subTop, 600, 30)))
        return;
    // The texts show the averages at the last visible bar, wherever the crosshair is; too few bars
    // show as 0.
    const int last = f.end - 1;
    const double ma5 = last + 1 >= 5 ? windowAverage(last, 5) : 0;
    const double ma10 = last + 1 >= 10 ? windowAverage(last, 10) : 0;
    p.setFont(labelFont(9));
    const QString first = QStringLiteral("MA5:") + chartText::largeNumber(ma5) + QStringLiteral("  ");
    p.setPen(withOpacity(white(), 0.9));
    drawTextAt(p, 4, f.subTop + 2, first);
    p.setPen(volumeMa10());
    // Placed by the measured width of the MA5 text, whose two trailing spaces form the gap.
    drawTextAt(p, 4 + QFontMetricsF(p.font()).horizontalAdvance(first), f.subTop + 2,
               QStringLiteral("MA10:") + chartText::largeNumber(ma10));
}

void KLineChartPainter::paintMacd(QPainter &p, const ChartFrame &f)
{
    const QList<ChanBar> &bars = m_controller.bars();
    const QColor up = withOpacity(rising(), 0.6), down = withOpacity(falling(), 0.6);
    const auto reach = barsInReach(f);
    for (int i = reach.first; i < reach.second; ++i) {
        // An absent value counts as 0 here. For a negative one the first end lies below the zero
        // line, so fillSpan gets its ends in either order.
        const double v = bars.at(i).B.V.value_or(0);
        fillSpan(p, f.x(i), f.bodyWidth, f.macdY(v), f.macdY(0), f.subTop, f.subBottom, v >= 0 ? up : down);
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Member pointers let one loop draw both series. Unlike in the histogram, an absent value is
    // not taken as 0 but breaks the line.
    for (const auto &series : {std::pair{&KLineBar::D, white()}, std::pair{&KLineBar::A, gold()}}) {
        const auto line = series.first;
        const QColor &colour = series.second;
        strokeRuns(p, f, colour, [&](int i) -> std::optional<QPointF> {
            if (const OptionalDouble &v = bars.at(i).B.*line)
                return QPointF(f.x(i), f.macdY(*v));
            return std::nullopt;
        }, reach);
    }
    p.restore();
}

void KLineChartPainter::paintPriceAxis(QPainter &p, const ChartFrame &f)
{
    p.setPen(thinPen(grid(), 0.5));
    p.drawLine(QPointF(f.chartWidth, 0), QPointF(f.chartWidth, f.height));
    p.setFont(labelFont(10));
    p.setPen(axisLabel());
    const double half = QFontMetricsF(p.font()).height() / 2;
    for (int j = 0; j <= f.gridRows; ++j) {
        // Prices run downwards from the top: with 9.5 to 20.5 and 4 rows, row 1 reads 17.75. The
        // range includes the padding, so the outer labels lie beyond the actual extremes.
        const double price = f.maxPrice - j * (f.maxPrice - f.minPrice) / f.gridRows;
        if (!reaches(QRectF(f.chartWidth, f.top + j * f.mainHeight / f.gridRows - 3 * half, 300, 6 * half)))
            continue;
        drawTextAt(p, f.chartWidth + 4, f.top + j * f.mainHeight / f.gridRows - half, chartText::fixed(price, 2));
    }
}

// Labels the top, middle and bottom of the lower pane for the indicator shown. A largest volume of
// 120000 reads 12.0万, 6.0万 and 0; the MACD range can go below zero and has two decimals.
void KLineChartPainter::paintSubAxis(QPainter &p, const ChartFrame &f)
{
    const bool volume = m_controller.options().subIndicator() == SubIndicator::vol;
    const double hi = volume ? f.maxVolume : f.macdMax;
    const double lo = volume ? 0 : f.macdMin;
    const auto text = [volume](double v) { return volume ? chartText::largeNumber(v) : chartText::fixed(v, 2); };
    if (!reaches(QRectF(f.chartWidth, f.subTop - 40, 300, f.subBottom - f.subTop + 80)))
        return;
    p.setFont(labelFont(9));
    p.setPen(axisLabel());
    const double half = QFontMetricsF(p.font()).height() / 2;
    drawTextAt(p, f.chartWidth + 4, f.subTop - half, text(hi));
    drawTextAt(p, f.chartWidth + 4, (f.subTop + f.subBottom) / 2 - half, text((hi + lo) / 2));
    drawTextAt(p, f.chartWidth + 4, f.subBottom - half, text(lo));
}

void KLineChartPainter::paintTimeAxis(QPainter &p, const ChartFrame &f)
{
    p.setPen(thinPen(grid(), 0.5));
    p.drawLine(QPointF(0, f.timeAxisY), QPointF(f.chartWidth, f.timeAxisY));
    p.setFont(labelFont(9));
    p.setPen(axisLabel());
    const QFontMetricsF metrics(p.font());
    const QList<ChanBar> &bars = m_controller.bars();
    const int step = timeLabelStep(f.end - f.start);
    // Labels are centred on their bars, so those at either end can stick out past the chart; the
    // margin keeps them from being skipped.
    if (!reaches(QRectF(-200, f.timeAxisY, f.chartWidth + 400, 60)))
        return;
    // Counts from the first visible bar, so the labelled bars change as the window scrolls: 60
    // bars from 100 on label 100, 112, 124, 136 and 148.
    for (int i = f.start; i < f.end; i += step) {
        if (!reaches(QRectF(f.x(i) - 100, f.timeAxisY, 200, 60)))
            continue;
        const QString text = chartText::shortBarTime(bars.at(i).B.I);
        drawTextAt(p, f.x(i) - metrics.horizontalAdvance(text) / 2, f.timeAxisY + 4, text);
    }
}
