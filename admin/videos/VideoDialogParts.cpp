#include "admin/videos/VideoDialogParts.h"

#include "admin/common/AdminWidgets.h"
#include "core/ui/Theme.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

QPlainTextEdit *videoInfoField(QWidget *parent)
{
    auto *field = new QPlainTextEdit(parent);
    field->setObjectName(QStringLiteral("videoInfo"));
    field->setTabChangesFocus(true);
    const int line = field->fontMetrics().lineSpacing();
    field->setFixedHeight(2 * line + 18);
    field->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: %1; color: white; border: 1px solid %2;"
                                        " border-radius: 8px; padding: 4px; }")
                             .arg(Theme::card.name(), Theme::divider.name())
                         + Theme::disabledInputRule({QStringLiteral("QPlainTextEdit")}));
    return field;
}

QWidget *scrollingDialogContent(QWidget *content, int width)
{
    content->setFixedWidth(width);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll->setFixedWidth(width);
    scroll->setMinimumHeight(std::min(content->sizeHint().height(), 420));
    return scroll;
}


VideoTextFields addVideoTextFields(QVBoxLayout *column, QWidget *content)
{
    QLineEdit *title = adminUi::addFormField(column, {.label = QStringLiteral("视频标题"), .hint = QString()},
                                             QStringLiteral("videoTitleField"), content);
    column->addWidget(adminUi::plainLabel(QStringLiteral("视频简介"), Theme::font(13), Theme::textSecondary, content));
    QPlainTextEdit *info = videoInfoField(content);
    column->addWidget(info);
    return {title, info};
}
