#include "core/base/Settings.h"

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
    return s;
}

Settings &Settings::current()
{
    static Settings settings = fromEnvironment();
    return settings;
}
