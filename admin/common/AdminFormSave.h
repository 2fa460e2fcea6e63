#pragma once

#include <QCoroTask>
#include <QJsonValue>
#include <QPointer>
#include <functional>

class QWidget;
class WindowOverlay;

// A form dialog's save: saving is on while request() runs. A failure is shown
// at the page, its "Exception: " removed, and answers false; a success closes
// the dialog and answers true. The dialog may go meanwhile: saving and the
// dialog are touched only while it is there.
QCoro::Task<bool> runFormSave(WindowOverlay *dialog, bool &saving, QPointer<QWidget> page,
                              std::function<QCoro::Task<QJsonValue>()> request);
