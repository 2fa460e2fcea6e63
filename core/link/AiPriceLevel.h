#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// One key price level of an AI analysis, as the server writes it: each key in
// lower case or capitalised ("price" or "Price", …), the type as a name or as
// an integer.
struct AiPriceLevel {
    double price = 0;    // 0 when not a number
    QString type;        // "Support", "Resistance", "BuyPoint", "SellPoint", "StopLoss" or the server's own text
    QJsonValue label;    // as it stands; the empty text when absent
    QJsonValue detail;   // as it stands; the empty text when absent

    static AiPriceLevel fromJson(const QJsonObject &level);
};

// The type name of a level's "type": the integers 0 to 4 name the five kinds,
// any other integer (and any other value but a text) counts as "Support", a
// text stands as it is.
QString priceLevelType(const QJsonValue &type);
