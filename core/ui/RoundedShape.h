#pragma once

#include <QPainterPath>
#include <QRectF>

// Which corners of a box are rounded: all four, or the top two only (a
// picture at the top of a rounded card).
enum class RoundedCorners { all, top };

QPainterPath roundedRectPath(const QRectF &rect, qreal radius, RoundedCorners corners = RoundedCorners::all);
