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
    // A text joined to the host's name ("@x.example/a", ".x.example/a") must not lead elsewhere.
    return isOnImageHost(url) ? url : QString();
}

bool isOnImageHost(const QString &url)
{
    const QUrl host(Settings::current().imageHostPrefix, QUrl::StrictMode);
    const QUrl target(url, QUrl::StrictMode);
    const QString scheme = target.scheme();
    return target.isValid() && host.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && scheme == host.scheme() && !target.host().isEmpty() && target.host() == host.host()
        && target.port() == host.port() && target.userInfo().isEmpty();
}

QStringList imageAddresses(const QString &imgs)
{
    QStringList out;
    for (const QString &part : imgs.split(QLatin1Char(','))) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            out.append(trimmed);
    }
    return out;
}
