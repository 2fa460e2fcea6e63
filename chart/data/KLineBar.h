#pragma once

#include "chart/data/BarTimeText.h"
#include "chart/data/OptionalDouble.h"

#include <QJsonObject>
#include <QString>
#include <string_view>

// One raw candle as the server pushes it. Field names are the wire keys.
struct KLineBar {
    BarTimeText I; // time text: a date, or a date and time
    double O = 0;
    double H = 0;
    double L = 0;
    double C = 0;
    double Vl = 0; // traded volume figure
    OptionalDouble D; // MACD DIF
    OptionalDouble A; // MACD DEA
    OptionalDouble V; // MACD histogram
    // I as milliseconds since the epoch (0: no time), worked out once when I is
    // set through fromJson or setTime because painters ask for it per bar.
    qint64 timeKey = 0;

    void setTime(const QString &text);
    void setTimeUtf8(std::string_view text);

    // Throws AppError when a key holds the wrong JSON type.
    static KLineBar fromJson(const QJsonObject &object);
};

// Milliseconds since the epoch of an ISO 8601 date or date-time (local time
// when it has no zone), rounded down; 0 for an empty text or one that is no date.
qint64 parseBarTime(const QString &text);
// The same from UTF-8 bytes.
qint64 parseBarTime(std::string_view utf8);
