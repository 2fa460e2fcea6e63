/*
 * Reads one fractal point key by key. K2 stays a default bar when its object is absent, and absent
 * Q and H become false, while S3 stays absent so that it can be told from an empty text.
 */
#include "chart/data/ChanPoint.h"

#include "core/base/JsonField.h"

ChanPoint ChanPoint::fromJson(const QJsonObject &o)
{
    using namespace jsonField;
    ChanPoint point;
    point.C1 = readInteger(o, QLatin1StringView("C1"));
    // Parses the bar even when the caller drops the result, so a wrong type inside K1 or K3 still
    // throws.
    const auto readBar = [&](QLatin1StringView key) -> std::optional<ChanBar> {
        if (const auto bar = readOptionalObject(o, key))
            return nested(key, [&] { return ChanBar::fromJson(*bar); });
        return std::nullopt;
    };
    if (auto bar = readBar(QLatin1StringView("K2")))
        point.K2 = std::move(*bar);
    // K1 and K3 are checked, not kept.
    readBar(QLatin1StringView("K1"));
    readBar(QLatin1StringView("K3"));
    point.Q = readOptionalBool(o, QLatin1StringView("Q")).value_or(false);
    point.S = readText(o, QLatin1StringView("S"));
    point.F = readText(o, QLatin1StringView("F"));
    point.H = readOptionalBool(o, QLatin1StringView("H")).value_or(false);
    point.S3 = readOptionalText(o, QLatin1StringView("S3"));
    // Read for the type check alone.
    readOptionalText(o, QLatin1StringView("C"));
    readOptionalText(o, QLatin1StringView("F1"));
    readOptionalText(o, QLatin1StringView("M"));
    return point;
}
