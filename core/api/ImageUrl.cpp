#include "core/api/ImageUrl.h"

#include "core/base/Settings.h"


QString completeImageUrl(const QString &address)
{
    if (address.isEmpty() || address.startsWith(QLatin1String("http://")) || address.startsWith(QLatin1String("https://")))
        return address;
    // Without the "/", "a.png" would run into the host's name.
    const QString separator = address.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    return Settings::current().imageHostPrefix + separator + address;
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
