#pragma once

#include "chart/data/ChanPoint.h"
#include "chart/data/ChanSignal.h"

#include <QColor>
#include <QJsonValue>
#include <QList>
#include <optional>

// What the signal panel says about the shown stock, from the main chart's
// fractal points and weighting payload and the stock's buy/sell signals.
struct SignalPanelValues {
    struct Badge {
        QString text;
        QColor colour;
        bool bold = false;
        bool operator==(const Badge &) const = default;
    };

    // The current stroke, else the latest signal; none: "暂无信号".
    std::optional<Badge> current;
    qsizetype fractalCount = 0;
    // The divergences of the current point.
    bool fractalMark = false; // its MACD flag
    bool trendMark = false;   // a "C2" or "E2" whose marks begin with ▼
    bool priceMark = false;   // a "C2" or "E2" whose second mark is ▼
    // The grid hint; none: "暂无".
    std::optional<QString> gridText;

    bool operator==(const SignalPanelValues &) const = default;
};

// The current point is the second-to-last one: the last is the stroke still running.
SignalPanelValues signalPanelValues(const QList<ChanPoint> &points, const QJsonValue &weighting,
                                    const QList<ChanSignal> &signalList);

// A hint text without its leading ordinal ("1.网格…" gives "网格…"); none
// for anything but a non-empty text.
std::optional<QString> gridTextOf(const QJsonValue &weighting);
