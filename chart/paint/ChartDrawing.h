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
inline bool clipSegment(QPointF &a, QPointF &b, const QRectF &r)
{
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
    const QPointF from = a;
    a = from + QPointF(dx, dy) * t0;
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
