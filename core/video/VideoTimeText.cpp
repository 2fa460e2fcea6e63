/*
 * Turns milliseconds into clock text and shortens video addresses for display and for the log.
 */
#include "core/video/VideoTimeText.h"

#include <algorithm>

QString videoTimeText(qint64 milliseconds)
{
    // Parts of a second are dropped and negative input counts as zero. 3725999 ms is 3725 seconds,
    // so 1 hour, 2 minutes and 5 seconds: "1:02:05".
    const qint64 seconds = std::max<qint64>(0, milliseconds / 1000);
    const qint64 minutes = seconds / 60 % 60;
    const qint64 hours = seconds / 3600;
    const QString rest = QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QString::number(hours) + QLatin1Char(':') + rest : rest;
}

QString shortenedVideoUrl(const QString &url)
{
    constexpr qsizetype limit = 80;
    return url.size() > limit ? url.left(limit) + QStringLiteral("...") : url;
}

QString loggableVideoUrl(const QString &url)
{
    // By character: a pattern finds nothing in text that is not valid UTF-16.
    const auto cut = std::find_if(url.cbegin(), url.cend(), [](QChar c) { return c == u'?' || c == u'#'; });
    return url.left(cut - url.cbegin());
}
