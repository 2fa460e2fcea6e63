/*
 * Joins the fields shared with a re-login to the login's token.
 */
#include "core/link/LoginResult.h"

#include "core/base/JsonField.h"

LoginResult LoginResult::fromBody(const QJsonObject &body)
{
    return {ReLoginRecord::fromBody(body), jsonField::readText(body, QLatin1StringView("reloadtoken"))};
}
