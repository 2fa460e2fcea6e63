/*
 * Paints a label from a kept QStaticText in place of QLabel's own drawing. paintEvent() compares
 * m_laidOut with the current text and lays it out anew when they differ; changeEvent() clears
 * m_laidOut to force this after a font change.
 */
#include "core/ui/StaticTextLabel.h"

#include <QEvent>
#include <QPainter>

StaticTextLabel::StaticTextLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    m_static.setTextFormat(Qt::PlainText);
    m_static.setPerformanceHint(QStaticText::AggressiveCaching);
}

void StaticTextLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_laidOut.clear(); // laid out again with the new font
}

void StaticTextLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The second test covers an empty text, which would equal a cleared m_laidOut.
    if (m_laidOut != text() || m_laidOut.isEmpty()) {
        m_static.setText(text());
        m_static.prepare(QTransform(), font());
        m_laidOut = text();
    }
    const QRect area = contentsRect();
    const QSizeF size = m_static.size();
    qreal x = area.left();
    // Left is the fallback. A 100 px text in a 160 px area starts 30 px in when centred and 60 px
    // in when right-aligned.
    if (alignment() & Qt::AlignHCenter)
        x += (area.width() - size.width()) / 2;
    else if (alignment() & Qt::AlignRight)
        x += area.width() - size.width();
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    p.drawStaticText(QPointF(x, area.top() + (area.height() - size.height()) / 2), m_static);
}
