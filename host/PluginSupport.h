#pragma once

#include "core/base/AppError.h"

#include <QString>
#include <QUrl>

// What a plug-in answers for a method it does not have.
inline AppError unknownMethod(const QString &channel, const QString &method)
{
    return AppError(QStringLiteral("No implementation found for method %1 on channel %2").arg(method, channel));
}

// Only absolute http and https addresses are opened or played.
inline bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.isRelative() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
