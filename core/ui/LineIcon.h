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
    bell,
    bolt, // a lightning flash
    calendar,
    chevron,
    clearFilled, // a cross cut out of a filled circle
    close,
    dragHandle,
    errorRing, // an exclamation mark in a ring
    flame,
    gift,
    list,
    more,
    plus,
    refresh,
    search,
    searchOff, // a crossed-out magnifier
    sparkle,   // a four-pointed star with a small one: AI
    speaker,
    starOutline,
    thinkingHead, // a head in profile with a spark inside
    trash,
    trending, // a rising zigzag with an arrow head
};

QIcon lineIcon(LineIcon icon, const QColor &colour, int size = 24);

// A label that shows only the icon, sized to it.
QLabel *lineIconLabel(LineIcon icon, const QColor &colour, int size, QWidget *parent);
