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
    arrowDown,
    arrowUp,
    barChart,
    bell,
    calendar,
    candlestick,
    checkCircle, // a tick cut out of a filled circle
    chevron,
    circle,      // an empty ring
    clearFilled, // a cross cut out of a filled circle
    close,
    desktop,
    dragHandle,
    flame,
    gift,
    help,     // a question mark in a ring
    info,     // an "i" in a ring
    insights, // a zigzag through dots with a spark
    keyboard,
    link,
    linkOff,  // a chain broken by a slash
    list,
    more,
    plus,
    refresh,
    search,
    searchOff, // a crossed-out magnifier
    speaker,
    starOutline,
    sweep, // a broom
    trash,
    trending, // a rising zigzag with an arrow head
};

QIcon lineIcon(LineIcon icon, const QColor &colour, int size = 24);

// A label that shows only the icon, sized to it.
QLabel *lineIconLabel(LineIcon icon, const QColor &colour, int size, QWidget *parent);
