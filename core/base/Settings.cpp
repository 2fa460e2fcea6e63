/*
 * Gathers the program's outside addresses into one Settings value. One table ties each environment
 * variable and option name to the member it fills, so both passes in fromEnvironment() run over
 * the same rows, the environment first and the arguments second, and the later one wins. Each
 * value read goes through trimmedUrl(); the storage redirect must then also pass loopbackOnly().
 */
#include "core/base/Settings.h"

#include "core/base/Log.h"

#include <QHostAddress>
#include <QUrl>
#include <QtGlobal>

namespace {
struct Source {
    const char *env;
    const char *option;
    QString Settings::*field;
};

const Source sources[] = {
    {"LUMERON_SERVER", "--server", &Settings::serverUrl},
    {"LUMERON_QUOTE_URL", "--quote-url", &Settings::quoteUrl},
    {"LUMERON_IMAGE_HOST", "--image-host", &Settings::imageHostPrefix},
    {"LUMERON_SECOND_IMAGE_HOST", "--second-image-host", &Settings::secondImageHostPrefix},
    {"LUMERON_STORAGE_REDIRECT", "--storage-redirect", &Settings::storageRedirect},
};

QString trimmedUrl(QString url)
{
    url = url.trimmed();
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}
} // namespace

Settings Settings::fromEnvironment(const QStringList &arguments)
{
    Settings s;
    for (const Source &src : sources) {
        const QString env = qEnvironmentVariable(src.env);
        // An unset and an empty variable look alike here: the default stays.
        if (!env.isEmpty())
            s.*src.field = trimmedUrl(env);
    }
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        for (const Source &src : sources) {
            const QString option = QString::fromLatin1(src.option);
            if (arguments[i] == option && i + 1 < arguments.size())
                s.*src.field = trimmedUrl(arguments[++i]);
            else if (arguments[i].startsWith(option + QLatin1Char('=')))
                s.*src.field = trimmedUrl(arguments[i].mid(option.size() + 1));
        }
    }
    if (!s.storageRedirect.isEmpty()) {
        const QString checked = loopbackOnly(s.storageRedirect);
        if (checked.isEmpty())
            logLine(QStringLiteral("[App] storage redirect refused (loopback http addresses only): ") + s.storageRedirect);
        s.storageRedirect = checked;
    }
    return s;
}

QString Settings::loopbackOnly(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || (parsed.scheme() != QLatin1String("http") && parsed.scheme() != QLatin1String("https")))
        return {};
    if (!parsed.userInfo().isEmpty() || !parsed.path().isEmpty() || parsed.hasQuery() || parsed.hasFragment())
        return {};
    const QString host = parsed.host();
    // A name other than localhost is not looked up: QHostAddress stays null for it, which is not
    // loopback.
    const bool loopback = host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
    return loopback ? parsed.toString() : QString();
}

Settings &Settings::current()
{
    // Built at the first call from the environment alone; arguments count only once a caller
    // assigns their result through the returned reference.
    static Settings settings = fromEnvironment();
    return settings;
}
