/*
 * Builds a zone from a parsed JSON object, the tree-based counterpart of readPivotZone in the push
 * parser.
 */
#include "chart/data/PivotZoneGroup.h"

#include "core/base/JsonField.h"

PivotZoneGroup PivotZoneGroup::fromJson(const QJsonObject &o)
{
    using namespace jsonField;
    PivotZoneGroup group;
    const QLatin1StringView listKey("zsLst");
    const QJsonArray points = readArray(o, listKey);
    group.zsLst = nested(listKey, [&] { return parseList<ChanPoint>(points); });
    const auto readPoint = [&](QLatin1StringView key) -> std::optional<ChanPoint> {
        // Without an object under the key the bound stays empty, and the group is still returned
        // with its points.
        if (const auto point = readOptionalObject(o, key))
            return nested(key, [&] { return ChanPoint::fromJson(*point); });
        return std::nullopt;
    };
    group.BD = readPoint(QLatin1StringView("BD"));
    group.CE = readPoint(QLatin1StringView("CE"));
    return group;
}
