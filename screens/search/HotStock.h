#pragma once

#include <QJsonObject>
#include <QString>

// A stock many users follow, as the server lists it for the search sheet.
struct HotStock {
    QString code{}; // may carry a market prefix
    QString name{};
    qint64 count = 0; // how many users subscribed it

    // One element of a hot-stock reply; throws AppError for a wrongly typed key.
    static HotStock fromJson(const QJsonObject &object);

    bool operator==(const HotStock &) const = default;
};
