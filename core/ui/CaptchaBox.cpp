/*
 * Decodes a Base64 picture once, when it is set, and paints it stretched to a rounded box. Whether
 * m_picture is null decides between picture and placeholder text.
 */
#include "core/ui/CaptchaBox.h"

#include "core/ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal cornerRadius = 8;
constexpr int placeholderPixelSize = 13;
} // namespace

CaptchaBox::CaptchaBox(QWidget *parent) : QWidget(parent)
{
    setFixedSize(boxWidth, boxHeight);
    setCursor(Qt::PointingHandCursor);
}

void CaptchaBox::setImageBase64(const QString &base64)
{
    // Cleared first, so empty, malformed or undecodable input ends in the placeholder instead of
    // leaving the previous picture.
    m_picture = QPixmap();
    if (!base64.isEmpty()) {
        // The abort option rejects the whole text at an illegal character, which the default would
        // skip.
        const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            m_picture.loadFromData(*decoded);
    }
    update();
}

void CaptchaBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    p.fillPath(shape, Theme::card);
    if (showsPicture()) {
        p.setClipPath(shape);
        p.drawPixmap(rect(), m_picture);
        return;
    }
    p.setPen(Theme::textDim);
    p.setFont(Theme::font(placeholderPixelSize));
    p.drawText(rect(), Qt::AlignCenter, placeholder);
}

void CaptchaBox::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the box before release does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
