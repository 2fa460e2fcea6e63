/*
 * Draws a two-state button by hand: an icon and a label on a rounded box, with box, icon and ink
 * all chosen from one linked flag. setLinked changes the flag, the text and the picture together.
 * A click does not flip the flag here, so the owner has to handle clicked and call setLinked.
 */
#include "chart/page/KLineLinkButton.h"

#include "chart/page/KLinePalette.h"
#include "core/ui/LineIcon.h"
#include "core/ui/Theme.h"

#include <QPainter>

namespace {
constexpr int glyphSize = 14;
constexpr int padding = 8;
constexpr int gap = 4;
constexpr int buttonHeight = 24;

QString labelOf(bool linked)
{
    return linked ? QStringLiteral("联动") : QStringLiteral("独立");
}
} // namespace

KLineLinkButton::KLineLinkButton(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("linkButton"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFont(Theme::font(11, QFont::Bold));
    setText(labelOf(false));
}

void KLineLinkButton::setLinked(bool linked)
{
    m_linked = linked;
    setText(labelOf(linked));
    update();
}

QSize KLineLinkButton::sizeHint() const
{
    const QFontMetrics m(font());
    // Takes the wider of both labels, so the hint stays the same when the state flips. The fixed
    // part is 8 + 14 + 4 + 8 = 34 pixels.
    return QSize(padding + glyphSize + gap + std::max(m.horizontalAdvance(labelOf(true)), m.horizontalAdvance(labelOf(false)))
                     + padding,
                 buttonHeight);
}

void KLineLinkButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = m_linked ? klinePalette::accent() : klinePalette::mutedText();
    // Half a pixel inwards on each side, so that the 1-pixel border falls on whole pixels and is
    // not cut off at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(m_linked ? QPen(klinePalette::accent(), 1) : QPen(Qt::NoPen));
    p.setBrush(m_linked ? klinePalette::withAlpha(klinePalette::accent(), 0.16)
                        : klinePalette::withAlpha(klinePalette::panel(), 0.85));
    p.drawRoundedRect(box, 4, 4);
    const QIcon icon = lineIcon(m_linked ? LineIcon::link : LineIcon::linkOff, ink, glyphSize);
    icon.paint(&p, QRect(padding, (buttonHeight - glyphSize) / 2, glyphSize, glyphSize));
    p.setPen(ink);
    p.setFont(font());
    p.drawText(QRect(padding + glyphSize + gap, 0, width() - padding - glyphSize - gap, height()),
               Qt::AlignLeft | Qt::AlignVCenter, text());
}
