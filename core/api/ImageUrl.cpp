/*
 * Converts picture addresses between the short form that is saved and the full form that is
 * loaded, and splits address lists. Completing joins text and then passes the result to the host
 * check, which compares parsed URLs; stripping compares text only. The prefixes come from
 * Settings::current() at each call and no copy is kept here.
 */
#include "core/api/ImageUrl.h"

#include "core/base/Settings.h"

#include <QUrl>

namespace {
// The host of a prefix under the scheme given ("https://a.b" → "http://a.b").
QString withScheme(const QString &prefix, QLatin1StringView scheme)
{
    const qsizetype at = prefix.indexOf(QLatin1String("://"));
    return scheme + (at < 0 ? prefix : prefix.mid(at + 3));
}
} // namespace

QString completeImageUrl(const QString &address)
{
    if (address.isEmpty() || address.startsWith(QLatin1String("http://")) || address.startsWith(QLatin1String("https://")))
        return address;
    // Without the "/", "a.png" would run into the host's name.
    const QString separator = address.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    const QString url = Settings::current().imageHostPrefix + separator + address;
    // With an empty or hostless prefix the check fails, so a relative address then gives the empty
    // text.
    return isOnImageHost(url) ? url : QString();
}

QString stripImageHost(const QString &address)
{
    const Settings &s = Settings::current();
    for (const QString &prefix : {s.imageHostPrefix, s.secondImageHostPrefix}) {
        for (const QLatin1StringView scheme : {QLatin1StringView("https://"), QLatin1StringView("http://")}) {
            QString base = withScheme(prefix, scheme);
            while (base.endsWith(QLatin1Char('/')))
                base.chop(1);
            if (base.size() > scheme.size() && address.startsWith(base + QLatin1Char('/')))
                return address.mid(base.size());
        }
    }
    return address;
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
