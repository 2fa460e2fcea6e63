/*
 * Shows a recoloured icon above a wrapped message; equal stretches above and below keep the pair
 * vertically centred.
 */
#include "core/ui/EmptyState.h"

#include "core/ui/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int iconGap = 16;
constexpr int messagePixelSize = 14;

// The icon's shape in one flat colour.
QPixmap tinted(const QIcon &icon, int size, const QColor &colour)
{
    QPixmap pixmap = icon.pixmap(size, size);
    if (pixmap.isNull())
        return pixmap;
    // Scaling keeps the ratio, so a 32 × 16 bitmap becomes 64 × 32 for size 64. One that already
    // reaches the size on either side is left alone.
    if (pixmap.width() < size && pixmap.height() < size) // bitmaps do not grow on their own
        pixmap = pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&pixmap);
    // SourceIn takes the fill's colour and the icon's alpha, so transparent parts stay transparent
    // and soft edges stay soft.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), colour);
    return pixmap;
}
} // namespace

EmptyState::EmptyState(const QIcon &icon, const QString &message, QWidget *parent)
    : QWidget(parent), m_icon(new QLabel(this)), m_message(new QLabel(message, this))
{
    m_icon->setPixmap(tinted(icon, iconSize, Theme::textDim));
    m_icon->setAlignment(Qt::AlignCenter);

    // With the default automatic format, a message that looks like markup would be rendered as
    // rich text.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    Theme::applyText(m_message, Theme::font(messagePixelSize), Theme::textSecondary);

    auto *column = new QVBoxLayout(this);
    column->addStretch();
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    column->addSpacing(iconGap);
    column->addWidget(m_message);
    column->addStretch();
}
