#include "core/app/UrlLauncher.h"

#include "core/base/AppError.h"
#include "core/storage/PlatformChannels.h"

#include <QUrl>

bool isWebUrl(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == u"http" || scheme == u"https") && !parsed.host().isEmpty();
}

QCoro::Task<> launchUrl(QString url)
{
    if (!isWebUrl(url))
        throw AppError(QStringLiteral("not a web address: ") + url);
    QVariantMap args;
    args.insert(QStringLiteral("url"), url);
    const QVariant opened =
        co_await PlatformChannels::instance().invoke(channels::urlLauncher, QStringLiteral("launch"), args);
    if (opened.isValid() && !opened.toBool())
        throw AppError(QStringLiteral("could not launch ") + url);
}
