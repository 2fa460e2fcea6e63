/*
 * Draws an icon with vector strokes and fills and hands it out as a QIcon or as a label of fixed
 * size. lineIcon prepares a transparent pixmap and a painter scaled to the 24-unit grid, then draw
 * picks the shapes for the requested icon, using the small helpers for parts that several icons
 * share. The helpers take the pen and brush as they find them, so the state set at the top of draw
 * and changed within a case decides how they look.
 */
#include "core/ui/LineIcon.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace {
constexpr qreal grid = 24;   // shapes are drawn on a 24 × 24 grid
constexpr qreal density = 2; // and rendered at twice the size for high-DPI screens

// Ten points at steps of 36 degrees, starting straight up, alternate between radius 9.5 for the
// tips and 4 for the notches. Point 0 lands at (12, 3), point 1 at about (14.4, 9.3). The centre
// is at 12.5 rather than 12 because the two lower tips reach only to about y 20.2.
QPainterPath starPath()
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? 9.5 : 4;
        const qreal angle = qDegreesToRadians(-90.0 + i * 36.0);
        const QPointF point(12 + radius * qCos(angle), 12.5 + radius * qSin(angle));
        // The first point has to open the path, as a lineTo on an empty path would start from (0,
        // 0).
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// A star of four points, its arms curving in between them.
QPainterPath sparklePath(QPointF centre, qreal radius)
{
    QPainterPath path;
    // The control points sit close to the centre and pull each side inwards, so a smaller factor
    // gives thinner arms. For radius 8 the waist is 1.44 and a side passes 2.72 from the centre on
    // both axes, where a straight side would pass at 4.
    const qreal waist = radius * 0.18;
    path.moveTo(centre + QPointF(0, -radius));
    path.quadTo(centre + QPointF(waist, -waist), centre + QPointF(radius, 0));
    path.quadTo(centre + QPointF(waist, waist), centre + QPointF(0, radius));
    path.quadTo(centre + QPointF(-waist, waist), centre + QPointF(-radius, 0));
    path.quadTo(centre + QPointF(-waist, -waist), centre + QPointF(0, -radius));
    path.closeSubpath();
    return path;
}

// Scale changes the head's radius and the width of the shoulders, but not the heights: the head
// stays centred on y 8 and the shoulders end at y 20. Persons of different scale therefore stand
// on the same line. The shoulder curve is left open at the bottom.
void personOutline(QPainter &p, qreal x, qreal scale)
{
    p.drawEllipse(QPointF(x, 8), 3.5 * scale, 3.5 * scale);
    QPainterPath shoulders;
    shoulders.moveTo(x - 7 * scale, 20);
    shoulders.cubicTo(x - 7 * scale, 14, x + 7 * scale, 14, x + 7 * scale, 20);
    p.drawPath(shoulders);
}

// The handle starts about 6.4 from the lens centre, inside the 2-wide stroke of the radius 6 ring,
// so the two join without a gap.
void magnifier(QPainter &p)
{
    p.drawEllipse(QPointF(10, 10), 6, 6);
    p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
}

// The arms run half units each way from the grid's centre, and the round caps of draw's pen add 1
// more: a half of 7 covers 4 to 20.
void plusOf(QPainter &p, qreal half)
{
    p.drawLine(QPointF(12 - half, 12), QPointF(12 + half, 12));
    p.drawLine(QPointF(12, 12 - half), QPointF(12, 12 + half));
}

// Both diagonals of the square between from and to on each axis. The cross is centred on the icon
// only if the two add up to 24, as 6 and 18 do; searchOff uses 7.5 and 12.5 to centre it on the
// lens at 10.
void cross(QPainter &p, qreal from, qreal to)
{
    p.drawLine(QPointF(from, from), QPointF(to, to));
    p.drawLine(QPointF(to, from), QPointF(from, to));
}

// A filled circle with the strokes of mark cleared out of it.
template<typename Mark>
void cutOutOfDisc(QPainter &p, const QColor &colour, Mark mark)
{
    // The pen is still set here, so the disc reaches a radius of 10, not 9.
    p.setBrush(colour);
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.save();
    // Clear makes the covered pixels transparent whatever the pen's colour, so the background
    // shows through the mark. It works on what is already painted, which is why the disc comes
    // first, and the save and restore keep the mode from reaching later drawing.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    mark();
    p.restore();
}

