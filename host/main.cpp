#include "core/AppMain.h"
#include "core/Settings.h"
#include "host/DesktopPlugins.h"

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
    // The library's content must not change the size and position given here.
    const QRect frame = window.geometry();
    registerDesktopPlugins(&window);
    appMain(&window);
    window.setGeometry(frame);
    window.show();
    return app.exec();
}
