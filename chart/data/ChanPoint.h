#pragma once

#include "chart/data/ChanBar.h"

// One fractal point; consecutive points are the vertices of the strokes, and
// each point carries the label of the stroke that starts at it.
struct ChanPoint {
    qint64 C1 = 0;  // 4: top fractal (price = K2's high), else bottom (price = K2's low)
    ChanBar K2;     // the bar the point stands at
    bool Q = false; // label colour: true red (up stroke), false green
    QString S;      // stroke label and marker text; empty: none
    QString F;      // classification code ("A1".."A5", "TK", "TK2")
    bool H = false; // MACD divergence
    std::optional<QString> S3; // divergence symbols shown after a "C…" or "E2…" label

    static constexpr qint64 topFractal = 4;
    bool isTop() const { return C1 == topFractal; }

    // Throws AppError when a key holds the wrong JSON type.
    static ChanPoint fromJson(const QJsonObject &object);
};
