/*
 * Turns one JSON price level into a struct, accepting either spelling of each key. Nothing is
 * rejected: a price or type of an unexpected kind falls back to a default, while label and detail
 * keep whatever JSON value they hold.
 */
#include "core/link/AiPriceLevel.h"

#include "core/base/JsonField.h"

#include <QStringList>
#include <cmath>

namespace {

// The lower-case key first, the capitalised one when that is absent or null.
QJsonValue levelField(const QJsonObject &level, const char *lower, const char *capitalised)
{
    return level.value(jsonField::presentKey(level, QLatin1StringView(lower), QLatin1StringView(capitalised)));
}

QJsonValue textOrEmpty(const QJsonValue &value)
{
    return jsonField::isMissing(value) ? QJsonValue(QString()) : value;
}

} // namespace

QString priceLevelType(const QJsonValue &type)
{
    static const QStringList names{QStringLiteral("Support"), QStringLiteral("Resistance"), QStringLiteral("BuyPoint"),
                                   QStringLiteral("SellPoint"), QStringLiteral("StopLoss")};
    if (type.isString())
        return type.toString();
    if (type.isDouble()) {
        const double d = type.toDouble();
        // The range is tested before the cast to an index: 2 gives "BuyPoint", while -1, 5 and 1.5
        // fall through to "Support".
        if (d >= 0 && d < names.size() && std::trunc(d) == d)
            return names.at(int(d));
    }
    return names.first();
}

AiPriceLevel AiPriceLevel::fromJson(const QJsonObject &level)
{
    AiPriceLevel out;
    const QJsonValue price = levelField(level, "price", "Price");
    // A price written as text, such as "12.5", is not converted and gives 0.
    out.price = price.isDouble() ? price.toDouble() : 0.0;
    out.type = priceLevelType(levelField(level, "type", "Type"));
    out.label = textOrEmpty(levelField(level, "label", "Label"));
    out.detail = textOrEmpty(levelField(level, "detail", "Detail"));
    return out;
}
