#pragma once

#include "chart/data/KLineBar.h"

// One bar of the Chan analysis: the raw candle and the merged high and low.
struct ChanBar {
    double H = 0; // merged high; 0: not given, take B.H
    double L = 0; // merged low; 0: not given, take B.L
    KLineBar B;
    qint64 I = 0; // index in the level's series

    // Throws AppError when a key holds the wrong JSON type.
    static ChanBar fromJson(const QJsonObject &object);
};

// The bar's time in milliseconds since the epoch, 0 when unknown.
inline qint64 barTimeKey(const ChanBar &bar) { return bar.B.timeKey; }
