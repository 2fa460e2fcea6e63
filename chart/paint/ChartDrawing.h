#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <cmath>
#include <utility>

// Small drawing helpers shared by the chart's layers.
namespace chartDrawing {

inline QFont labelFont(double pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(int(pixelSize));
    font.setWeight(weight);
    return font;
}

// Text whose top-left corner is at (x, y).
inline void drawTextAt(QPainter &p, double x, double y, const QString &text)
{
    p.drawText(QPointF(x, y + QFontMetricsF(p.font()).ascent()), text);
}

// Flat caps, so that dashes and short lines end exactly where they are told.
inline QPen thinPen(const QColor &colour, double width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// The part of the segment a..b inside the rectangle (Liang-Barsky); false when
// none is, or when a coordinate is not finite. Clipping first keeps loops along
// a line bounded by the pane, whatever the values put its ends.
namespace detail {
// Liang-Barsky: the part [t0, t1] of from + t * (to - from), t in 0..1, inside r.
inline bool clipRange(const QPointF &from, const QPointF &to, const QRectF &r, double &t0, double &t1)
{
    const double dx = to.x() - from.x(), dy = to.y() - from.y();
    t0 = 0;
    t1 = 1;
    const std::pair<double, double> edges[] = {
        {-dx, from.x() - r.left()}, {dx, r.right() - from.x()}, {-dy, from.y() - r.top()}, {dy, r.bottom() - from.y()}};
    for (const auto &[p, q] : edges) {
        if (p == 0) {
            if (q < 0)
                return false;
            continue;
        }
        const double t = q / p;
        if (p < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}
} // namespace detail

inline bool clipSegment(QPointF &a, QPointF &b, const QRectF &r)
{
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
        return false;
    double t0, t1, u0, u1; // t from a towards b, u from b towards a
    // Seen from a far-off end the cut points round together; the near end decides.
    const bool seenFromA = detail::clipRange(a, b, r, t0, t1);
    const bool seenFromB = detail::clipRange(b, a, r, u0, u1);
    if (!seenFromA && !seenFromB)
        return false;
    if (!seenFromA) {
        t0 = 1 - u1;
        t1 = 1 - u0;
    } else if (!seenFromB) {
        u0 = 1 - t1;
        u1 = 1 - t0;
    }
    // Each cut point is measured from the end nearer to it: measured from a
    // far-off end (a price of 1e300 px) it would be lost to rounding.
    const QPointF from = a, to = b;
    if (t0 > 0)
        a = t0 <= 0.5 ? from + (to - from) * t0 : to + (from - to) * u1;
    if (t1 < 1)
        b = t1 >= 0.5 ? to + (from - to) * u0 : from + (to - from) * t1;
    return true;
}

// The part of the span y0..y1 inside top..bottom; false when none is or a value is not finite.
inline bool clipSpan(double &y0, double &y1, double top, double bottom)
{
    if (!std::isfinite(y0) || !std::isfinite(y1))
        return false;
    double lo = std::max(std::min(y0, y1), top);
    double hi = std::min(std::max(y0, y1), bottom);
    if (lo > hi)
        return false;
    y0 = lo;
    y1 = hi;
    return true;
}

} // namespace chartDrawing
