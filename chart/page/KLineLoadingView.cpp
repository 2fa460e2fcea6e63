/*
 * Builds a plain widget, owned by the given parent, that holds a spinner above a label.
 */
#include "chart/page/KLineLoadingView.h"

#include "chart/page/KLinePalette.h"
#include "core/ui/ProgressSpinner.h"
#include "core/ui/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget *makeKLineLoadingView(const QString &text, QWidget *parent)
{
    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("loadingView"));
    auto *column = new QVBoxLayout(view);
    // This stretch and the equal one at the end share the spare height, which keeps the pair in
    // the middle.
    column->addStretch(1);
    auto *spinner = new ProgressSpinner(32, klinePalette::accent(), view);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    auto *label = new QLabel(text, view);
    label->setObjectName(QStringLiteral("loadingText"));
    // Plain text shows markup characters in the text as they are.
    label->setTextFormat(Qt::PlainText);
    Theme::applyText(label, Theme::font(13), klinePalette::secondaryText());
    column->addWidget(label, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}
