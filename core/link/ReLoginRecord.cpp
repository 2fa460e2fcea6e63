/*
 * Reads a re-login reply's body into a record, key by key through the jsonField helpers; a throw
 * from one ends the read, so no half-filled record is returned.
 */
#include "core/link/ReLoginRecord.h"

#include "core/base/JsonField.h"

ReLoginRecord ReLoginRecord::fromBody(const QJsonObject &body)
{
    ReLoginRecord r;
    r.count = jsonField::readInteger(body, QLatin1StringView("count"));
    r.phone = jsonField::readOptionalText(body, QLatin1StringView("phone"));
    r.personId = jsonField::readOptionalInteger(body, QLatin1StringView("personId"));
    r.account = jsonField::readOptionalText(body, QLatin1StringView("account"));
    r.yaoqin = jsonField::readInteger(body, QLatin1StringView("yaoqin"));
    return r;
}
