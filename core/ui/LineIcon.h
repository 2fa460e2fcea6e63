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
    barChart,
    bell,
    bolt, // a lightning flash
    brokenImage, // a picture torn across
    calendar,
    camera,
    checkBox,        // a ticked filled box
    checkBoxOutline, // an empty box
    candlestick,
    chatBubble,
    checkCircle, // a tick cut out of a filled circle
    chevron,
    circle,      // an empty ring
    clearFilled, // a cross cut out of a filled circle
    close,
    copy,
    desktop,
    dragHandle,
    errorRing, // an exclamation mark in a ring
    flame,
    gift,
    history, // a clock face with an arrow running back round it
    help,     // a question mark in a ring
    image,    // a framed picture: a sun over hills
    info,     // an "i" in a ring
    insights, // a zigzag through dots with a spark
    keyboard,
    link,
    linkOff,  // a chain broken by a slash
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
    send,      // a paper plane
    sparkle,   // a four-pointed star with a small one: AI
    speaker,
    starOutline,
    supportAgent, // a head with a headset
    sweep,        // a broom
    thinkingHead, // a head in profile with a spark inside
    trash,
    trending, // a rising zigzag with an arrow head
    trophy,
    warning, // an exclamation mark in a triangle
    videoLibrary, // stacked frames with a play mark
    // The broadcasts and the videos.
    errorCircle, // an exclamation mark in a ring
    eye,
    heart,       // outlined
    heartFilled,
    pause,       // two bars
    play,        // a filled triangle
    thumbUp,
    // The video management.
    cloudUpload, // a cloud with an arrow rising into it
    edit,        // a pencil
    hourglass,
};

QIcon lineIcon(LineIcon icon, const QColor &colour, int size = 24);

// A label that shows only the icon, sized to it.
QLabel *lineIconLabel(LineIcon icon, const QColor &colour, int size, QWidget *parent);
