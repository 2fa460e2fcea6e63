/*
 * Turns a LegalText into a scrolling column of labels, built once in the constructor and not
 * changed afterwards. Each label is made by addLabel, which also records it in m_labels, so the
 * order of the calls is the order of that list and of the column. The app bar stays outside the
 * scroll area and so keeps its place while the text moves.
 */
#include "screens/texts/LegalTextPage.h"

#include "core/ui/PageAppBar.h"
#include "core/ui/PlainLabel.h"
#include "core/ui/ScrollContent.h"
#include "core/ui/Theme.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int padding = 16;
constexpr int chapterGap = 16;
constexpr int paragraphGap = 8;
} // namespace

LegalTextPage::LegalTextPage(const LegalText &text, QWidget *parent)
    : QWidget(parent), m_appBar(new PageAppBar(text.title, this))
{
    setObjectName(QStringLiteral("legalTextPage"));
    connect(m_appBar, &PageAppBar::backPressed, this, [this] { goBackFrom(this); });

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);
    column->addWidget(addLabel(text.dateLine, 13, Theme::textSecondary, QFont::Normal, content));
    for (const TextChapter &chapter : text.chapters) {
        // Each paragraph leaves 8 px below it, the last one too, so a later heading stands 8 + 16
        // = 24 px under the text before it, while the first stands 16 px under the date line.
        column->addSpacing(chapterGap);
        column->addWidget(addLabel(chapter.heading, 16, Theme::onAccent, QFont::Bold, content));
        column->addSpacing(paragraphGap);
        for (const QString &paragraph : chapter.paragraphs) {
            QLabel *label = addLabel(QString(), 14, Theme::textSecondary, QFont::Normal, content);
            // Our own text, so rich text only for the line height of 1.6.
            label->setTextFormat(Qt::RichText);
            // Escaping comes before the text goes into the div: a paragraph with "<" or "&" shows
            // as written instead of being read as markup.
            label->setText(QStringLiteral("<div style=\"line-height:160%\">%1</div>").arg(paragraph.toHtmlEscaped()));
            // The label's text is now markup, so the plain paragraph is set as the name for screen
            // readers.
            label->setAccessibleName(paragraph);
            column->addWidget(label);
            column->addSpacing(paragraphGap);
        }
    }
    // Takes up spare height, so a short text stays at the top instead of spreading out.
    column->addStretch();

    auto *scroll = new QScrollArea(this);
    setScrollContent(scroll, content);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addWidget(scroll, 1);
}

QLabel *LegalTextPage::addLabel(const QString &text, int pixelSize, const QColor &colour, QFont::Weight weight,
                                QWidget *parent)
{
    QLabel *label = plainLabel(text, Theme::font(pixelSize, weight), colour, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    m_labels.append(label);
    return label;
}
