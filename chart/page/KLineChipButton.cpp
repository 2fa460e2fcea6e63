/*
 * Sizes and paints a chip from its text, an optional dot and one of two looks fixed at
 * construction. setLit() chooses the look and asks only for a repaint, which is enough because
 * sizeHint() does not depend on the lit state.
 */
#include "chart/page/KLineChipButton.h"

#include "core/ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {
constexpr double fontSize = 12;
constexpr double dotSize = 6;
constexpr int horizontalPadding = 8;
constexpr int chipHeight = 26;
} // namespace

KLineChipButton::KLineChipButton(const QString &text, Look lit, Look unlit, QWidget *parent)
    : QAbstractButton(parent), m_litLook(std::move(lit)), m_unlitLook(std::move(unlit))
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void KLineChipButton::setLit(bool lit)
{
    if (lit == m_lit)
        return;
    m_lit = lit;
    update();
}

QFont KLineChipButton::fontFor(const Look &look) const
{
    return Theme::font(fontSize, look.bold ? QFont::Bold : QFont::Normal);
}

QSize KLineChipButton::sizeHint() const
{
    // Wide enough for the bold look, so that lighting does not move the row.
    const QFontMetricsF metrics(Theme::font(fontSize, QFont::Bold));
    // With 30 px of bold text and a dot this gives 30 + 16 + 10 = 56; the 10 is the dot and its
    // gap, which paintEvent() adds in the same way.
    double width = metrics.horizontalAdvance(text()) + 2 * horizontalPadding;
    if (m_dot)
        width += dotSize + 4;
    return QSize(int(std::ceil(width)), chipHeight);
}

void KLineChipButton::paintEvent(QPaintEvent *)
{
    const Look &look = m_lit ? m_litLook : m_unlitLook;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1 px border inside the widget and on whole pixels.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(look.border ? QPen(*look.border, 1) : Qt::NoPen);
    painter.setBrush(look.background);
    painter.drawRoundedRect(box, 4, 4);

    const QFont font = fontFor(look);
    const QFontMetricsF metrics(font);
    double contentWidth = metrics.horizontalAdvance(text());
    if (m_dot)
        contentWidth += dotSize + 4;
    double x = (width() - contentWidth) / 2;
    if (m_dot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*m_dot);
        painter.drawEllipse(QRectF(x, (height() - dotSize) / 2.0, dotSize, dotSize));
        x += dotSize + 4;
    }
    painter.setFont(font);
    painter.setPen(look.text);
    // drawText() takes the baseline, not the top: at height 26 with ascent 12 and descent 4 it is
    // 17, so the text spans 5 to 21, centred.
    painter.drawText(QPointF(x, (height() + metrics.ascent() - metrics.descent()) / 2), text());
}
