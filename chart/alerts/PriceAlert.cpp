/*
 * Converts an alert to its stored JSON object and back; both directions use the same keys, so a
 * new field has to be added to both.
 */
#include "chart/alerts/PriceAlert.h"

#include "core/base/JsonField.h"
#include "core/base/OrderedJson.h"

#include <cmath>

using namespace Qt::StringLiterals;

OrderedJson PriceAlert::toJson() const
{
    OrderedJson out;
    out.add(u"id", id).add(u"code", code).add(u"type", type).add(u"price", price);
    // An alert without a note still gets the key, as null, so the set of keys is the same for
    // every record.
    if (note)
        out.add(u"note", *note);
    else
        out.addNull(u"note");
    out.add(u"enabled", enabled).add(u"createdAt", createdAt).add(u"lastNotifiedAt", lastNotifiedAt);
    return out;
}

PriceAlert PriceAlert::fromJson(const QJsonObject &object)
{
    PriceAlert alert;
    alert.id = jsonField::readText(object, "id"_L1);
    alert.code = jsonField::readText(object, "code"_L1);
    // Any text is taken as it stands, and whatever is not "up" then acts as a floor.
    if (const auto type = jsonField::readOptionalText(object, "type"_L1))
        alert.type = *type;
    alert.price = jsonField::readDouble(object, "price"_L1);
    // A price of infinity or NaN would trigger or never trigger whatever the quote says.
    if (!std::isfinite(alert.price))
        throw AppError(QStringLiteral("price: not a finite number"));
    alert.note = jsonField::readOptionalText(object, "note"_L1);
    alert.enabled = jsonField::readOptionalBool(object, "enabled"_L1).value_or(true);
    alert.createdAt = jsonField::readInteger(object, "createdAt"_L1);
    alert.lastNotifiedAt = jsonField::readInteger(object, "lastNotifiedAt"_L1);
    return alert;
}
