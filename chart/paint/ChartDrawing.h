#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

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

} // namespace chartDrawing
