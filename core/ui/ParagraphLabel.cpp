/*
 * Spaces the lines of a text by putting it into a small HTML block, and measures how wide that
 * block is without wrapping. setParagraph() and a font change both go through render(), which
 * rebuilds the HTML and m_oneLineWidth. sizeHint() turns that width into a hint and asks the label
 * for the matching height.
 */
#include "core/ui/ParagraphLabel.h"

#include "core/ui/Theme.h"

#include <QEvent>
#include <QTextDocument>
#include <cmath>

ParagraphLabel::ParagraphLabel(const QString &text, const QFont &font, const QColor &colour, qreal lineHeight,
                               QWidget *parent)
    : QLabel(parent), m_lineHeight(lineHeight)
{
    setWordWrap(true);
    // Rich text only for the line height: the text itself goes in escaped.
    setTextFormat(Qt::RichText);
    Theme::applyText(this, font, colour);
    setParagraph(text);
}

void ParagraphLabel::setParagraph(const QString &text)
{
    m_paragraph = text;
    render();
}

int ParagraphLabel::linePixels() const
{
    // A font sized in points reports a pixel size of -1, so QFontInfo supplies the resolved one.
    const int size = font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize();
    return int(std::lround(m_lineHeight * size));
}

void ParagraphLabel::render()
{
    // Both values go into one arg() call, so a %1 inside the paragraph is not taken for a
    // placeholder.
    const QString html = QStringLiteral("<div style=\"line-height:%1px; white-space:pre-wrap\">%2</div>")
                             .arg(QString::number(linePixels()), m_paragraph.toHtmlEscaped());
    // No text width is set on this document, so its ideal width is that of the longest unwrapped
    // line.
    QTextDocument measure;
    measure.setDefaultFont(font());
    measure.setDocumentMargin(0);
    measure.setHtml(html);
    m_oneLineWidth = measure.idealWidth();
    setText(html);
    setAccessibleName(m_paragraph);
    updateGeometry();
}

QSize ParagraphLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int chrome = margins.left() + margins.right() + 2 * margin();
    // Rounded up, so that the longest line does not wrap for a fraction of a pixel: 120.3 becomes
    // 121.
    const int width = std::min(int(std::ceil(m_oneLineWidth)) + chrome, maximumWidth());
    return QSize(width, heightForWidth(width));
}

void ParagraphLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        render();
}
