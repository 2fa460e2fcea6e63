#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

class OrderedJson;

// One price break the user watches for on this device. A value type: a
// change is a new record.
struct PriceAlert {
    QString id;   // creation time in milliseconds, as decimal text
    QString code; // in the form the watchlist and the K-line page use
    QString type = QStringLiteral("up"); // "up": a ceiling; anything else a floor
    double price = 0;
    std::optional<QString> note; // never set by the client
    bool enabled = true;
    qint64 createdAt = 0;      // milliseconds since the epoch
    qint64 lastNotifiedAt = 0; // 0 while not triggered

    bool isUp() const { return type == QLatin1StringView("up"); }

    // The stored form, keys in their fixed order. Throws AppError when the
    // price is not finite.
    OrderedJson toJson() const;
    // Missing and null keys take their defaults. Throws AppError on a key of
    // the wrong JSON type or a price that is not finite.
    static PriceAlert fromJson(const QJsonObject &object);

    bool operator==(const PriceAlert &) const = default;
};
