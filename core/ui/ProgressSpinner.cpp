/*
 * Draws three quarters of a circle and lets a timer turn it. The timer runs from the show event to
 * the hide event, so a hidden spinner asks for no repaints.
 */
#include "core/ui/ProgressSpinner.h"

#include <QPainter>

namespace {
constexpr int frameMs = 16;
// At 6 degrees every 16 ms, a full turn takes 60 ticks, about one second.
constexpr int stepDegrees = 6;
constexpr int arcDegrees = 270;
} // namespace

ProgressSpinner::ProgressSpinner(int size, QColor colour, QWidget *parent) : QWidget(parent), m_colour(colour)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + stepDegrees) % 360;
        update();
    });
}

void ProgressSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = width() / 10.0;
    QPen pen(m_colour, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Inset by a full stroke, since the pen reaches half its width beyond the line: at 32 px the
    // stroke is 3.2.
    const QRectF box = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    // Qt takes sixteenths of a degree, anticlockwise when positive; the minus turns the arc
    // clockwise.
    painter.drawArc(box, -m_angle * 16, arcDegrees * 16);
}

void ProgressSpinner::showEvent(QShowEvent *)
{
    m_timer.start(frameMs);
}

void ProgressSpinner::hideEvent(QHideEvent *)
{
    m_timer.stop();
}
