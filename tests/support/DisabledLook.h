#pragma once

#include <QColor>

class QWidget;

// The colour a control draws its text with while disabled, read from its
// palette once the style (style sheets included) has polished it: a button's
// or drop-down's button text, an input's text.
QColor disabledTextColour(QWidget *control);
QColor enabledTextColour(QWidget *control);

// The control is disabled and does not draw its text as it would enabled.
bool looksDisabled(QWidget *control);
