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
    adminPanel, // a shield with a person on it
    arrowDown,
    arrowUp,
    back, // an arrow pointing left
    bell,
    calendar,
    chatBubble,
    chevron,
    clearFilled, // a cross cut out of a filled circle
    close,
    dragHandle,
    errorRing, // an exclamation mark in a ring
    flame,
    gift,
    history, // a clock face with an arrow running back round it
    list,
    lock,
    logout, // a door with an arrow leaving it
    menu,   // three bars
    more,   // three dots, one above the other
    people, // two persons
    person, // one person, outlined
    plus,
    refresh,
    search,
    searchOff, // a crossed-out magnifier
    speaker,
    starOutline,
    trash,
    trending, // a rising zigzag with an arrow head
    videoLibrary, // stacked frames with a play mark
};

QIcon lineIcon(LineIcon icon, const QColor &colour, int size = 24);

// A label that shows only the icon, sized to it.
QLabel *lineIconLabel(LineIcon icon, const QColor &colour, int size, QWidget *parent);
