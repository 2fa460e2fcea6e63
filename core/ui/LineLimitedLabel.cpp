/*
 * Wraps plain text to a limited number of lines, ends the last one with an ellipsis when text is
 * left over, and paints the lines itself. A new text or a resize goes through relayout, which
 * stores the result of linesFor as prepared static texts, and paintEvent draws just those. The
 * height asked of the layout comes from linesFor too, so measuring and drawing follow the same
 * wrapping.
 */
#include "core/ui/LineLimitedLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QTextLayout>

// A limit below 1 becomes 1, as linesFor compares the line count with the limit minus one and
// would never stop at -1.
LineLimitedLabel::LineLimitedLabel(int maxLines, QWidget *parent) : QLabel(parent), m_maxLines(std::max(1, maxLines))
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void LineLimitedLabel::setFullText(const QString &text)
{
    if (text == m_full && !QLabel::text().isEmpty())
        return;
    m_full = text;
    relayout();
    updateGeometry();
}

QStringList LineLimitedLabel::linesFor(int width) const
{
    QStringList out;
    if (m_full.isEmpty() || width <= 0)
        return out;
    // Every line break of the text starts a new line; each part wraps on its own.
    QStringList parts = QString(m_full).remove(u'\r').split(u'\n');
    // Trailing blank lines are dropped, or a final line break would count as more text and bring
    // an ellipsis.
    while (parts.size() > 1 && parts.last().trimmed().isEmpty())
        parts.removeLast();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (qsizetype p = 0; p < parts.size(); ++p) {
        const QString &part = parts[p];
        QTextLayout layout(part, font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // True only where the line ends the final part. With a limit of 2, "a\nb\nc" gives "a"
            // and "b…", because "b" ends its part but another follows.
            const bool last = line.textStart() + line.textLength() >= part.size() && p + 1 == parts.size();
            if (out.size() == m_maxLines - 1 && !last) {
                // The last line shown: the rest of its part, cut so that the ellipsis fits.
                out.append(QFontMetrics(font()).elidedText(part.mid(line.textStart()).trimmed() + QChar(0x2026),
                                                           Qt::ElideRight, width));
                layout.endLayout();
                return out;
            }
            out.append(part.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
    }
    return out;
}

int LineLimitedLabel::heightForWidth(int width) const
{
    // An empty text still takes the height of one line.
    const qsizetype lines = std::max<qsizetype>(1, linesFor(width - contentsMargins().left() - contentsMargins().right()).size());
    return int(lines) * QFontMetrics(font()).lineSpacing() + contentsMargins().top() + contentsMargins().bottom();
}

QSize LineLimitedLabel::sizeHint() const
{
    int width = 0;
    // Only the first 40 characters of a part count, so a long paragraph does not ask for a huge
    // width.
    for (const QString &part : m_full.split(u'\n'))
        width = std::max(width, QFontMetrics(font()).horizontalAdvance(part.left(40)));
    return QSize(width, heightForWidth(width));
}

QSize LineLimitedLabel::minimumSizeHint() const
{
    return QSize(0, QFontMetrics(font()).lineSpacing());
}

void LineLimitedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    relayout();
}

void LineLimitedLabel::relayout()
{
    const int width = contentsRect().width();
    // Before the first layout the width can be 0, so the hint's width stands in.
    const QStringList lines = linesFor(width > 0 ? width : sizeHint().width());
    setText(lines.join(u'\n'));
    m_lines.clear();
    for (const QString &line : lines) {
        QStaticText laidOut(line);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), font());
        m_lines.append(laidOut);
    }
}

void LineLimitedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    const int spacing = QFontMetrics(font()).lineSpacing();
    const QRect area = contentsRect();
    // Centres the block: two lines of 20 in a height of 60 start 10 down.
    int y = area.top() + (area.height() - int(m_lines.size()) * spacing) / 2;
    for (const QStaticText &line : m_lines) {
        p.drawStaticText(QPointF(area.left(), y), line);
        y += spacing;
    }
}
