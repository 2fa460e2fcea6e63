/*
 * Paints one overlay layer of the chart per call. paintChartOverlay keeps the repaint rectangle in
 * g_only while it runs and hands over to the layer's function, which maps bars and prices to
 * pixels through the frame and may use g_only to skip what lies outside. Because that rectangle is
 * shared by the whole file, calls must not be nested or run on two threads at once.
 * crosshairTimeLabelArea and pointMarkerChanges paint nothing; they report the areas that depend
 * on the crosshair, using the same measurements as the drawing.
 */
#include "chart/paint/ChartOverlayPainter.h"

#include "chart/paint/ChartDrawing.h"
#include "chart/view/ChartFrame.h"
#include "chart/paint/ChartOverlayLabels.h"
#include "chart/paint/ChartPalette.h"
#include "chart/paint/ChartTextFormat.h"
#include "chart/view/ChartViewController.h"
#include "chart/view/DrawnOverlays.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScopeGuard>
#include <cmath>

using namespace chartDrawing;
using namespace chartPalette;

namespace {

// The one place where disabled alerts are dropped: alert lines, rail highlights and marker
// lighting all take their list from here and so agree.
QList<PriceAlert> enabledAlerts(const ChartViewController &c)
{
    QList<PriceAlert> out;
    for (const PriceAlert &a : c.alerts()) {
        if (a.enabled)
            out.append(a);
    }
    return out;
}

void fillLabelBox(QPainter &p, const QRectF &box, const QColor &fill)
{
    // Saved and restored so that the antialiasing does not leak into the lines drawn after the
    // box.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, 2, 2);
    p.restore();
}

// A label box of the text's size plus padding, centred on a point, the text centred in it.
void drawCentredLabel(QPainter &p, const QPointF &centre, const overlayLabels::LabelStyle &label)
{
    const QFontMetricsF metrics(p.font());
    // The added 6 and 2 are twice the text offsets of 3 and 1 below. pointMarkerChanges repeats
    // these sums to find the same box, so change both together.
    const double w = metrics.horizontalAdvance(label.text) + 6, h = metrics.height() + 2;
    const QRectF box(centre.x() - w / 2, centre.y() - h / 2, w, h);
    fillLabelBox(p, box, label.background);
    p.setPen(label.textColour);
    drawTextAt(p, box.left() + 3, box.top() + 1, label.text);
}

QColor labelBoxBackground() { return withOpacity(background(), 0.8); }

// What the painter is clipped to; null: everything.
QRectF g_only;
// The null test has to come first: QRectF::intersects is false for a null rectangle, and nothing
// would be drawn.
bool reaches(const QRectF &r) { return g_only.isNull() || g_only.intersects(r); }
// Within reach of a point, with room for a label around it.
bool nearby(const QPointF &at, double room = 80)
{
    // A fixed square avoids measuring texts that will not be drawn. A label reaching further than
    // room from its point needs a larger value.
    return reaches(QRectF(at.x() - room, at.y() - room, 2 * room, 2 * room));
}
// The 4 px margin puts the cut ends of a line outside the repainted area.
QRectF cut(const QRectF &clip) { return g_only.isNull() ? clip : clip.intersected(g_only.adjusted(-4, -4, 4, 4)); }

// The main pane: the candle area between the top and the bottom of the price scale.
QRectF mainPane(const ChartFrame &f) { return QRectF(QPointF(0, 0), QPointF(f.chartWidth, f.mainBottom)); }


void drawPivotBoxes(QPainter &p, const ChartFrame &f, const ChartViewController &c)
{
    // Converted once, since these heights are compared with the rails of each box.
    QList<double> alertYs;
    for (const PriceAlert &a : enabledAlerts(c))
        alertYs.append(f.y(a.price));
    for (const drawnOverlays::PivotBoxPlace &place : drawnOverlays::drawnPivotBoxes(f, c)) {
        const PivotBox &box = *place.box;
        const double left = place.left, right = place.right;
        const double yTop = place.yTop, yBottom = place.yBottom, yMid = (yTop + yBottom) / 2;
        const QColor colour = box.bearish ? rising() : falling();
        const QRectF area = place.area;
        // The margins allow for texts wider than a narrow box: the middle price ends at the right
        // edge and can stick out to the left, and the alert text starts at the left edge and can
        // run past the right.
        if (!reaches(area.adjusted(-200, -20, 400, 20)))
            continue;
        p.fillRect(area, withOpacity(colour, 0.2));
        p.setPen(thinPen(withOpacity(colour, 0.667), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(area);

        p.setPen(thinPen(withOpacity(colour, 0.6), 0.8));
        drawDashedLine(p, QPointF(left, yMid), QPointF(right, yMid), mainPane(f), 3, 2);

        p.setFont(labelFont(9, QFont::Medium));
        const QFontMetricsF metrics(p.font());
        // The mean price goes with the mean height yMid, a pairing that holds only on a linear
        // price scale.
        const QString mid = chartText::fixed((box.top + box.bottom) / 2, 2);
        const double w = metrics.horizontalAdvance(mid), h = metrics.height();
        fillLabelBox(p, QRectF(QPointF(right - w - 2, yMid - h / 2 - 1), QPointF(right, yMid + h / 2 + 1)),
                     labelBoxBackground());
        p.setPen(withOpacity(colour, 0.95));
        drawTextAt(p, right - w, yMid - h / 2, mid);

        const struct Rail {
            double y;
            double price;
            QString name;
        } rails[] = {
            {yTop, box.top, QStringLiteral("上轨")},
            {yMid, (box.top + box.bottom) / 2, QStringLiteral("中轨")},
            {yBottom, box.bottom, QStringLiteral("下轨")},
        };
        p.setFont(labelFont(9, QFont::Bold));
        const QFontMetricsF bold(p.font());
        for (double alertY : alertYs) {
            for (const Rail &rail : rails) {
                // Rails are tried from the top down and the first one closer than 5 px wins: with
                // rails at 100, 104 and 108 and an alert at 103, the upper rail is highlighted.
                if (std::fabs(rail.y - alertY) >= 5)
                    continue;
                p.setPen(thinPen(gold(), 2));
                p.drawLine(QPointF(left, rail.y), QPointF(right, rail.y));
                const QString text = QStringLiteral("⚡中枢") + rail.name + QLatin1Char(' ') + chartText::fixed(rail.price, 2);
                const double tw = bold.horizontalAdvance(text), th = bold.height();
                fillLabelBox(p, QRectF(QPointF(left + 2, rail.y - th / 2 - 1), QPointF(left + 2 + tw + 6, rail.y + th / 2 + 1)),
                             labelBoxBackground());
                p.setPen(gold());
                drawTextAt(p, left + 5, rail.y - th / 2, text);
                break; // one rail per alert and box
            }
        }
    }
}

void drawGaps(QPainter &p, const ChartFrame &f, const ChartViewController &c)
{
    p.setFont(labelFont(9, QFont::Medium));
    const QFontMetricsF metrics(p.font());
    for (const PriceGap &gap : c.gaps()) {
        // The test looks at the bar where the gap starts, with five bars to spare on either side:
        // for a visible range of 100 to 160, bars 95 to 165 pass.
        if (gap.filled || gap.barIndex < f.start - 5 || gap.barIndex > f.end + 5)
            continue;
        const double x0 = f.x(int(gap.barIndex));
        const double yTop = f.y(gap.top), yBottom = f.y(gap.bottom);
        if (yTop > f.height || yBottom < 0)
            continue;
        const QColor colour = gap.up ? QColor(0xFF, 0x44, 0x44) : QColor(0x00, 0xCC, 0x66);
        p.fillRect(drawnOverlays::nearMainPane(QRectF(QPointF(x0, yTop), QPointF(f.chartWidth, yBottom)), f), withOpacity(colour, 0.08));
        p.setPen(thinPen(withOpacity(colour, 0.4), 0.8));
        // Either edge may lie far outside the pane when only part of the gap is in view, so the
        // dashes are given the pane as their clip.
        drawDashedLine(p, QPointF(x0, yTop), QPointF(f.chartWidth, yTop), mainPane(f), 4);
        drawDashedLine(p, QPointF(x0, yBottom), QPointF(f.chartWidth, yBottom), mainPane(f), 4);

        const QString text = chartText::fixed(gap.bottom, 2) + QLatin1Char('~') + chartText::fixed(gap.top, 2);
        const double w = metrics.horizontalAdvance(text), h = metrics.height(), yMid = (yTop + yBottom) / 2;
        fillLabelBox(p, QRectF(QPointF(x0 + 2, yMid - h / 2 - 1), QPointF(x0 + 2 + w + 4, yMid + h / 2 + 1)),
                     labelBoxBackground());
        p.setPen(withOpacity(colour, 0.95));
        drawTextAt(p, x0 + 4, yMid - h / 2, text);
    }
}

void drawStrokes(QPainter &p, const ChartFrame &f, const ChartViewController &c)
{
    const QList<StrokeVertex> &vertices = c.strokeVertices();
    if (vertices.size() < 2)
        return;
    // Set once, because drawCentredLabel measures with the painter's font and leaves it alone. It
    // does change the pen, so the loop sets the line's pen anew for each stroke.
    p.setFont(labelFont(10, QFont::Bold));
    // Runs parallel to the vertices, index by index; a stroke with an end that has no position is
    // skipped.
    const QList<std::optional<int>> &positions = c.vertexPositions();
    for (qsizetype j = 0; j + 1 < vertices.size(); ++j) {
        const StrokeVertex &a = vertices.at(j), &b = vertices.at(j + 1);
        const std::optional<int> pa = positions.at(j), pb = positions.at(j + 1);
        if (!pa || !pb)
            continue;
        // Skips a stroke only when both ends are off the same side. With a range of 100 to 160,
        // one from 160 to 170 is skipped, since end is exclusive, while one from 90 to 170 crosses
        // the view and is drawn.
        if ((*pa < f.start && *pb < f.start) || (*pa >= f.end && *pb >= f.end))
            continue;
        const QPointF from(f.x(*pa), f.y(a.price)), to(f.x(*pb), f.y(b.price));
        p.setPen(thinPen(white(), 1));
        // drawDashedLine takes the dash phase from the uncut start, so a partial repaint puts the
        // dashes where a full one does.
        drawDashedLine(p, from, to, cut(mainPane(f)), 3);
        if (const std::optional<overlayLabels::LabelStyle> label = overlayLabels::strokeLabel(a); label && nearby((from + to) / 2))
            drawCentredLabel(p, (from + to) / 2, *label);
    }
}

void drawPointMarkers(QPainter &p, const ChartFrame &f, const ChartViewController &c, bool crosshairEffects)
{
    const QList<StrokeVertex> &vertices = c.strokeVertices();
    if (vertices.isEmpty())
        return;
    // The crosshair's height goes through its price and back, which puts it on the same scale as
    // the alert heights. pointMarkerChanges does the same, and both must agree on which markers
    // are lit.
    std::optional<double> crosshairLineY;
    if (crosshairEffects && c.crosshairVisible()) {
        if (const std::optional<double> price = c.priceAtY(c.crosshairY()))
            crosshairLineY = f.y(*price);
    }
    QList<double> alertYs;
    for (const PriceAlert &a : enabledAlerts(c))
        alertYs.append(f.y(a.price));
    const QFont markerFont = labelFont(9), arrowFont = labelFont(7, QFont::Bold);
    const QList<std::optional<int>> &positions = c.vertexPositions();
    for (const qsizetype j : c.verticesWithin(f.start, f.end)) {
        const StrokeVertex &v = vertices.at(j);
        // Used below without a test, which relies on verticesWithin giving only vertices that have
        // a position.
        const std::optional<int> pos = positions.at(j);
        const double yp = f.y(v.price);
        if (!nearby(QPointF(f.x(*pos), yp)))
            continue;
        const std::optional<overlayLabels::LabelStyle> marker =
            overlayLabels::pointMarker(vertices, j, overlayLabels::markerLit(yp, alertYs, crosshairLineY));
        if (!marker)
            continue;
        // Markers of tops sit above their price and the others below it. pointMarkerChanges
        // repeats the 14 and 12.
        const QPointF centre(f.x(*pos), v.isTop ? yp - 14 : yp + 12);
        // Set in each turn, because an arrow may have left its smaller font on the painter.
        p.setFont(markerFont);
        drawCentredLabel(p, centre, *marker);
        if (const std::optional<QString> arrow = overlayLabels::classificationArrow(v)) {
            p.setFont(arrowFont);
            const QFontMetricsF metrics(arrowFont);
            p.setPen(QColor(0xFF, 0x44, 0x44));
            drawTextAt(p, centre.x() - metrics.horizontalAdvance(*arrow) / 2, centre.y() - metrics.height() - 4, *arrow);
        }
    }
}

void drawAlertLines(QPainter &p, const ChartFrame &f, const ChartViewController &c)
{
    p.setFont(labelFont(11, QFont::Medium));
    const QFontMetricsF metrics(p.font());
    for (const PriceAlert &alert : enabledAlerts(c)) {
        const double y = f.y(alert.price);
        if (!drawnOverlays::alertLineDrawn(f, y))
            continue;
        const QColor colour = overlayLabels::alertColour(alert);
        QColor line = colour;
        // 204 of 255 is 80 percent; the label's fill below uses 38, about 15 percent.
        line.setAlpha(204);
        p.setPen(thinPen(line, 1.5));
        // Given a height of 8 because a flat rectangle intersects nothing; the extra width takes
        // in the label right of the chart.
        if (!reaches(QRectF(-2, y - 4, f.chartWidth + 200, 8)))
            continue;
        // Dashes are counted from the left edge even when some are skipped, so a partial repaint
        // matches a full one. For a rectangle from 100 to 120, those starting at 100, 110 and 120
        // are drawn.
        for (double w = 0; w < f.chartWidth; w += 10) {
            if (g_only.isNull() || (w + 8 >= g_only.left() && w - 2 <= g_only.right()))
                p.drawLine(QPointF(w, y), QPointF(std::min(w + 6, f.chartWidth), y));
        }

        const QString text = overlayLabels::alertLabel(alert);
        const double width = metrics.horizontalAdvance(text);
        const QRectF box(QPointF(f.chartWidth + 2, y - 8), QPointF(f.chartWidth + 2 + width + 8, y + 8));
        QColor fill = colour;
        fill.setAlpha(38);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(thinPen(colour, 1));
        p.setBrush(fill);
        p.drawRoundedRect(box, 2, 2);
        p.restore();
        p.setPen(colour);
        drawTextAt(p, f.chartWidth + 6, y - metrics.height() / 2, text);
    }
}

// The box of the time under the crosshair on the time axis, and its text.
std::optional<QRectF> crosshairTimeBox(const ChartFrame &f, const ChartViewController &c, const QFontMetricsF &metrics,
                                       QString *text)
{
    const QList<ChanBar> &bars = c.bars();
    if (f.slot <= 0 || bars.isEmpty())
        return std::nullopt;
    // With start 100, a slot of 8 px and x at 42, floor(5.25) gives bar 105. Rounding down also
    // keeps an x just left of zero from counting as the first slot.
    const qint64 i = f.start + qint64(std::floor(c.crosshairX() / f.slot));
    if (i < 0 || i >= bars.size())
        return std::nullopt;
    *text = chartText::shortBarTime(bars.at(i).B.I);
    const double w = metrics.horizontalAdvance(*text) + 8;
    // Centred on the crosshair, then moved inside the chart: a box 60 wide at x 490 in a chart 500
    // wide would start at 460 and is moved to 440.
    double left = std::max(0.0, c.crosshairX() - w / 2);
    if (left + w > f.chartWidth)
        left = f.chartWidth - w;
    return QRectF(left, f.height - 21, w, metrics.height() + 4);
}

// Shared with crosshairTimeLabelArea, which has to measure with the font that is drawn.
QFont crosshairFont() { return labelFont(10, QFont::Bold); }

void drawCrosshair(QPainter &p, const ChartFrame &f, const ChartViewController &c)
{
    const double x = c.crosshairX(), y = c.crosshairY();
    p.setPen(thinPen(QColor(0x8E, 0x9D, 0xB0), 1));
    // Ends one pixel above the top of the time box.
    p.drawLine(QPointF(x, 0), QPointF(x, f.height - 22));
    p.drawLine(QPointF(0, y), QPointF(f.chartWidth, y));

    p.setFont(crosshairFont());
    const QFontMetricsF metrics(p.font());
    const double h = metrics.height();
    const QColor ink = background();
    if (y >= f.top && y <= f.mainBottom && f.minPrice < f.maxPrice) {
        // The price scale in reverse: with top 10, bottom 210 and prices from 20 to 30, y 60 gives
        // 30 - 50 / 200 * 10 = 27.5.
        const double price = f.maxPrice - (y - f.top) / (f.mainBottom - f.top) * (f.maxPrice - f.minPrice);
        fillLabelBox(p, QRectF(QPointF(f.chartWidth + 1, y - h / 2 - 2), QPointF(f.chartWidth + 55, y + h / 2 + 2)), gold());
        p.setPen(ink);
        drawTextAt(p, f.chartWidth + 4, y - h / 2, chartText::fixed(price, 2));
    }
    QString text;
    if (const std::optional<QRectF> box = crosshairTimeBox(f, c, metrics, &text)) {
        fillLabelBox(p, *box, gold());
        p.setPen(ink);
        drawTextAt(p, box->left() + 4, f.height - 19, text);
    }
}

} // namespace

void drawDashedLine(QPainter &painter, const QPointF &from, const QPointF &to, double dash, double gap)
{
    // Never past what the painter can show.
    const QRectF device = painter.device() ? QRectF(0, 0, painter.device()->width(), painter.device()->height())
                                           : QRectF();
    // The ends are in the painter's own coordinates, so the device rectangle is mapped back
    // through the inverse transform.
    drawDashedLine(painter, from, to, painter.transform().inverted().mapRect(device), dash, gap);
}

void drawDashedLine(QPainter &painter, const QPointF &from, const QPointF &to, const QRectF &clip, double dash, double gap)
{
    QPointF a = from, b = to;
    // A positive dash and a gap of at least zero make the period positive, without which the loop
    // below would not end.
    if (dash <= 0 || gap < 0 || !clipSegment(a, b, clip))
        return;
    // Rounding with ends far apart in size can still put a cut end off the
    // pane; then the dashes could run on without end: draw none.
    const QRectF slack = clip.adjusted(-1, -1, 1, 1);
    if (!slack.contains(a) || !slack.contains(b))
        return;
    // Length and direction come from the uncut ends, since the visible rest may be too short to
    // give a direction.
    const QPointF delta = to - from;
    const double length = std::hypot(delta.x(), delta.y());
    if (!(length > 0) || !std::isfinite(length))
        return;
    const QPointF unit = delta / length;
    const double period = dash + gap;
    // Distances counted from the visible start a, the dashes on the same phase
    // as from. Counting from a far-off from would lose the step to rounding
    // (a point at 1e20 px cannot move by 8), so only the phase is taken from it.
    const double begin = std::hypot(a.x() - from.x(), a.y() - from.y());
    const double visible = std::hypot(b.x() - a.x(), b.y() - a.y());
    // With dash 3 and gap 3, a start cut off 20 px along the line has phase 2: the first dash runs
    // from -2 to 1 and shows from 0 to 1, the next runs from 4 to 7.
    const double phase = std::isfinite(begin) ? std::fmod(begin, period) : 0;
    for (double d = -phase; d < visible; d += period) {
        // Trims a dash to the visible stretch. When the phase falls in a gap, the first dash ends
        // before the start and nothing of it is drawn.
        const double s = std::max(d, 0.0), e = std::min(d + dash, visible);
        if (e > s)
            painter.drawLine(a + unit * s, a + unit * e);
    }
}

void paintChartOverlay(ChartOverlayLayer layer, QPainter &painter, const ChartFrame &frame,
                       const ChartViewController &controller, bool crosshairEffects, const QRectF &only)
{
    // Serves only to skip work. Shapes that touch the rectangle may be drawn beyond it, so the
    // caller has to clip the painter as well.
    g_only = only;
    // Clears the rectangle on every way out, so that it does not outlive the call.
    const auto reset = qScopeGuard([] { g_only = QRectF(); });
    painter.save();
    switch (layer) {
    case ChartOverlayLayer::pivotBoxes: drawPivotBoxes(painter, frame, controller); break;
    case ChartOverlayLayer::gaps: drawGaps(painter, frame, controller); break;
    case ChartOverlayLayer::strokes: drawStrokes(painter, frame, controller); break;
    case ChartOverlayLayer::pointMarkers: drawPointMarkers(painter, frame, controller, crosshairEffects); break;
    case ChartOverlayLayer::alertLines: drawAlertLines(painter, frame, controller); break;
    case ChartOverlayLayer::crosshair: drawCrosshair(painter, frame, controller); break;
    }
    painter.restore();
}

QRect crosshairTimeLabelArea(const ChartFrame &frame, const ChartViewController &controller)
{
    QString text;
    // Goes through the helper that drawCrosshair uses, so the reported area follows the drawn box.
    // Where no bar lies under the crosshair the result is empty.
    const std::optional<QRectF> box = crosshairTimeBox(frame, controller, QFontMetricsF(crosshairFont()), &text);
    // Text may spill a pixel past its box.
    return box ? box->toAlignedRect().adjusted(-2, -2, 2, 2) : QRect();
}

// Finds the markers that the crosshair alone lights and returns their boxes. The answer holds for
// its present position, so a repaint after a move needs the region from before as well as the one
// from after.
QRegion pointMarkerChanges(const ChartFrame &f, const ChartViewController &c)
{
    const QList<StrokeVertex> &vertices = c.strokeVertices();
    if (vertices.isEmpty() || !c.crosshairVisible())
        return {};
    const std::optional<double> price = c.priceAtY(c.crosshairY());
    if (!price)
        return {};
    const double crosshairLineY = f.y(*price);
    QList<double> alertYs;
    for (const PriceAlert &a : enabledAlerts(c))
        alertYs.append(f.y(a.price));
    const QFontMetricsF metrics(labelFont(9));
    QRegion region;
    const QList<std::optional<int>> &positions = c.vertexPositions();
    for (const qsizetype j : c.verticesWithin(f.start, f.end)) {
        const std::optional<int> pos = positions.at(j);
        const StrokeVertex &v = vertices.at(j);
        const double yp = f.y(v.price);
        // A quick first test, kept wider than the 6 px of markerLit so that the exact decision
        // stays there.
        if (std::fabs(yp - crosshairLineY) > 8) // lit within 6 px of the line
            continue;
        const bool lit = overlayLabels::markerLit(yp, alertYs, crosshairLineY);
        // The same answer with and without the crosshair means that it changes nothing: a marker
        // at 200 with an alert at 204 stays lit whether or not the crosshair is at 197.
        if (lit == overlayLabels::markerLit(yp, alertYs, std::nullopt))
            continue;
        // Both looks are measured, so the region covers what is on screen and what replaces it
        // even if their sizes differ.
        for (const bool state : {lit, !lit}) {
            if (const std::optional<overlayLabels::LabelStyle> marker = overlayLabels::pointMarker(vertices, j, state)) {
                const QPointF centre(f.x(*pos), v.isTop ? yp - 14 : yp + 12);
                const double w = metrics.horizontalAdvance(marker->text) + 6, h = metrics.height() + 2;
                // The arrow text looks the same lit or unlit and is therefore left out. Rounding
                // outward and the 2 px margin take in soft edges and spilling text.
                region += QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h).toAlignedRect().adjusted(-2, -2, 2, 2);
            }
        }
    }
    return region;
}
