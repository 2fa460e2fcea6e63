#include "core/ui/TintedBadge.h"

#include "core/ui/Theme.h"

TintedBadge::TintedBadge(const QString &text, const QColor &colour, double opacity, QWidget *parent)
    : QLabel(parent), m_colour(colour), m_opacity(opacity)
{
    setTextFormat(Qt::PlainText);
    setFont(Theme::font(11));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setText(text);
    applyStyle();
}

void TintedBadge::setTint(const QString &text, const QColor &colour)
{
    setText(text);
    if (colour == m_colour)
        return;
    m_colour = colour;
    applyStyle();
}

void TintedBadge::setBold(bool bold)
{
    QFont f = font();
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    setFont(f);
}

void TintedBadge::applyStyle()
{
    QColor fill = m_colour;
    fill.setAlphaF(float(m_opacity));
    setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2, %3, %4, %5); border-radius: %6px;"
                                 " padding: 2px 6px; }")
                      .arg(m_colour.name())
                      .arg(fill.red())
                      .arg(fill.green())
                      .arg(fill.blue())
                      .arg(fill.alphaF(), 0, 'f', 2)
                      .arg(cornerRadius));
}
