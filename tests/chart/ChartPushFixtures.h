#pragma once

// Plausible chart push payloads for tests and benchmarks: bars on a seeded
// random walk, fractal points at their highs and lows, pivot zones.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace fixtures {

inline QJsonObject bar(qint64 index, const QString &time, double close = 10.0)
{
    const QJsonObject raw{{"I", time},        {"O", close - 0.05}, {"H", close + 0.1}, {"L", close - 0.1},
                          {"C", close},       {"Vl", 1000.0 + double(index)}, {"D", 0.01}, {"A", 0.02}, {"V", -0.01}};
    return QJsonObject{{"H", close + 0.1}, {"L", close - 0.1}, {"B", raw}, {"I", index}};
}

// Minute bars from the given index on, one a minute from 2024-01-05 09:30 local time.
inline QJsonArray bars(qint64 firstIndex, int count, quint32 seed = 7)
{
    QRandomGenerator random(seed);
    const QDateTime start(QDate(2024, 1, 5), QTime(9, 30));
    QJsonArray out;
    double close = 10.0;
    for (int i = 0; i < count; ++i) {
        close = qMax(0.5, close + (random.generateDouble() - 0.5) * 0.2);
        const qint64 index = firstIndex + i;
        out.append(bar(index, start.addSecs(60 * index).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), close));
    }
    return out;
}

inline QJsonObject point(qint64 barIndex, bool top, const QString &label = {})
{
    return QJsonObject{{"C1", top ? 4 : 1}, {"K2", bar(barIndex, QStringLiteral("2024-01-05"))},
                       {"Q", !top},          {"S", label},
                       {"F", "A1"},          {"H", top}};
}

// Alternating bottom and top points every `step` bars.
inline QJsonArray points(int count, int step = 5)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(point(qint64(i) * step, i % 2 == 1, i % 3 == 0 ? QStringLiteral("C2") : QString()));
    return out;
}

inline QJsonObject zone(bool bearish, qint64 fromBar)
{
    const QJsonArray members{point(fromBar, true), point(fromBar + 5, false), point(fromBar + 10, true)};
    return QJsonObject{{"zsLst", members}, {"BD", point(fromBar, bearish)}, {"CE", point(fromBar + 10, !bearish)}};
}

inline QString text(const QJsonArray &list)
{
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

} // namespace fixtures
