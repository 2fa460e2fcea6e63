#pragma once

#include <QColor>
#include <QIcon>

class QLabel;
class QWidget;

// The small drawn icons of the user screens, in one colour.
enum class LineIcon {
    account,
    addFilled, // a plus cut out of a filled circle
    addRing,   // a plus in a ring
    arrowBack, // an arrow to the left
    arrowDown,
    arrowUp,
    bell,
    calendar,
    camera,
    checkBox,        // a ticked filled box
    checkBoxOutline, // an empty box
    chevron,
    clearFilled, // a cross cut out of a filled circle
    close,
    copy,
    dragHandle,
    flame,
    gift,
    list,
    more,
    plus,
    refresh,
    search,
    searchOff, // a crossed-out magnifier
    speaker,
    starOutline,
    trash,
    trending, // a rising zigzag with an arrow head
    trophy,
    warning, // an exclamation mark in a triangle
};

QIcon lineIcon(LineIcon icon, const QColor &colour, int size = 24);

// A label that shows only the icon, sized to it.
QLabel *lineIconLabel(LineIcon icon, const QColor &colour, int size, QWidget *parent);
