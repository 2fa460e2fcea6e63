/*
 * Draws a small icon and a text side by side as a button, from a QStaticText laid out ahead of
 * painting. prepare() renews that layout at construction, on a font change and from paintEvent()
 * when the text has changed. sizeHint() and paintEvent() both work from the same padding, icon
 * size and gap, so a change to the arrangement has to be made in both.
 */
#include "core/ui/TextLinkButton.h"

#include "core/ui/Theme.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr int iconPixels = 14;
constexpr int gap = 4;
const QMargins padding(4, 2, 4, 2);
} // namespace

TextLinkButton::TextLinkButton(const QIcon &icon, const QString &text, const QColor &colour, QWidget *parent)
    : QAbstractButton(parent)
{
    // Drawn in its palette's button text, so that the disabled one is the theme's.
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::ButtonText, colour);
    p.setColor(QPalette::Inactive, QPalette::ButtonText, colour);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, Theme::textDim);
    setPalette(p);
    setIcon(icon);
    setIconSize(QSize(iconPixels, iconPixels));
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // Fixed both ways, so a layout keeps the button at its size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_static.setTextFormat(Qt::PlainText);
    // Runs after setText(), because sizeHint() measures the static text and not text().
    prepare();
}

void TextLinkButton::prepare()
{
    m_static.setText(text());
    m_static.prepare(QTransform(), font());
    // The size hint follows the new layout, so the parent layout has to ask for it again.
    updateGeometry();
}

void TextLinkButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        prepare();
}

QSize TextLinkButton::sizeHint() const
{
    const QSizeF text = m_static.size();
    // A text of 50.2 by 16 px gives 4 + 14 + 4 + 51 + 4 = 77 wide and 2 + 16 + 2 = 20 high.
    return QSize(padding.left() + iconPixels + gap + qCeil(text.width()) + padding.right(),
                 padding.top() + std::max(iconPixels, qCeil(text.height())) + padding.bottom());
}

void TextLinkButton::paintEvent(QPaintEvent *)
{
    // setText() of the base class is not virtual, so a new text is noticed here, at the next
    // paint.
    if (m_static.text() != text())
        prepare();
    QPainter p(this);
    const int middle = height() / 2;
    icon().paint(&p, QRect(padding.left(), middle - iconPixels / 2, iconPixels, iconPixels), Qt::AlignCenter,
                 isEnabled() ? QIcon::Normal : QIcon::Disabled);
    p.setFont(font());
    QColor colour = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    // The brighter text is the one sign of a press, as the icon is drawn the same.
    if (isDown())
        colour = colour.lighter(130);
    p.setPen(colour);
    p.drawStaticText(QPointF(padding.left() + iconPixels + gap, middle - m_static.size().height() / 2), m_static);
}