void pictureFrame(QPainter &p)
{
    p.drawRoundedRect(QRectF(3.5, 4.5, 17, 15), 2, 2);
    p.drawEllipse(QPointF(9, 9.5), 1.6, 1.6);
}

// Coordinates are in grid units. Each icon starts with a 2-wide round pen and no brush, so plain
// shapes come out as outlines that reach 1 unit beyond their coordinates; solid shapes drop the
// pen where that extra unit is not wanted. The changed state is not put back at the end, so the
// painter should serve one icon only. There is no default case: a value without a case leaves the
// pixmap empty.
void draw(QPainter &p, LineIcon icon, const QColor &colour)
{
    // The round cap also turns drawPoint into a dot 2 units across, which the exclamation marks,
    // list bullets and keyboard keys rely on.
    const QPen line(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    switch (icon) {
    case LineIcon::account: {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        QPainterPath face;
        face.addEllipse(QPointF(12, 12), 10, 10);
        QPainterPath cut;
        cut.addEllipse(QPointF(12, 9), 3.5, 3.5);
        QPainterPath shoulders;
        shoulders.moveTo(5.5, 18);
        shoulders.cubicTo(7, 14, 17, 14, 18.5, 18);
        shoulders.cubicTo(17, 20, 7, 20, 5.5, 18);
        // The head and shoulders are subtracted from the path, so they are real holes and need no
        // Clear mode.
        p.drawPath(face.subtracted(cut).subtracted(shoulders));
        break;
    }
    case LineIcon::addFilled:
        cutOutOfDisc(p, colour, [&p] { plusOf(p, 4.5); });
        break;
    case LineIcon::addRing:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        plusOf(p, 4);
        break;
    case LineIcon::adminPanel: {
        QPainterPath shield;
        shield.moveTo(12, 2.5);
        shield.lineTo(20, 5.5);
        shield.lineTo(20, 11);
        shield.cubicTo(20, 16, 16.5, 19.5, 12, 21.5);
        shield.cubicTo(7.5, 19.5, 4, 16, 4, 11);
        shield.lineTo(4, 5.5);
        shield.closeSubpath();
        p.drawPath(shield);
        // From here the shapes are filled without a pen, or the head of radius 2.3 would grow to
        // 3.3 and crowd the shield.
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(12, 9.5), 2.3, 2.3);
        QPainterPath body;
        body.moveTo(8, 16);
        body.cubicTo(8.5, 12.5, 15.5, 12.5, 16, 16);
        body.cubicTo(14.5, 17.5, 9.5, 17.5, 8, 16);
        p.drawPath(body);
        break;
    }
    case LineIcon::arrowDown:
        p.drawLine(QPointF(12, 4), QPointF(12, 20));
        // The tip lies on the shaft's end, with arms going back 7 units on both axes. The up arrow
        // is the same shape with y replaced by 24 - y, and the back arrow is the up arrow with x
        // and y swapped.
        p.drawPolyline(QPolygonF({QPointF(5, 13), QPointF(12, 20), QPointF(19, 13)}));
        break;
    case LineIcon::arrowUp:
        p.drawLine(QPointF(12, 20), QPointF(12, 4));
        p.drawPolyline(QPolygonF({QPointF(5, 11), QPointF(12, 4), QPointF(19, 11)}));
        break;
    case LineIcon::back:
        p.drawLine(QPointF(20, 12), QPointF(4, 12));
        p.drawPolyline(QPolygonF({QPointF(11, 5), QPointF(4, 12), QPointF(11, 19)}));
        break;
    case LineIcon::barChart:
        p.drawLine(QPointF(4, 20), QPointF(20, 20));
        // Bars stop at y 17: their caps reach 18 and the base line's stroke begins at 19, which
        // keeps a gap of 1.
        p.drawLine(QPointF(7, 17), QPointF(7, 11));
        p.drawLine(QPointF(12, 17), QPointF(12, 5));
        p.drawLine(QPointF(17, 17), QPointF(17, 9));
        break;
    case LineIcon::bell: {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        QPainterPath bell;
        bell.moveTo(5, 17);
        bell.lineTo(6.5, 15.5);
        bell.lineTo(6.5, 11);
        bell.cubicTo(6.5, 7.5, 8.5, 5.2, 12, 5);
        bell.cubicTo(15.5, 5.2, 17.5, 7.5, 17.5, 11);
        bell.lineTo(17.5, 15.5);
        bell.lineTo(19, 17);
        bell.closeSubpath();
        p.drawPath(bell);
        // The clapper's top is at y 17.5, half a unit below the bell's rim, so it shows as a
        // separate shape.
        p.drawEllipse(QPointF(12, 19.5), 2, 2);
        p.drawEllipse(QPointF(12, 4), 1.3, 1.3);
        p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock, hence the
        // factor 16. This arc runs from 100 to 170 degrees, the upper left; its mirror image runs
        // from 10 to 80.
        p.drawArc(QRectF(1.5, 4, 6, 10), 100 * 16, 70 * 16);
        p.drawArc(QRectF(16.5, 4, 6, 10), 10 * 16, 70 * 16);
        break;
    }
    case LineIcon::bolt: {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(QPolygonF({QPointF(14, 2), QPointF(5, 13.5), QPointF(11, 13.5), QPointF(9.5, 22),
                                 QPointF(19, 10), QPointF(13, 10)}));
        break;
    }
    case LineIcon::brokenImage:
        // drawPolyline does not close a shape, so each half repeats its first point. The facing
        // edges follow the same zigzag 3 units apart, 3.5 at the foot, so a tear stays visible
        // between the 2-wide strokes.
        p.drawPolyline(QPolygonF({QPointF(12, 4.5), QPointF(3.5, 4.5), QPointF(3.5, 19.5), QPointF(10, 19.5),
                                  QPointF(12.5, 15), QPointF(10.5, 11), QPointF(13, 7.5), QPointF(12, 4.5)}));
        p.drawPolyline(QPolygonF({QPointF(15, 4.5), QPointF(20.5, 4.5), QPointF(20.5, 19.5), QPointF(13.5, 19.5),
                                  QPointF(15.5, 15), QPointF(13.5, 11), QPointF(16, 7.5), QPointF(15, 4.5)}));
        break;
    case LineIcon::calendar:
        p.drawRoundedRect(QRectF(4, 5.5, 16, 14.5), 2, 2);
        p.drawLine(QPointF(4, 10), QPointF(20, 10));
        p.drawLine(QPointF(8, 3.5), QPointF(8, 7));
        p.drawLine(QPointF(16, 3.5), QPointF(16, 7));
        break;
    case LineIcon::camera:
        p.drawRoundedRect(QRectF(3, 7, 18, 13), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(8, 7), QPointF(9.5, 4.5), QPointF(14.5, 4.5), QPointF(16, 7)}));
        p.drawEllipse(QPointF(12, 13.5), 3.5, 3.5);
        break;
    case LineIcon::checkBox: {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2.5, 2.5);
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        // The pen was removed for the box and must come back, since without one the tick would
        // clear nothing.
        p.setPen(line);
        p.drawPolyline(QPolygonF({QPointF(7, 12.5), QPointF(10.5, 16), QPointF(17, 8.5)}));
        p.restore();
        break;
    }
    case LineIcon::checkBoxOutline:
        // The stroke widens this box to 3 to 21, the same outer size as the filled one, so
        // switching between the two does not change the size.
        p.drawRoundedRect(QRectF(4, 4, 16, 16), 2, 2);
        break;
    case LineIcon::candlestick:
        p.drawLine(QPointF(8, 3), QPointF(8, 21));
        p.drawLine(QPointF(16, 5), QPointF(16, 19));
        p.setBrush(colour);
        p.drawRect(QRectF(6, 7, 4, 9));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(14, 9, 4, 6));
        break;
    case LineIcon::checkCircle:
        cutOutOfDisc(p, colour, [&p] { p.drawPolyline(QPolygonF({QPointF(7.5, 12), QPointF(10.5, 15), QPointF(16.5, 9)})); });
        break;
    case LineIcon::circle:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        break;
    case LineIcon::chatBubble: {
        QPainterPath bubble;
        // Bubble and tail overlap between y 16 and 17 and are united before drawing, which removes
        // the line where they meet.
        bubble.addRoundedRect(QRectF(3, 4, 18, 13), 3, 3);
        QPainterPath tail;
        tail.moveTo(7, 16);
        tail.lineTo(7, 21);
        tail.lineTo(12.5, 16);
        tail.closeSubpath();
        p.drawPath(bubble.united(tail));
        break;
    }
    case LineIcon::chevron:
        p.drawPolyline(QPolygonF({QPointF(9, 6), QPointF(15, 12), QPointF(9, 18)}));
        break;
    case LineIcon::clearFilled:
        cutOutOfDisc(p, colour, [&p] { cross(p, 9, 15); });
        break;
    case LineIcon::close:
        cross(p, 6, 18);
        break;
    case LineIcon::copy:
        p.drawRoundedRect(QRectF(8, 8, 12, 13), 1.5, 1.5);
        p.drawPolyline(QPolygonF({QPointF(5, 16), QPointF(4, 16), QPointF(4, 3), QPointF(15, 3), QPointF(15, 4.5)}));
    case LineIcon::desktop:
        p.drawRoundedRect(QRectF(3, 4, 18, 12), 1.5, 1.5);
        p.drawLine(QPointF(12, 16), QPointF(12, 20));
        p.drawLine(QPointF(8, 20), QPointF(16, 20));
        break;
    case LineIcon::dragHandle:
        p.drawLine(QPointF(5, 9), QPointF(19, 9));
        p.drawLine(QPointF(5, 15), QPointF(19, 15));
        break;
    case LineIcon::errorRing:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 7), QPointF(12, 13));
        p.drawPoint(QPointF(12, 16.5));
        break;
    case LineIcon::flame: {
        QPainterPath path;
        path.moveTo(12, 2.5);
        path.cubicTo(13, 7, 18.5, 9.5, 18.5, 14.5);
        path.cubicTo(18.5, 18.5, 15.5, 21.5, 12, 21.5);
        path.cubicTo(8.5, 21.5, 5.5, 18.5, 5.5, 14.5);
        path.cubicTo(5.5, 11.5, 7.5, 9.5, 8.5, 8);
        path.cubicTo(9, 10, 10, 11, 11, 11.5);
        path.cubicTo(11, 8.5, 10.5, 5.5, 12, 2.5);
        path.closeSubpath();
        // Pen and brush are both on here, so the solid flame is 1 unit larger all round than its
        // path.
        p.setBrush(colour);
        p.drawPath(path);
        break;
    }
    case LineIcon::gift:
        p.drawRect(QRectF(4, 9, 16, 4));
        p.drawRect(QRectF(5.5, 13, 13, 7));
        p.drawLine(QPointF(12, 9), QPointF(12, 20));
        // Each loop of the bow is three quarters of a circle. The left one goes from 0 to 270
        // degrees and the right one from -90 to 180, so they meet at (12, 7) and leave out the
        // lower quarters facing each other.
        p.drawArc(QRectF(7, 4.5, 5, 5), 0, 270 * 16);
        p.drawArc(QRectF(12, 4.5, 5, 5), -90 * 16, 270 * 16);
        break;
    case LineIcon::history: {
        // The negative span runs clockwise from 160 degrees to -160, which leaves a gap of 40
        // degrees on the left. The triangle drawn below fills that gap and points down, against
        // the clock.
        p.drawArc(QRectF(4, 3.5, 17, 17), 160 * 16, -320 * 16);
        p.drawPolyline(QPolygonF({QPointF(12.5, 7.5), QPointF(12.5, 12), QPointF(15.5, 14)}));
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(QPolygonF({QPointF(1.5, 11), QPointF(7, 11), QPointF(4.2, 15)}));
        break;
    }
    case LineIcon::image:
        pictureFrame(p);
        // The hills begin and end on the frame's side lines, x 3.5 and 20.5, so no loose ends
        // show.
        p.drawPolyline(QPolygonF({QPointF(3.5, 17), QPointF(9, 12.5), QPointF(13, 16), QPointF(16, 13.5), QPointF(20.5, 17.5)}));
        break;
    case LineIcon::help: {
        p.drawEllipse(QPointF(12, 12), 9, 9);
        QPainterPath hook;
        hook.moveTo(9.2, 9.5);
        hook.cubicTo(9.2, 7.5, 10.5, 6.8, 12, 6.8);
        hook.cubicTo(13.7, 6.8, 14.8, 7.9, 14.8, 9.3);
        hook.cubicTo(14.8, 11.3, 12, 11.6, 12, 13.8);
        p.drawPath(hook);
        p.drawPoint(QPointF(12, 17.2));
        break;
    }
    case LineIcon::info:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 11), QPointF(12, 17));
        p.drawPoint(QPointF(12, 7.5));
        break;
    case LineIcon::insights:
        p.drawPolyline(QPolygonF({QPointF(3, 18), QPointF(9, 12), QPointF(13, 15), QPointF(20, 7)}));
        p.setBrush(colour);
        for (const QPointF &dot : {QPointF(9, 12), QPointF(13, 15)})
            p.drawEllipse(dot, 1.2, 1.2);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(17, 2.5), QPointF(17, 5.5));
        p.drawLine(QPointF(15.5, 4), QPointF(18.5, 4));
        break;
    case LineIcon::keyboard:
        p.drawRoundedRect(QRectF(2.5, 6, 19, 12), 2, 2);
        for (qreal x : {6.0, 9.5, 13.0, 16.5})
            p.drawPoint(QPointF(x, 10));
        p.drawLine(QPointF(8, 14.5), QPointF(16, 14.5));
        break;
    case LineIcon::link:
    case LineIcon::linkOff:
        // A corner radius of 3.5 is half the height of 7, which rounds the ends fully. The two
        // links overlap between x 11.5 and 12.5.
        p.drawRoundedRect(QRectF(2.5, 8.5, 10, 7), 3.5, 3.5);
        p.drawRoundedRect(QRectF(11.5, 8.5, 10, 7), 3.5, 3.5);
        if (icon == LineIcon::linkOff)
            p.drawLine(QPointF(5, 4), QPointF(19, 20));
        break;
    case LineIcon::list:
        for (qreal y : {6.0, 12.0, 18.0}) {
            p.drawPoint(QPointF(4.5, y));
            p.drawLine(QPointF(8.5, y), QPointF(20, y));
        }
        break;
    case LineIcon::lock:
        p.drawRoundedRect(QRectF(5, 10.5, 14, 10), 2, 2);
        // The upper half of an ellipse centred on y 9. It ends at x 8 and 16, where the two short
        // lines carry it down to the body's top at 10.5.
        p.drawArc(QRectF(8, 4, 8, 10), 0, 180 * 16);
        p.drawLine(QPointF(8, 9), QPointF(8, 10.5));
        p.drawLine(QPointF(16, 9), QPointF(16, 10.5));
        p.drawLine(QPointF(12, 14.5), QPointF(12, 16.5));
        break;
    case LineIcon::logout:
        // Left open on the right, where the arrow leaves.
        p.drawPolyline(QPolygonF({QPointF(13, 4), QPointF(5, 4), QPointF(5, 20), QPointF(13, 20)}));
        p.drawLine(QPointF(10, 12), QPointF(21, 12));
        p.drawPolyline(QPolygonF({QPointF(17, 8), QPointF(21, 12), QPointF(17, 16)}));
        break;
    case LineIcon::menu:
        for (qreal y : {6.0, 12.0, 18.0})
            p.drawLine(QPointF(4, y), QPointF(20, y));
        break;
    case LineIcon::more:
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        for (qreal y : {5.0, 12.0, 19.0})
            p.drawEllipse(QPointF(12, y), 2, 2);
        break;
    case LineIcon::people:
        // At a scale of 0.85 the shoulders cover x 2.55 to 14.45 and 10.55 to 22.45, so the
        // outlines cross in the middle while the strokes stay inside the grid.
        personOutline(p, 8.5, 0.85);
        personOutline(p, 16.5, 0.85);
        break;
    case LineIcon::person:
        personOutline(p, 12, 1);
        break;
    case LineIcon::plus:
        plusOf(p, 7);
        break;
    case LineIcon::refresh: {
        // The arc starts at 60 degrees and goes anticlockwise to 360, leaving the upper right
        // open. The arrow head sits at its start and points into the opening, which makes the turn
        // read as clockwise.
        p.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 300 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(QPolygonF({QPointF(13, 2.5), QPointF(19.5, 5.5), QPointF(14, 10)}));
        break;
    }
    case LineIcon::search:
        magnifier(p);
        break;
    case LineIcon::searchOff:
        magnifier(p);
        cross(p, 7.5, 12.5);
        break;
    case LineIcon::send: {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        QPainterPath plane;
        plane.moveTo(3, 20.5);
        plane.lineTo(21.5, 12);
        plane.lineTo(3, 3.5);
        plane.lineTo(3, 10);
        // The notch from the left edge in to x 15 splits the plane into two wings.
        plane.lineTo(15, 12);
        plane.lineTo(3, 14);
        plane.closeSubpath();
        p.drawPath(plane);
        break;
    }
    case LineIcon::speaker: {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        QPainterPath cone;
        cone.moveTo(3, 9);
        cone.lineTo(8, 9);
        cone.lineTo(14, 4.5);
        cone.lineTo(14, 19.5);
        cone.lineTo(8, 15);
        cone.lineTo(3, 15);
        cone.closeSubpath();
        p.drawPath(cone);
        // The cone needed no pen, so the line pen returns for the sound strokes and the brush
        // goes.
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(17, 12), QPointF(21, 12));
        p.drawLine(QPointF(17, 7.5), QPointF(20, 5.5));
        p.drawLine(QPointF(17, 16.5), QPointF(20, 18.5));
        break;
    }
    case LineIcon::sparkle:
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // The large star spans x 2 to 18 and y 5 to 21, the small one x 15 to 22 and y 2 to 9.
        // Their bounds overlap, but the thin arms do not touch.
        p.drawPath(sparklePath(QPointF(10, 13), 8));
        p.drawPath(sparklePath(QPointF(18.5, 5.5), 3.5));
        break;
    case LineIcon::starOutline:
        p.drawPath(starPath());
        break;
    case LineIcon::supportAgent:
        p.drawEllipse(QPointF(12, 11), 4.5, 5);
        p.drawArc(QRectF(5, 3.5, 14, 14), 20 * 16, 140 * 16);
        p.drawRoundedRect(QRectF(4, 9.5, 2.5, 5), 1, 1);
        p.drawRoundedRect(QRectF(17.5, 9.5, 2.5, 5), 1, 1);
        // The microphone's arm starts at x 18.75, the middle of the right ear pad's lower edge.
        p.drawPolyline(QPolygonF({QPointF(18.75, 14.5), QPointF(18.75, 17), QPointF(14, 17.5)}));
        // Only the upper half is drawn, ending at y 21.5, so a rectangle reaching to 26 does not
        // leave the grid.
        p.drawArc(QRectF(5.5, 17, 13, 9), 0, 180 * 16);
        break;
    case LineIcon::sweep:
        p.drawLine(QPointF(19, 3), QPointF(12, 12));
        p.drawPolygon(QPolygonF({QPointF(10, 10.5), QPointF(14.5, 14.5), QPointF(11, 21), QPointF(4, 15)}));
        p.drawLine(QPointF(8, 18), QPointF(11, 15.5));
        break;
    case LineIcon::thinkingHead: {
        // Facing right: crown, brow, nose, chin, then the neck down to the shoulders.
        QPainterPath head;
        head.moveTo(8, 21);
        head.lineTo(8, 17);
        head.cubicTo(5, 15, 3.5, 12.5, 3.5, 9.5);
        head.cubicTo(3.5, 5, 7, 2.5, 11.5, 2.5);
        head.cubicTo(16, 2.5, 18.5, 5.5, 18.5, 9);
        head.lineTo(20.5, 12.5);
        head.lineTo(18.5, 13);
        head.lineTo(18.5, 15.5);
        head.cubicTo(18.5, 16.5, 17.5, 17, 16.5, 17);
        head.lineTo(15, 17);
        head.lineTo(15, 21);
        // The path stays open between (15, 21) and (8, 21), so the neck has no line across it.
        // This has to be drawn before the pen is dropped for the spark.
        p.drawPath(head);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPath(sparklePath(QPointF(11, 9.5), 4.5));
        break;
    }
    case LineIcon::trash:
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        p.drawPolyline(QPolygonF({QPointF(9.5, 6.5), QPointF(9.5, 3.5), QPointF(14.5, 3.5), QPointF(14.5, 6.5)}));
        p.drawPolyline(QPolygonF({QPointF(6, 6.5), QPointF(7, 20.5), QPointF(17, 20.5), QPointF(18, 6.5)}));
        p.drawLine(QPointF(10, 10), QPointF(10, 17));
        p.drawLine(QPointF(14, 10), QPointF(14, 17));
        break;
    case LineIcon::cloudUpload: {
        QPainterPath cloud;
        cloud.moveTo(7, 18.5);
        // arcTo takes whole degrees, unlike drawArc, and a negative sweep is clockwise. It also
        // draws a straight line from the current point to the arc's start, which joins the three
        // arcs. This one goes from the bottom at (6, 18.5) to the top at (6, 10.5).
        cloud.arcTo(QRectF(2, 10.5, 8, 8), 270, -180);
        cloud.arcTo(QRectF(6, 4, 11, 11), 160, -150);
        cloud.arcTo(QRectF(14, 9.5, 9, 9), 90, -180);
        // The base stops at x 16 and began at x 7, which leaves room for the arrow between them.
        cloud.lineTo(16, 18.5);
        p.drawPath(cloud);
        p.drawLine(QPointF(12, 21), QPointF(12, 12));
        p.drawPolyline(QPolygonF({QPointF(9, 15), QPointF(12, 12), QPointF(15, 15)}));
        break;
    }
    case LineIcon::edit:
        p.drawPolygon(QPolygonF({QPointF(4, 20), QPointF(5, 15.5), QPointF(15.5, 5), QPointF(19, 8.5),
                                 QPointF(8.5, 19)}));
        // Parallel to the pencil's blunt end and 2.5 units back from it on both axes.
        p.drawLine(QPointF(13, 7.5), QPointF(16.5, 11));
        break;
    case LineIcon::hourglass:
        p.drawLine(QPointF(6, 3.5), QPointF(18, 3.5));
        p.drawLine(QPointF(6, 20.5), QPointF(18, 20.5));
        // Both sides pinch in to (12, 12), so the two lines touch there and form the neck.
        p.drawPolyline(QPolygonF({QPointF(7.5, 3.5), QPointF(7.5, 7), QPointF(12, 12), QPointF(7.5, 17),
                                  QPointF(7.5, 20.5)}));
        p.drawPolyline(QPolygonF({QPointF(16.5, 3.5), QPointF(16.5, 7), QPointF(12, 12), QPointF(16.5, 17),
                                  QPointF(16.5, 20.5)}));
        break;
    case LineIcon::videoLibrary: {
        p.drawRoundedRect(QRectF(7, 3, 14, 14), 2, 2);
        // Only the left and bottom edges of the rear frame are drawn, as the front one would hide
        // the rest.
        p.drawPolyline(QPolygonF({QPointF(3, 7), QPointF(3, 21), QPointF(17, 21)}));
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(QPolygonF({QPointF(12, 7), QPointF(17, 10), QPointF(12, 13)}));
        break;
    }
    case LineIcon::trending:
        p.drawPolyline(QPolygonF{QPointF(3, 17), QPointF(9, 11), QPointF(13, 15), QPointF(21, 7)});
        p.drawPolyline(QPolygonF{QPointF(15, 7), QPointF(21, 7), QPointF(21, 13)});
        break;
    case LineIcon::errorCircle:
        // The same shapes and coordinates as errorRing, so a change to one has to be repeated in
        // the other for them to stay alike.
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 7), QPointF(12, 13));
        p.drawPoint(QPointF(12, 16.5));
        break;
    case LineIcon::eye: {
        QPainterPath lid;
        lid.moveTo(2.5, 12);
        // A quadratic curve goes only halfway to its control point: with controls at y 2 and 22
        // the lids reach y 7 and 17, around a pupil from 9 to 15.
        lid.quadTo(12, 2, 21.5, 12);
        lid.quadTo(12, 22, 2.5, 12);
        p.drawPath(lid);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    }
    case LineIcon::heart:
    case LineIcon::heartFilled: {
        QPainterPath heart;
        heart.moveTo(12, 20);
        heart.cubicTo(4, 14.5, 2.5, 10.5, 3.5, 7.5);
        heart.cubicTo(4.8, 3.8, 10, 3.5, 12, 7.5);
        heart.cubicTo(14, 3.5, 19.2, 3.8, 20.5, 7.5);
        heart.cubicTo(21.5, 10.5, 20, 14.5, 12, 20);
        // The stroke stays on in both forms, so a filled heart has the same outer size as the
        // outlined one and nothing shifts on switching.
        if (icon == LineIcon::heartFilled)
            p.setBrush(colour);
        p.drawPath(heart);
        break;
    }
    case LineIcon::pause:
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRect(QRectF(6.5, 5, 4, 14));
        p.drawRect(QRectF(13.5, 5, 4, 14));
        break;
    case LineIcon::play:
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // The triangle lies right of the middle, x 8 to 19, so that its centre of mass, at about
        // 11.7, is near the grid's centre.
        p.drawPolygon(QPolygonF{QPointF(8, 5), QPointF(19, 12), QPointF(8, 19)});
        break;
    case LineIcon::thumbUp:
        p.drawRect(QRectF(3, 10, 3.5, 10));
        // The hand starts and ends on x 6.5, the cuff's right edge, which closes the shape.
        p.drawPolyline(QPolygonF{QPointF(6.5, 10), QPointF(10.5, 3.5), QPointF(12.5, 4.5), QPointF(12, 9),
                                 QPointF(19.5, 9), QPointF(20.5, 10.5), QPointF(18.5, 19), QPointF(17, 20),
                                 QPointF(6.5, 20)});
        break;
    case LineIcon::trophy: {
        // Half circles open towards the cup, drawn while the line pen is still set; the solid
        // parts after them use none.
        p.drawArc(QRectF(2.5, 5, 6, 6), 90 * 16, 180 * 16);
        p.drawArc(QRectF(15.5, 5, 6, 6), -90 * 16, 180 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        QPainterPath cup;
        cup.moveTo(6, 3.5);
        cup.lineTo(18, 3.5);
        cup.lineTo(18, 9);
        cup.cubicTo(18, 12.5, 15, 15, 12, 15);
        cup.cubicTo(9, 15, 6, 12.5, 6, 9);
        cup.closeSubpath();
        p.drawPath(cup);
        // The stem overlaps the cup by 0.5 at the top and the base by 0.5 at the bottom, so no
        // seam shows.
        p.drawRect(QRectF(11, 14.5, 2, 4));
        p.drawRoundedRect(QRectF(7, 18, 10, 3), 1, 1);
        break;
    }
    case LineIcon::warning:
        p.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(21.5, 20), QPointF(2.5, 20)}));
        p.drawLine(QPointF(12, 9), QPointF(12, 14));
        p.drawPoint(QPointF(12, 17));
        break;
    }
}
} // namespace

// A size of 24 gives a pixmap of 48 by 48 pixels. At size 18 it is 36 pixels and the scale is
// 0.75, so the 2-wide pen becomes 1.5 units, or 3 pixels. The size must be positive, because a
// null pixmap cannot be painted on.
QIcon lineIcon(LineIcon icon, const QColor &colour, int size)
{
    QPixmap pixmap(qRound(size * density), qRound(size * density));
    // A new pixmap has undefined content. The transparent fill also gives it the alpha channel
    // that the Clear mode needs.
    pixmap.fill(Qt::transparent);
    // Set before the painter starts, so the painter works in units of size; otherwise the icon
    // would fill only the upper left quarter.
    pixmap.setDevicePixelRatio(density);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / grid, size / grid);
    draw(p, icon, colour);
    // Painting has to end before the pixmap is shared with the icon.
    p.end();
    return QIcon(pixmap);
}

// The fixed size stops a layout from stretching the label. The parent owns it; with a null parent
// the caller does.
QLabel *lineIconLabel(LineIcon icon, const QColor &colour, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIcon(icon, colour, size).pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}
