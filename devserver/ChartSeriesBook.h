#pragma once

#include "core/link/NetSocketMessage.h"
#include "devserver/ChartSeries.h"

#include <QHash>
#include <QList>
#include <memory>
#include <vector>

// The generated chart series of every stock asked for, four levels each, and
// the chart pushes that carry them. A stock's series are made at first use
// from the seed and the code alone, and then move on with each live step.
class ChartSeriesBook {
public:
    // The stock whose daily current point carries every divergence mark.
    static inline const QString markedStock = QStringLiteral("sh600519");

    explicit ChartSeriesBook(quint32 seed = 1) : m_seed(seed) {}

    // code: server form ("sh600000"); the pushes carry it as their Code.
    ChartSeries &series(const QString &code, int level);

    // All data of a stock: per level "AllChanBars", "FenXingPoints", "ZhongShu"
    // and "LastWGHT", then the stock's "UpdateBuyALL".
    QList<NetSocketMessage> fullPushes(const QString &code);
    // One live step of every level: "LastChangedKLine" each, and
    // "FenXingPointsUpdate" and "ZhongShuUpdate" where the points changed.
    QList<NetSocketMessage> livePushes(const QString &code);

private:
    using Levels = std::vector<std::unique_ptr<ChartSeries>>;
    Levels &levels(const QString &code);
    static NetSocketMessage push(const QString &name, const QString &code, const QJsonValue &body);
    QList<NetSocketMessage> structurePushes(const QString &code, const ChartSeries &series, bool update) const;
    QByteArray signalList(const QString &code);

    quint32 m_seed;
    QHash<QString, std::shared_ptr<Levels>> m_stocks;
};
