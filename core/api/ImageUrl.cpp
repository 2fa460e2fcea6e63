#include "core/api/ImageUrl.h"

#include "core/base/Settings.h"

#include <QUrl>


QString completeImageUrl(const QString &address)
{
    if (address.isEmpty() || address.startsWith(QLatin1String("http://")) || address.startsWith(QLatin1String("https://")))
        return address;
    // Without the "/", "a.png" would run into the host's name.
    const QString separator = address.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    const QString url = Settings::current().imageHostPrefix + separator + address;
    return isOnImageHost(url) ? url : QString();
}

bool isOnImageHost(const QString &url)
{
    // Parsed as the loader parses it.
    const QUrl prefix(Settings::current().imageHostPrefix);
    const QUrl target(url);
    return prefix.isValid() && target.isValid() && !prefix.host().isEmpty() && target.scheme() == prefix.scheme()
        && target.host() == prefix.host() && target.port() == prefix.port() && target.userInfo().isEmpty();
}

QStringList imageAddresses(const QString &imgs, QChar separator)
{
    QStringList out;
    for (const QString &part : imgs.split(separator)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            out.append(trimmed);
    }
    return out;
}
