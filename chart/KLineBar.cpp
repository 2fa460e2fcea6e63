/*
 * Turns one pushed JSON object into a bar, keeping the time text as sent beside a millisecond key
 * parsed from it. Setting the time through setTime keeps the two in step, and a field of the wrong
 * JSON type throws out of fromJson.
 */
#include "chart/KLineBar.h"

#include "chart/JsonField.h"

#include <QDateTime>

qint64 parseBarTime(const QString &text)
{
    if (text.isEmpty())
        return 0;
    QString trimmed = text;
    // Qt rounds fractions of a second past the millisecond; cut them so the key rounds down.
    const qsizetype dot = text.indexOf(QLatin1Char('.'), 10);
    if (dot > 0) {
        qsizetype end = dot + 1;
        while (end < text.size() && text.at(end).isDigit())
            ++end;
        // With 09:30:00.9996+08:00 this keeps .999 and joins the offset back on; three digits or
        // fewer stay as they are.
        if (end - dot - 1 > 3)
            trimmed = text.left(dot + 4) + text.mid(end);
    }
    const QDateTime time = QDateTime::fromString(trimmed, Qt::ISODate);
    // Unreadable text gets the same key as empty text.
    return time.isValid() ? time.toMSecsSinceEpoch() : 0;
}

void KLineBar::setTime(const QString &text)
{
    I = text;
    timeKey = parseBarTime(text);
}

KLineBar KLineBar::fromJson(const QJsonObject &o)
{
    using namespace jsonField;
    KLineBar bar;
    bar.setTime(readText(o, QLatin1StringView("I")));
    bar.O = readDouble(o, QLatin1StringView("O"));
    bar.H = readDouble(o, QLatin1StringView("H"));
    bar.L = readDouble(o, QLatin1StringView("L"));
    bar.C = readDouble(o, QLatin1StringView("C"));
    bar.Vl = readDouble(o, QLatin1StringView("Vl"));
    bar.D = readOptionalDouble(o, QLatin1StringView("D"));
    bar.A = readOptionalDouble(o, QLatin1StringView("A"));
    bar.V = readOptionalDouble(o, QLatin1StringView("V"));
    return bar;
}
