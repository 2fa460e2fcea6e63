#pragma once

#include <QHash>
#include <QList>
#include <QString>

// One period of the K-line page: its code and its label on the period bar.
struct KLinePeriod {
    QString code;
    QString label;
};

// The page's periods, in the order of the period bar.
inline const QList<KLinePeriod> &klinePeriods()
{
    static const QList<KLinePeriod> periods = {
        {QStringLiteral("1m"), QStringLiteral("1分")},
        {QStringLiteral("5m"), QStringLiteral("5分")},
        {QStringLiteral("30m"), QStringLiteral("30分")},
        {QStringLiteral("1d"), QStringLiteral("日线")},
    };
    return periods;
}

// Period code → the period part of the chart data store's key.
inline const QHash<QString, QString> periodIndexMap = {
    {QStringLiteral("1m"), QStringLiteral("0")},
    {QStringLiteral("5m"), QStringLiteral("1")},
    {QStringLiteral("30m"), QStringLiteral("2")},
    {QStringLiteral("1d"), QStringLiteral("3")},
};

// A period text that is not in the map (a damaged saved setting) is looked up
// with these: the daily bars for the main chart, 5 minutes for the second one.
inline const QString mainFallbackIndex = QStringLiteral("3");
inline const QString secondaryFallbackIndex = QStringLiteral("1");

inline QString periodIndexOf(const QString &period, const QString &fallback)
{
    return periodIndexMap.value(period, fallback);
}

// The period of a second chart opened next to a main chart of `main`.
inline QString pairedPeriod(const QString &main)
{
    if (main == QLatin1String("1m"))
        return QStringLiteral("5m");
    if (main == QLatin1String("5m"))
        return QStringLiteral("30m");
    if (main == QLatin1String("30m"))
        return QStringLiteral("1d");
    if (main == QLatin1String("1d"))
        return QStringLiteral("30m");
    return QStringLiteral("5m");
}
