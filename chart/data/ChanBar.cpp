/*
 * Reads one bar key by key, with wrong types reported by exception; B stays a default KLineBar
 * when readOptionalObject gives no object for it.
 */
#include "chart/data/ChanBar.h"

#include "core/base/JsonField.h"

ChanBar ChanBar::fromJson(const QJsonObject &o)
{
    using namespace jsonField;
    ChanBar bar;
    bar.H = readDouble(o, QLatin1StringView("H"));
    bar.L = readDouble(o, QLatin1StringView("L"));
    const QLatin1StringView rawKey("B");
    if (const auto raw = readOptionalObject(o, rawKey))
        bar.B = nested(rawKey, [&] { return KLineBar::fromJson(*raw); });
    bar.I = readInteger(o, QLatin1StringView("I"));
    readOptionalBool(o, QLatin1StringView("C")); // checked, not kept
    return bar;
}
