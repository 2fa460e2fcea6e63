/*
 * Draws an eye icon and keeps the echo mode of a line edit in step with it. m_shown is the one
 * state behind both: a click reaches flip(), which inverts it, and refresh() sets the icon and the
 * field from it. attach() refreshes too, so a field attached late takes on the toggle's present
 * state.
 */
#include "core/ui/PasswordToggle.h"

#include "core/ui/Theme.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace {
QIcon eyeIcon(bool crossedOut)
{
    const qreal scale = 2; // drawn at twice the size for sharp high-DPI screens
    QPixmap pixmap(int(PasswordToggle::iconSize * scale), int(PasswordToggle::iconSize * scale));
    pixmap.fill(Qt::transparent);
    // From here on the painter counts in logical units, 0 to 20, although the pixmap is 40 pixels
    // wide.
    pixmap.setDevicePixelRatio(scale);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Theme::textSecondary, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal s = PasswordToggle::iconSize;
    QPainterPath outline;
    // A quadratic curve goes halfway towards its control point: with s = 20 the upper lid peaks at
    // y = 5.5 and the lower one at 14.5.
    outline.moveTo(1.5, s / 2);
    outline.quadTo(s / 2, s * 0.05, s - 1.5, s / 2);
    outline.quadTo(s / 2, s * 0.95, 1.5, s / 2);
    p.drawPath(outline);
    p.drawEllipse(QPointF(s / 2, s / 2), 3, 3);
    if (crossedOut)
        p.drawLine(QPointF(3, s - 3), QPointF(s - 3, 3));
    p.end();
    return QIcon(pixmap);
}
} // namespace

PasswordToggle::PasswordToggle(QWidget *parent) : QToolButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAutoRaise(true);
    // Taking no focus, a press leaves the text cursor in the password field.
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(iconSize, iconSize));
    setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"));
    connect(this, &QToolButton::clicked, this, &PasswordToggle::flip);
    refresh();
}

void PasswordToggle::attach(QLineEdit *field)
{
    m_field = field;
    refresh();
}

void PasswordToggle::flip()
{
    m_shown = !m_shown;
    refresh();
}

void PasswordToggle::refresh()
{
    setIcon(eyeIcon(m_shown));
    // Until a field is attached, a press changes just the icon and the stored state.
    if (m_field)
        m_field->setEchoMode(m_shown ? QLineEdit::Normal : QLineEdit::Password);
}
