#pragma once

// What a widget looks like in its window, and the drags a user makes on it.

#include <QImage>
#include <QPoint>

class QWidget;

// The window's pixels under the widget, as the user sees them.
QImage shownPixels(const QWidget *widget);

// The lines of text the widget shows: bands of rows holding anything but
// the most common colour, which is taken for the background.
int shownTextLines(const QWidget *widget);

// A left-button drag with the mouse from a point of the widget, by the given
// distance, in even steps a frame apart. QTest's own delays only stamp the
// events, while scrolling follows the real clock.
void mouseDrag(QWidget *widget, QPoint from, QPoint by, int steps = 20);

// A mouse drag down from near the top of the widget, as a user pulls a list
// to refresh it.
void pullDown(QWidget *widget);
