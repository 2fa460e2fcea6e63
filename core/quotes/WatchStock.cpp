#include "core/quotes/WatchStock.h"

#include <QJsonValue>

WatchStock WatchStock::copyWith(const Changes &c) const
{
    WatchStock s = *this;
    s.name = c.name.value_or(name);
    s.price = c.price.value_or(price);
    s.change = c.change.value_or(change);
    s.changePct = c.changePct.value_or(changePct);
    if (c.volume)
        s.volume = c.volume;
    if (c.turnover)
        s.turnover = c.turnover;
    s.open = c.open.value_or(open);
    s.high = c.high.value_or(high);
    s.low = c.low.value_or(low);
    s.turnoverRate = c.turnoverRate.value_or(turnoverRate);
    s.addedAt = c.addedAt.value_or(addedAt);
    return s;
}

OrderedJson WatchStock::toJson() const
{
    OrderedJson o;
    o.add(u"code", code).add(u"name", name).add(u"price", price).add(u"change", change).add(u"changePct", changePct);
    volume ? o.add(u"volume", *volume) : o.addNull(u"volume");
    turnover ? o.add(u"turnover", *turnover) : o.addNull(u"turnover");
    o.add(u"open", open).add(u"high", high).add(u"low", low).add(u"turnoverRate", turnoverRate).add(u"addedAt", addedAt);
    return o;
}

namespace {
std::optional<double> optionalNumber(const QJsonValue &v)
{
    if (v.isDouble())
        return v.toDouble();
    return std::nullopt;
}
} // namespace

WatchStock WatchStock::fromJson(const QJsonObject &o)
{
    WatchStock s;
    s.code = o.value(u"code").toString();
    s.name = o.value(u"name").toString();
    s.price = o.value(u"price").toDouble();
    s.change = o.value(u"change").toDouble();
    s.changePct = o.value(u"changePct").toDouble();
    s.volume = optionalNumber(o.value(u"volume"));
    s.turnover = optionalNumber(o.value(u"turnover"));
    s.open = o.value(u"open").toDouble();
    s.high = o.value(u"high").toDouble();
    s.low = o.value(u"low").toDouble();
    s.turnoverRate = o.value(u"turnoverRate").toDouble();
    s.addedAt = o.value(u"addedAt").toInteger();
    return s;
}
