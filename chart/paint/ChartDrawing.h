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
// Moves p along the line through q until both its coordinates are within
// ±limit. Each step works from p's own coordinate towards an exact edge value,
// so a far-off p (a price of 1e150 px) lands on the line precisely.
inline void pullWithin(QPointF &p, const QPointF &q, double limit)
{
    for (int pass = 0; pass < 2; ++pass) {
        if (std::fabs(p.y()) > limit && q.y() != p.y()) {
            const double y = std::copysign(limit, p.y());
            p = QPointF(p.x() + (y - p.y()) * ((q.x() - p.x()) / (q.y() - p.y())), y);
        }
        if (std::fabs(p.x()) > limit && q.x() != p.x()) {
            const double x = std::copysign(limit, p.x());
            p = QPointF(x, p.y() + (x - p.x()) * ((q.y() - p.y()) / (q.x() - p.x())));
        }
    }
}
} // namespace detail

inline bool clipSegment(QPointF &a, QPointF &b, const QRectF &r)
{
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
        return false;
    // Far-off ends first come near (a million px), where the cut below keeps its precision.
    constexpr double near = 1e6;
    const QPointF farB = b;
    detail::pullWithin(a, farB, near);
    detail::pullWithin(b, a, near);
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
        return false;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    const std::pair<double, double> edges[] = {
        {-dx, a.x() - r.left()}, {dx, r.right() - a.x()}, {-dy, a.y() - r.top()}, {dy, r.bottom() - a.y()}};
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
    // An end inside stays exact.
    const QPointF from = a;
    if (t0 > 0)
        a = from + QPointF(dx, dy) * t0;
    if (t1 < 1)
        b = from + QPointF(dx, dy) * t1;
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
