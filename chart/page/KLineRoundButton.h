#pragma once

#include <QColor>
#include <QString>

class QToolButton;
class QWidget;

// A round button lying over a chart: a glyph on the panel colour, a thin rim.
QToolButton *makeKLineRoundButton(const QString &glyph, const QString &name, int size, const QColor &glyphColour,
                                  QWidget *parent);
