/*
 * Builds the title and introduction inputs for the video dialogs, so that they share one look and
 * one order in the column.
 */
#include "admin/videos/VideoDialogParts.h"

#include "admin/common/AdminWidgets.h"
#include "core/ui/Theme.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

QPlainTextEdit *videoInfoField(QWidget *parent)
{
    auto *field = new QPlainTextEdit(parent);
    field->setObjectName(QStringLiteral("videoInfo"));
    // Without this, Tab would insert a tab character and the keyboard could not leave the field.
    field->setTabChangesFocus(true);
    const int line = field->fontMetrics().lineSpacing();
    // The style sheet's padding and border take 10 of the 18 extra pixels. A line spacing of 17
    // gives a height of 52.
    field->setFixedHeight(2 * line + 18);
    field->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: %1; color: white; border: 1px solid %2;"
                                        " border-radius: 8px; padding: 4px; }")
                             .arg(Theme::card.name(), Theme::divider.name())
                         + Theme::disabledInputRule({QStringLiteral("QPlainTextEdit")}));
    return field;
}


// content becomes the parent of the introduction field, so the returned pointers are for access,
// not for deletion by the caller.
VideoTextFields addVideoTextFields(QVBoxLayout *column, QWidget *content)
{
    QLineEdit *title = adminUi::addFormField(column, {.label = QStringLiteral("视频标题"), .hint = QString()},
                                             QStringLiteral("videoTitleField"), content);
    column->addWidget(adminUi::plainLabel(QStringLiteral("视频简介"), Theme::font(13), Theme::textSecondary, content));
    QPlainTextEdit *info = videoInfoField(content);
    column->addWidget(info);
    return {title, info};
}
