#include "core/ui/TintedBadge.h"

#include "core/ui/Theme.h"

#include <QPainter>

namespace {
const QMargins padding(6, 2, 6, 2);
}

// Painted rather than styled: a page may show many of them in each frame.
TintedBadge::TintedBadge(const QString &text, const QColor &colour, double opacity, QWidget *parent)
    : StaticTextLabel(QString(), parent), m_colour(colour), m_opacity(opacity)
{
    setTextFormat(Qt::PlainText);
    setFont(Theme::font(11));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setContentsMargins(padding);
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
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, m_colour);
    setPalette(pal);
    update();
}

void TintedBadge::paintEvent(QPaintEvent *event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor fill = m_colour;
        fill.setAlphaF(float(m_opacity));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    }
    StaticTextLabel::paintEvent(event);
}
