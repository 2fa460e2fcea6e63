/*
 * Draws a tool button with a number badge over its icon. A new count only schedules a repaint, and
 * the badge is worked out from it at paint time.
 */
#include "screens/home/AlertBell.h"

#include "core/ui/Theme.h"
#include "core/ui/LineIcon.h"

#include <QPainter>

namespace {
constexpr int bellIconSize = 24;
constexpr int buttonSize = 40;
} // namespace

AlertBell::AlertBell(QWidget *parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("alertBell"));
    setToolTip(QStringLiteral("价格预警"));
    setIcon(lineIcon(LineIcon::bell, Theme::onAccent, bellIconSize));
    setIconSize(QSize(bellIconSize, bellIconSize));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(buttonSize, buttonSize);
}

void AlertBell::setCount(int count)
{
    // An unchanged count costs no repaint.
    if (count == m_count)
        return;
    m_count = count;
    update();
}

void AlertBell::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so the badge lies over the icon.
    QToolButton::paintEvent(event);
    if (m_count <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = Theme::font(10, QFont::Bold);
    p.setFont(font);
    const QString text = QString::number(m_count);
    // Text 6 px wide needs 12 and gets the minimum of 16, a circle; text 18 px wide gets 24, a
    // pill.
    const int width = std::max(badgeMinSize, p.fontMetrics().horizontalAdvance(text) + 6);
    const QRect badge(this->width() - width - 2, 2, width, badgeMinSize);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::error);
    p.drawRoundedRect(badge, badgeMinSize / 2.0, badgeMinSize / 2.0);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, text);
}
