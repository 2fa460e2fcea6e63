/*
 * Creates a label, fixes its format to plain text and lets the theme apply font and colour.
 */
#include "core/ui/PlainLabel.h"

#include "core/ui/Theme.h"

#include <QLabel>

QLabel *plainLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    Theme::applyText(label, font, colour);
    return label;
}
