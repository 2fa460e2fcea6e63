#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// One raw candle as the server pushes it. Field names are the wire keys.
struct KLineBar {
    QString I;  // time text: a date, or a date and time
    double O = 0;
    double H = 0;
    double L = 0;
    double C = 0;
    double Vl = 0; // traded volume figure
    std::optional<double> D; // MACD DIF
    std::optional<double> A; // MACD DEA
    std::optional<double> V; // MACD histogram
    // I as milliseconds since the epoch (0: no time), worked out once when I is
    // set through fromJson or setTime because painters ask for it per bar.
    qint64 timeKey = 0;

    void setTime(const QString &text);

    // Throws AppError when a key holds the wrong JSON type.
    static KLineBar fromJson(const QJsonObject &object);
};

// Milliseconds since the epoch of an ISO 8601 date or date-time (local time
// when it has no zone), rounded down; 0 for an empty text or one that is no date.
qint64 parseBarTime(const QString &text);
