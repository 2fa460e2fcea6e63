/*
 * Brings the program up inside the host's window and takes it down again. Start-up is a coroutine:
 * storage is initialised first, then the window manager, and then the root application or an error
 * page goes into the window. A storage failure leads to the error page and skips the window
 * manager, while a window manager failure is only logged.
 */
#include "core/app/AppMain.h"

#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/storage/PlatformChannels.h"
#include "core/app/RootApp.h"
#include "core/base/Spawn.h"
#include "core/storage/StorageService.h"
#include "core/ui/Theme.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// What the window shows when the program could not start.
QWidget *startUpErrorPage(const QString &text)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("startUpError"));
    auto *layout = new QVBoxLayout(page);
    auto *label = new QLabel(text, page);
    label->setObjectName(QStringLiteral("startUpErrorText"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return page;
}

QCoro::Task<> startUp(QPointer<QMainWindow> window)
{
    // Empty means that storage is ready; the steps below branch on this text.
    QString failure;
    try {
        co_await AppContext::instance().get<StorageService>().init();
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (failure.isEmpty()) {
        try {
            co_await PlatformChannels::instance().invoke(channels::windowManager, QStringLiteral("ensureInitialized"));
        } catch (const std::exception &e) {
            // The window works without the plug-in; only its extras are missing.
            logLine(QStringLiteral("[App] window manager init failed: ") + errorText(e));
        }
    }
    // The window may have been deleted during either wait. Nothing is awaited after this point, so
    // one check is enough.
    if (!window)
        co_return;
    // The window keeps the size the host gave it, whatever goes into it.
    const QSize size = window->size();
    if (failure.isEmpty()) {
        runRootApp(window);
    } else {
        logLine(QStringLiteral("[App] start-up failed: ") + failure);
        // runRootApp applies the theme on the other path; the error page has to get it here.
        if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
            Theme::apply(*app);
        window->setCentralWidget(startUpErrorPage(failure));
    }
    window->resize(size);
    window->show();
}
} // namespace

void appMain(QMainWindow *window)
{
    spawn(startUp(window), QStringLiteral("[App] start-up failed: "));
}

void appShutdown(QMainWindow *window)
{
    // With clear() first, the router's destructor would delete the page stack while it was still
    // in the window.
    delete window;
    AppContext::instance().clear();
}
