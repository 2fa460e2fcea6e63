/*
 * Turns the K-line page's saved JSON object into settings and back. Reading starts from a
 * default-constructed struct and replaces one field at a time, so a damaged value costs only its
 * own field. Writing goes through the ordered JSON type and stores enums by name, so the names
 * written must be ones the lookups used for reading know.
 */
#include "chart/page/KLineViewSettings.h"

#include "core/base/JsonField.h"
#include "core/base/OrderedJson.h"

#include <cmath>

namespace {

QString textOr(const QJsonObject &saved, const QString &key, const QString &fallback)
{
    const QJsonValue v = saved.value(key);
    return v.isString() ? v.toString() : fallback;
}

bool boolOr(const QJsonObject &saved, const QString &key, bool fallback)
{
    const QJsonValue v = saved.value(key);
    return v.isBool() ? v.toBool() : fallback;
}

} // namespace

KLineViewSettings KLineViewSettings::fromJson(const QJsonObject &saved)
{
    KLineViewSettings s;
    s.period = textOr(saved, QStringLiteral("period"), s.period);
    // A name without a match becomes none, so a mode renamed later loads as the default instead of
    // failing.
    s.dualViewMode = dualViewModeNamed(textOr(saved, QStringLiteral("dualViewMode"), QString())).value_or(DualViewMode::none);
    s.period2 = textOr(saved, QStringLiteral("period2"), s.period2);
    s.crosshairLinked = boolOr(saved, QStringLiteral("crosshairLinked"), s.crosshairLinked);
    const QJsonValue ratio = saved.value(QStringLiteral("splitRatio"));
    if (ratio.isDouble() && std::isfinite(ratio.toDouble()))
        s.splitRatio = ratio.toDouble();
    s.showGap = boolOr(saved, QStringLiteral("showGap"), s.showGap);
    s.showBi = boolOr(saved, QStringLiteral("showBi"), s.showBi);
    s.showZhongShu = boolOr(saved, QStringLiteral("showZhongShu"), s.showZhongShu);
    s.subIndicator = subIndicatorNamed(textOr(saved, QStringLiteral("subIndicator"), QString())).value_or(SubIndicator::macd);
    const QJsonValue count = saved.value(QStringLiteral("visibleCount"));
    // JSON numbers are doubles, so 79.6 is rounded to 80 before it is narrowed.
    if (count.isDouble() && std::isfinite(count.toDouble())) {
        // Far outside any sane count it is clamped like any other.
        s.visibleCount = jsonField::saturatedInteger<int>(std::round(count.toDouble()));
    }
    return s;
}

OrderedJson KLineViewSettings::toJson() const
{
    OrderedJson out;
    out.add(u"period", period)
        .add(u"dualViewMode", dualViewModeName(dualViewMode))
        .add(u"period2", period2)
        .add(u"crosshairLinked", crosshairLinked)
        .add(u"splitRatio", splitRatio)
        .add(u"showGap", showGap)
        .add(u"showBi", showBi)
        .add(u"showZhongShu", showZhongShu)
        .add(u"subIndicator", subIndicatorName(subIndicator));
    // Without a count the key is left out, and reading the object back leaves the optional empty
    // again.
    if (visibleCount)
        out.add(u"visibleCount", *visibleCount);
    return out;
}
