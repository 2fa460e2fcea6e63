/*
 * Lays out runs of text on one line, each in its own font and colour, and paints them from left to
 * right. The size hint and the painting walk the same segments with the same fonts and padding, so
 * the hinted width is what the painting needs. With less room, the run that crosses the right edge
 * is elided and those after it are dropped.
 */
#include "chart/page/SegmentedLabel.h"

#include "core/ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {
constexpr int padding = 4;
}

SegmentedLabel::SegmentedLabel(double pixelSize, QWidget *parent) : QWidget(parent), m_pixelSize(pixelSize)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SegmentedLabel::setSegments(QList<TextSegment> segments)
{
    if (segments == m_segments)
        return;
    m_segments = std::move(segments);
    // The hint depends on the texts, so the layout has to be told as well as the painter.
    updateGeometry();
    update();
}

QString SegmentedLabel::text() const
{
    QString out;
    for (const TextSegment &s : m_segments)
        out += s.text;
    return out;
}

QFont SegmentedLabel::fontOf(const TextSegment &segment) const
{
    return Theme::font(segment.pixelSize > 0 ? segment.pixelSize : m_pixelSize,
                       segment.bold ? QFont::Bold : QFont::Normal);
}

QSize SegmentedLabel::sizeHint() const
{
    double width = 2 * padding;
    // Starting from the label's own font keeps the line height when there are no segments.
    double height = QFontMetricsF(Theme::font(m_pixelSize)).height();
    for (const TextSegment &s : m_segments) {
        const QFontMetricsF metrics(fontOf(s));
        width += metrics.horizontalAdvance(s.text);
        height = std::max(height, metrics.height());
    }
    return QSize(int(std::ceil(width)), int(std::ceil(height)) + 2 * padding);
}

QSize SegmentedLabel::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the label below its text.
    return QSize(0, sizeHint().height());
}

void SegmentedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_background.alpha() > 0)
        painter.fillRect(rect(), m_background);
    painter.setRenderHint(QPainter::TextAntialiasing);
    double x = padding;
    const double right = width() - padding;
    for (const TextSegment &s : m_segments) {
        if (x >= right)
            break;
        const QFont font = fontOf(s);
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(s.colour);
        const double advance = metrics.horizontalAdvance(s.text);
        // The last run that does not fit ends in an ellipsis.
        const QString shown = x + advance > right ? metrics.elidedText(s.text, Qt::ElideRight, right - x) : s.text;
        // At height 30, ascent 12 and descent 4 the baseline is 19, so the text spans 7 to 23.
        const double baseline = (height() + metrics.ascent() - metrics.descent()) / 2;
        painter.drawText(QPointF(x, baseline), shown);
        x += advance;
    }
}
