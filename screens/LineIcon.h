#pragma once

#include <QColor>
#include <QIcon>

class QLabel;
class QWidget;

// The small drawn icons of the user screens, in one colour.
enum class LineIcon {
    account,
    arrowDown,
    arrowUp,
    bell,
    calendar,
    chevron,
    dragHandle,
    gift,
    list,
    more,
    plus,
    refresh,
    speaker,
    starOutline,
    trash,
};

QIcon lineIcon(LineIcon icon, const QColor &colour, int size = 24);

// A label that shows only the icon, sized to it.
QLabel *lineIconLabel(LineIcon icon, const QColor &colour, int size, QWidget *parent);
