/*
 * Builds the outline of a box with all four corners or the top two rounded.
 */
#include "core/ui/RoundedShape.h"

#include <algorithm>

QPainterPath roundedRectPath(const QRectF &rect, qreal radius, RoundedCorners corners)
{
    QPainterPath path;
    // At most half the shorter side: a 100 by 40 box asked for 30 gets 20. A negative radius
    // becomes 0.
    const qreal r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (corners == RoundedCorners::all || r <= 0) {
        path.addRoundedRect(rect, r, r);
        return path;
    }
    path.moveTo(rect.bottomLeft());
    path.lineTo(rect.left(), rect.top() + r);
    // Starts at the left edge, 180 degrees, and sweeps clockwise to the top.
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(rect.right() - r, rect.top());
    path.arcTo(QRectF(rect.right() - 2 * r, rect.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(rect.bottomRight());
    path.closeSubpath();
    return path;
}
