#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

// The texts of a yes/no question.
struct ConfirmDialogTexts {
    QString title;
    QString text;
    QString cancelLabel = QStringLiteral("取消");
    QString confirmLabel = QStringLiteral("确认");
    bool destructive = false; // the confirm button in the error colour
};

// Asks over the context's window: true only for the confirm button; the
// cancel button, a press outside, Escape or a window that goes away give false.
QCoro::Task<bool> confirmDialog(QWidget *context, ConfirmDialogTexts texts);
