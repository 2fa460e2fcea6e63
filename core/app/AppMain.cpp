#include "core/app/AppMain.h"

#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/storage/PlatformChannels.h"
#include "core/app/RootApp.h"
#include "core/base/Spawn.h"
#include "core/storage/StorageService.h"

#include <QMainWindow>
#include <QPointer>

namespace {
QCoro::Task<> startUp(QPointer<QMainWindow> window)
{
    co_await AppContext::instance().get<StorageService>().init();
    try {
        co_await PlatformChannels::instance().invoke(channels::windowManager, QStringLiteral("ensureInitialized"));
    } catch (const std::exception &e) {
        // The window works without the plug-in; only its extras are missing.
        logLine(QStringLiteral("[App] window manager init failed: ") + errorText(e));
    }
    if (window)
        runRootApp(window);
}
} // namespace

void appMain(QMainWindow *window)
{
    spawn(startUp(window), QStringLiteral("[App] start-up failed: "));
}
