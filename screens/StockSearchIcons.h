#pragma once

#include <QColor>
#include <QIcon>

// The line icons of the stock search sheet, drawn in one colour.
namespace stockSearchIcons {

QIcon search(const QColor &colour);
QIcon close(const QColor &colour);
QIcon clear(const QColor &colour);      // a cross in a filled circle
QIcon flame(const QColor &colour);
QIcon add(const QColor &colour);        // a plus in a filled circle
QIcon addOutlined(const QColor &colour); // a plus in a ring
QIcon trending(const QColor &colour);   // a rising zigzag with an arrow head
QIcon searchOff(const QColor &colour);  // a crossed-out magnifier

} // namespace stockSearchIcons
