#include "core/session/UserInfo.h"

#include "core/base/JsonField.h"
#include "core/link/LoginResult.h"
#include "core/link/ReLoginRecord.h"

UserInfo UserInfo::fromJson(const QJsonObject &object)
{
    UserInfo u;
    u.phone = jsonField::readText(object, QLatin1StringView("phone"));
    u.token = jsonField::readText(object, QLatin1StringView("token"));
    u.codeCount = jsonField::readInteger(object, QLatin1StringView("codeCount"));
    u.maxCodeCount = jsonField::readInteger(object, QLatin1StringView("maxCodeCount"));
    u.personId = jsonField::readOptionalInteger(object, QLatin1StringView("personId"));
    u.account = jsonField::readOptionalText(object, QLatin1StringView("account"));
    u.yaoqin = jsonField::readInteger(object, QLatin1StringView("yaoqin"));
    return u;
}

OrderedJson UserInfo::toJson() const
{
    OrderedJson map;
    map.add(u"phone", phone).add(u"token", token).add(u"codeCount", codeCount).add(u"maxCodeCount", maxCodeCount);
    if (personId)
        map.add(u"personId", *personId);
    else
        map.addNull(u"personId");
    if (account)
        map.add(u"account", *account);
    else
        map.addNull(u"account");
    map.add(u"yaoqin", yaoqin);
    return map;
}

UserInfo UserInfo::withAccount(const QString &nickname) const
{
    UserInfo copy = *this;
    copy.account = nickname;
    return copy;
}

UserInfo UserInfo::fromLogin(const LoginResult &result, const QString &typedPhone)
{
    UserInfo u;
    u.phone = result.phone.value_or(typedPhone);
    u.token = result.token;
    u.maxCodeCount = result.count;
    u.personId = result.personId;
    u.account = result.account;
    u.yaoqin = result.yaoqin;
    return u;
}

UserInfo UserInfo::fromReLogin(const ReLoginRecord &record, const std::optional<UserInfo> &current,
                               const std::optional<QString> &storedToken)
{
    UserInfo u;
    u.phone = record.phone.value_or(current ? current->phone : QString());
    u.token = current ? current->token : storedToken.value_or(QString());
    u.maxCodeCount = record.count;
    u.personId = record.personId ? record.personId : (current ? current->personId : std::nullopt);
    u.account = record.account ? record.account : (current ? current->account : std::nullopt);
    u.yaoqin = record.yaoqin;
    return u;
}
