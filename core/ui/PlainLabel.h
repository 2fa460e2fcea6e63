#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

// A label whose text is never read as HTML, in the font and colour given.
QLabel *plainLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent = nullptr);
