/*
 * Paints a rounded card behind one child widget and turns a left press and release on that card
 * into a call of the tap action. The press is kept in m_pressed until the release, and both are
 * tested against the same rounded shape that is painted.
 */
#include "core/ui/InfoCard.h"

#include "core/ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

InfoCard::InfoCard(QWidget *child, QMargins padding, QMargins margin, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_child(child), m_margin(margin), m_onTap(std::move(onTap))
{
    auto *layout = new QVBoxLayout(this);
    // With a margin of 8 and a padding of 16 the card starts 8 in and the child 24 in.
    layout->setContentsMargins(margin + padding);
    layout->addWidget(child);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
}

void InfoCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::card);
    painter.drawRoundedRect(cardRect(), cornerRadius, cornerRadius);
}

bool InfoCard::onCard(const QPointF &position) const
{
    QPainterPath shape;
    shape.addRoundedRect(cardRect(), cornerRadius, cornerRadius);
    return shape.contains(position);
}

void InfoCard::mousePressEvent(QMouseEvent *event)
{
    m_pressed = m_onTap && event->button() == Qt::LeftButton && onCard(event->position());
    if (m_pressed)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void InfoCard::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = m_pressed && event->button() == Qt::LeftButton && onCard(event->position());
    // Cleared before the action runs, so an event handled inside it finds no old press.
    m_pressed = false;
    if (tapped)
        m_onTap();
    else
        QWidget::mouseReleaseEvent(event);
}
