#include "core/ui/ThumbnailStrip.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>

ThumbnailStrip::ThumbnailStrip(int height, int spacing, const QColor &background, QWidget *parent)
    : QScrollArea(parent), m_background(background), m_content(new QWidget), m_row(new QHBoxLayout(m_content))
{
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(height);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed); // the thumbnails never widen what holds the strip
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(spacing);
    m_row->addStretch(1);
    setWidget(m_content);
    setWidgetResizable(true);
    // Painted here, whatever palette or style sheet reaches the view and the row.
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
}

void ThumbnailStrip::paintEvent(QPaintEvent *event)
{
    QPainter(viewport()).fillRect(event->rect(), m_background);
}

void ThumbnailStrip::addThumbnail(QWidget *thumbnail)
{
    thumbnail->setParent(m_content);
    m_row->insertWidget(m_row->count() - 1, thumbnail);
    m_thumbnails.append(thumbnail);
}

void ThumbnailStrip::clear()
{
    for (QWidget *thumbnail : std::as_const(m_thumbnails)) {
        m_row->removeWidget(thumbnail);
        thumbnail->hide();
        thumbnail->deleteLater(); // it may be the one whose click asked for this
    }
    m_thumbnails.clear();
}
