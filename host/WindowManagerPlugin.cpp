/*
 * Serves the window methods on one main window, which the handler tracks without owning.
 */
#include "host/WindowManagerPlugin.h"

#include "host/PluginSupport.h"

PlatformChannels::Handler WindowManagerPlugin::handler(QMainWindow *window)
{
    // A QPointer turns null when the window is deleted, so a late setTitle changes nothing and
    // still answers normally instead of touching a dead window.
    QPointer<QMainWindow> target(window);
    return [target](QString method, QVariantMap args) { return handle(target, std::move(method), std::move(args)); };
}

QCoro::Task<QVariant> WindowManagerPlugin::handle(QPointer<QMainWindow> window, QString method, QVariantMap args)
{
    if (method == QLatin1String("ensureInitialized"))
        co_return QVariant();
    if (method == QLatin1String("setTitle")) {
        if (window)
            window->setWindowTitle(args.value(QStringLiteral("title")).toString());
        co_return QVariant();
    }
    throw unknownMethod(channels::windowManager, method);
}
