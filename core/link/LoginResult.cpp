#include "core/link/LoginResult.h"

#include "core/base/JsonField.h"

LoginResult LoginResult::fromBody(const QJsonObject &body)
{
    LoginResult r;
    r.count = jsonField::readInteger(body, QLatin1StringView("count"));
    r.token = jsonField::readText(body, QLatin1StringView("reloadtoken"));
    r.phone = jsonField::readOptionalText(body, QLatin1StringView("phone"));
    r.personId = jsonField::readOptionalInteger(body, QLatin1StringView("personId"));
    r.account = jsonField::readOptionalText(body, QLatin1StringView("account"));
    r.yaoqin = jsonField::readInteger(body, QLatin1StringView("yaoqin"));
    return r;
}
