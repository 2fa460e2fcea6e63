#pragma once

#include "chart/page/DualViewMode.h"
#include "chart/view/SubIndicator.h"

#include <QJsonObject>
#include <QString>
#include <optional>

class OrderedJson;

// What the K-line page keeps between visits under "kline_view_settings":
// the layout, the two periods, the link and split, the main chart's switches
// and its bar count. The moving averages and the second chart's own options
// are not kept.
struct KLineViewSettings {
    QString period = QStringLiteral("1d");
    DualViewMode dualViewMode = DualViewMode::none;
    QString period2 = QStringLiteral("5m");
    bool crosshairLinked = false;
    double splitRatio = 0.5; // as stored; the divider clamps it when first dragged
    bool showGap = false;
    bool showBi = true;
    bool showZhongShu = true;
    SubIndicator subIndicator = SubIndicator::macd;
    std::optional<int> visibleCount; // absent: the controller keeps its own

    // A missing or null key, or a value of another kind, keeps the default.
    static KLineViewSettings fromJson(const QJsonObject &saved);
    // The ten keys in their fixed order.
    OrderedJson toJson() const;
};
