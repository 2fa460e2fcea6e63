/*
 * Draws each icon with painter strokes in a shared 24-unit grid. The public functions pass a
 * drawing lambda to drawn, which prepares a transparent pixmap, a scaled painter and a round pen,
 * runs the lambda and wraps the result as an icon. Filled icons set the brush themselves and may
 * erase strokes from the fill.
 */
#include "screens/StockSearchIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace stockSearchIcons {

namespace {
constexpr qreal side = 24; // every icon is drawn on a 24 × 24 grid
constexpr qreal ratio = 3; // and rendered at three times that for sharp scaling

QIcon drawn(const QColor &colour, const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(int(side * ratio), int(side * ratio));
    // A new pixmap has undefined contents, and the cut-out shapes rely on a transparent
    // background.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Lambdas can use grid units from here on: the pixmap is 72 pixels wide and the pen of 2 units
    // comes out 6 pixels thick.
    p.scale(ratio, ratio);
    QPen pen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    draw(p);
    // The painter has to finish before the pixmap is copied into the icon.
    p.end();
    return QIcon(pixmap);
}

void magnifier(QPainter &p)
{
    p.drawEllipse(QPointF(10, 10), 6, 6);
    // The ring's edge at 45 degrees lies at about 14.24 on both axes, so the handle starting at
    // 14.5 joins it without a gap.
    p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
}

void plus(QPainter &p, qreal half)
{
    p.drawLine(QPointF(12 - half, 12), QPointF(12 + half, 12));
    p.drawLine(QPointF(12, 12 - half), QPointF(12, 12 + half));
}

// Clears the shape's strokes out of what is drawn below.
void cutOut(QPainter &p, const std::function<void()> &draw)
{
    p.save();
    // Clear sets the covered pixels to transparent whatever the pen colour, so the background
    // shows through the mark. The restore keeps later drawing normal.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    draw();
    p.restore();
}
} // namespace

QIcon search(const QColor &colour)
{
    return drawn(colour, [](QPainter &p) { magnifier(p); });
}

QIcon close(const QColor &colour)
{
    return drawn(colour, [](QPainter &p) {
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
    });
}

QIcon clear(const QColor &colour)
{
    return drawn(colour, [colour](QPainter &p) {
        p.setBrush(colour);
        p.drawEllipse(QPointF(12, 12), 9, 9);
        cutOut(p, [&p] {
            p.drawLine(QPointF(9, 9), QPointF(15, 15));
            p.drawLine(QPointF(15, 9), QPointF(9, 15));
        });
    });
}

QIcon flame(const QColor &colour)
{
    return drawn(colour, [colour](QPainter &p) {
        QPainterPath path;
        // The outline starts and ends at the tip, (12, 2.5), running down the right side, round
        // the base and up the left, with a notch at (11, 11.5).
        path.moveTo(12, 2.5);
        path.cubicTo(13, 7, 18.5, 9.5, 18.5, 14.5);
        path.cubicTo(18.5, 18.5, 15.5, 21.5, 12, 21.5);
        path.cubicTo(8.5, 21.5, 5.5, 18.5, 5.5, 14.5);
        path.cubicTo(5.5, 11.5, 7.5, 9.5, 8.5, 8);
        path.cubicTo(9, 10, 10, 11, 11, 11.5);
        path.cubicTo(11, 8.5, 10.5, 5.5, 12, 2.5);
        path.closeSubpath();
        p.setBrush(colour);
        p.drawPath(path);
    });
}

QIcon add(const QColor &colour)
{
    return drawn(colour, [colour](QPainter &p) {
        p.setBrush(colour);
        p.drawEllipse(QPointF(12, 12), 9, 9);
        cutOut(p, [&p] { plus(p, 4.5); });
    });
}

QIcon addOutlined(const QColor &colour)
{
    return drawn(colour, [](QPainter &p) {
        p.drawEllipse(QPointF(12, 12), 9, 9);
        plus(p, 4);
    });
}

QIcon trending(const QColor &colour)
{
    return drawn(colour, [](QPainter &p) {
        p.drawPolyline(QPolygonF{QPointF(3, 17), QPointF(9, 11), QPointF(13, 15), QPointF(21, 7)});
        // The arrow head bends at (21, 7), the point where the zigzag ends.
        p.drawPolyline(QPolygonF{QPointF(15, 7), QPointF(21, 7), QPointF(21, 13)});
    });
}

QIcon searchOff(const QColor &colour)
{
    return drawn(colour, [](QPainter &p) {
        magnifier(p);
        // The cross is centred on (10, 10), the middle of the lens, and stays inside its radius of
        // 6.
        p.drawLine(QPointF(7.5, 7.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 7.5), QPointF(7.5, 12.5));
    });
}

} // namespace stockSearchIcons
