#pragma once

#include <QJsonObject>
#include <QString>

// A stock picked in the search sheet. The market is lower case and may be
// empty (hot stocks carry their market in the code, if at all).
struct StockRef {
    QString market{};
    QString code{};
    QString name{};

    // One element of a search reply; throws AppError for a wrongly typed key.
    static StockRef fromJson(const QJsonObject &object);

    bool operator==(const StockRef &) const = default;
};
