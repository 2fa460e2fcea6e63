/*
 * Handles a single method, launch: the address is checked, then handed to the desktop, and
 * refusals and failures alike leave as exceptions.
 */
#include "host/UrlLauncherPlugin.h"

#include "host/PluginSupport.h"

#include <QDesktopServices>

PlatformChannels::Handler UrlLauncherPlugin::handler()
{
    return [](QString method, QVariantMap args) { return handle(std::move(method), std::move(args)); };
}

QCoro::Task<QVariant> UrlLauncherPlugin::handle(QString method, QVariantMap args)
{
    if (method != QLatin1String("launch"))
        throw unknownMethod(channels::urlLauncher, method);
    const QString text = args.value(QStringLiteral("url")).toString().trimmed();
    // StrictMode leaves a malformed address invalid instead of repairing it, so what is checked is
    // what was sent.
    const QUrl url(text, QUrl::StrictMode);
    if (!isWebUrl(url))
        throw AppError(QStringLiteral("Refused to open a link that is not an absolute http(s) address"));
    if (!QDesktopServices::openUrl(url))
        throw AppError(QStringLiteral("Could not launch ") + url.toDisplayString());
    co_return true;
}
