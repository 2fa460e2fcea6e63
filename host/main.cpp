#include "admin/AdminScreens.h"
#include "core/app/AppContext.h"
#include "core/app/AppMain.h"
#include "core/app/Router.h"
#include "core/base/Settings.h"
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

    QMainWindow window;
    window.resize(1280, 800);
    // The window keeps the size given here, whatever the library puts into it.
    const QSize size = window.size();
    registerDesktopPlugins(&window);
    registerUserScreens(AppContext::instance().get<Router>());
    registerAdminScreens(AppContext::instance().get<Router>());
    appMain(&window);
    window.resize(size);
    window.show();
    return app.exec();
}
