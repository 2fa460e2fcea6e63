#include "core/OperatorInfo.h"

#include "core/JsonRead.h"

OperatorInfo OperatorInfo::fromJson(const QJsonObject &object)
{
    OperatorInfo o;
    o.account = jsonRead::text(object, QLatin1StringView("account"));
    o.qx = jsonRead::text(object, QLatin1StringView("qx"));
    o.aid = jsonRead::integer(object, QLatin1StringView("aid"));
    o.token = jsonRead::text(object, QLatin1StringView("token"));
    return o;
}

OrderedJson OperatorInfo::toJson() const
{
    OrderedJson map;
    map.add(u"account", account).add(u"qx", qx).add(u"aid", aid).add(u"token", token);
    return map;
}
