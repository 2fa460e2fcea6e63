/*
 * Keeps the newest non-null frame of its sink as an image and paints it centred on black.
 */
#include "host/VideoFrameView.h"

#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

VideoFrameView::VideoFrameView(QWidget *parent) : QWidget(parent), m_sink(new QVideoSink(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        const QImage image = frame.toImage();
        if (!image.isNull()) {
            m_frame = image;
            update();
        }
    });
}

void VideoFrameView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (m_frame.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 1920 × 1080 frame in an 800 × 600 widget is drawn 800 × 450, with 75 pixels of black above
    // and below.
    const QSizeF drawn = QSizeF(m_frame.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    p.drawImage(QRectF(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn), m_frame);
}
