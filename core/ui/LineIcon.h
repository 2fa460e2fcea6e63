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
    brokenImage, // a picture torn across
    calendar,
    chatBubble,  // an outlined speech bubble
    chevron,
    clearFilled, // a cross cut out of a filled circle
    close,
    dragHandle,
    flame,
    gift,
    image, // a framed picture: a sun over hills
    list,
    more,
    plus,
    refresh,
    search,
    searchOff, // a crossed-out magnifier
    send,      // a paper plane
    speaker,
    starOutline,
    supportAgent, // a head with a headset
    trash,
    trending, // a rising zigzag with an arrow head
};

QIcon lineIcon(LineIcon icon, const QColor &colour, int size = 24);

// A label that shows only the icon, sized to it.
QLabel *lineIconLabel(LineIcon icon, const QColor &colour, int size, QWidget *parent);
