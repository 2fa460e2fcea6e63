#include "core/LoginResult.h"

#include "core/JsonRead.h"

LoginResult LoginResult::fromBody(const QJsonObject &body)
{
    LoginResult r;
    r.count = jsonRead::integer(body, QLatin1StringView("count"));
    r.token = jsonRead::text(body, QLatin1StringView("reloadtoken"));
    r.phone = jsonRead::optionalText(body, QLatin1StringView("phone"));
    r.personId = jsonRead::optionalInteger(body, QLatin1StringView("personId"));
    r.account = jsonRead::optionalText(body, QLatin1StringView("account"));
    r.yaoqin = jsonRead::integer(body, QLatin1StringView("yaoqin"));
    return r;
}
