#include "core/ui/Toast.h"

#include "core/base/Timings.h"
#include "core/ui/ToastOverlay.h"

void showSnackbar(QWidget *screen, const QString &text, std::chrono::milliseconds duration)
{
    if (!screen)
        return;
    ToastOverlay::of(screen)->enqueue(text, duration);
}

void showToast(QWidget *screen, const QString &text)
{
    showSnackbar(screen, text, Timings::current().toastShort);
}

void showLongToast(QWidget *screen, const QString &text)
{
    showSnackbar(screen, text, Timings::current().toastLong);
}

void showAdminToast(QWidget *screen, const QString &text)
{
    showToast(screen, text);
}
