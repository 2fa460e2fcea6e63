#include "core/ui/ConfirmDialog.h"

#include "core/ui/OverlayDialog.h"
#include "core/base/SharedResult.h"
#include "core/ui/Theme.h"

#include <QPushButton>

QCoro::Task<bool> confirmDialog(QWidget *context, ConfirmDialogTexts texts)
{
    if (!context)
        co_return false;
    SharedResult<bool> answer;
    auto *dialog = new OverlayDialog(context, texts.title, texts.text, true);
    dialog->addButton(texts.cancelLabel, [answer]() mutable { answer.setValue(false); });
    QPushButton *confirm = dialog->addButton(texts.confirmLabel, [answer]() mutable { answer.setValue(true); });
    if (texts.destructive)
        confirm->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(Theme::error.name()));
    // A button's action runs before the dialog is deleted, so this only answers
    // for a dialog closed without a button or taken down with its window.
    QObject::connect(dialog, &QObject::destroyed, [answer]() mutable { answer.setValue(false); });
    dialog->open();
    co_return co_await answer.wait();
}
