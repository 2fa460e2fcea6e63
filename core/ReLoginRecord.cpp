#include "core/ReLoginRecord.h"

#include "core/JsonRead.h"

ReLoginRecord ReLoginRecord::fromBody(const QJsonObject &body)
{
    ReLoginRecord r;
    r.count = jsonRead::integer(body, QLatin1StringView("count"));
    r.phone = jsonRead::optionalText(body, QLatin1StringView("phone"));
    r.personId = jsonRead::optionalInteger(body, QLatin1StringView("personId"));
    r.account = jsonRead::optionalText(body, QLatin1StringView("account"));
    r.yaoqin = jsonRead::integer(body, QLatin1StringView("yaoqin"));
    return r;
}
