/*
 * Paints the dot in the colour of the current state, and schedules a repaint only when a call
 * really changes that state.
 */
#include "screens/home/ConnectionLight.h"

#include <QPainter>

ConnectionLight::ConnectionLight(QWidget *parent) : QWidget(parent)
{
    setFixedSize(diameter, diameter);
}

void ConnectionLight::setConnected(bool connected)
{
    if (connected == m_connected)
        return;
    m_connected = connected;
    update();
}

void ConnectionLight::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour());
    p.drawEllipse(rect());
}
