#pragma once

#include "core/base/OrderedJson.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// One watchlist row, and one quote of the outside quote service.
// A value type: changes are made with copyWith, never in place.
// Every field has an initializer so that designated initializers may leave any out.
struct WatchStock {
    QString code{}; // with its market prefix, e.g. "sh600000"; never changes for a row
    QString name{}; // empty when unknown
    double price = 0;
    double change = 0;
    double changePct = 0;
    std::optional<double> volume{};   // absent until the first quote
    std::optional<double> turnover{}; // absent until the first quote
    double open = 0;
    double high = 0;
    double low = 0;
    double turnoverRate = 0;
    qint64 addedAt = 0; // ms since the epoch; 0 for rows from quotes or the server's list

    // The fields a copy may replace; every field but the code.
    struct Changes {
        std::optional<QString> name{};
        std::optional<double> price{};
        std::optional<double> change{};
        std::optional<double> changePct{};
        std::optional<double> volume{};
        std::optional<double> turnover{};
        std::optional<double> open{};
        std::optional<double> high{};
        std::optional<double> low{};
        std::optional<double> turnoverRate{};
        std::optional<qint64> addedAt{};
    };
    WatchStock copyWith(const Changes &changes) const;

    // Keys in the stored order; an absent volume or turnover is null.
    OrderedJson toJson() const;
    // The inverse of toJson; a missing or mistyped key gives the field's default.
    static WatchStock fromJson(const QJsonObject &object);

    bool operator==(const WatchStock &) const = default;
};
