/*
 * Runs a dialog's save request and reports the outcome, guarding the dialog with a QPointer
 * because it may be destroyed during the wait.
 */
#include "admin/common/AdminFormSave.h"

#include "core/base/AppError.h"
#include "core/ui/Toast.h"
#include "core/ui/WindowOverlay.h"

QCoro::Task<bool> runFormSave(WindowOverlay *dialog, bool &saving, QPointer<QWidget> page,
                              std::function<QCoro::Task<QJsonValue>()> request)
{
    QPointer<WindowOverlay> self(dialog);
    saving = true;
    try {
        // request() is called inside the try, so an exception thrown before the task exists is
        // handled like a failed reply.
        QCoro::Task<QJsonValue> sent = request();
        co_await std::move(sent);
    } catch (const std::exception &e) {
        if (self)
            saving = false;
        showLongToast(page, withoutExceptionPrefix(errorText(e)));
        co_return false;
    }
    if (self) {
        // Reset before dismiss(), after which the dialog may no longer be there to touch.
        saving = false;
        self->dismiss();
    }
    co_return true;
}
