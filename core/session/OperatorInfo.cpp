#include "core/session/OperatorInfo.h"

#include "core/base/JsonField.h"

OperatorInfo OperatorInfo::fromJson(const QJsonObject &object)
{
    OperatorInfo o;
    o.account = jsonField::readText(object, QLatin1StringView("account"));
    o.qx = jsonField::readText(object, QLatin1StringView("qx"));
    o.aid = jsonField::readInteger(object, QLatin1StringView("aid"));
    o.token = jsonField::readText(object, QLatin1StringView("token"));
    return o;
}

OrderedJson OperatorInfo::toJson() const
{
    OrderedJson map;
    map.add(u"account", account).add(u"qx", qx).add(u"aid", aid).add(u"token", token);
    return map;
}
