/*
 * Starts the application and takes it down again. Settings are in place before the plug-ins, and
 * plug-ins and page factories are registered before appMain runs, so that start-up finds them all.
 * The event loop then runs until the application quits.
 */
#include "admin/AdminScreens.h"
#include "core/app/AppContext.h"
#include "core/app/AppMain.h"
#include "core/app/Router.h"
#include "core/base/Settings.h"
#include "core/storage/PlatformChannels.h"
#include "host/DesktopPlugins.h"
#include "screens/UserScreens.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumeron"));
    QApplication::setApplicationVersion(QStringLiteral(LUMERON_VERSION));
    Settings::current() = Settings::fromEnvironment(QApplication::arguments());

    auto *window = new QMainWindow;
    window->resize(1280, 800);
    registerDesktopPlugins(window);
    registerUserScreens(AppContext::instance().get<Router>());
    registerAdminScreens(AppContext::instance().get<Router>());
    // Shows the window once storage and the window manager have started.
    appMain(window);
    const int code = app.exec();
    // Shutdown comes before the channels are removed, so that it can still call the plug-ins.
    appShutdown(window);
    // The plug-ins too end while the application object exists.
    for (const QString &channel : PlatformChannels::instance().channels())
        PlatformChannels::instance().unregisterChannel(channel);
    return code;
}
