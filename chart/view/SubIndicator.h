#pragma once

#include <QString>
#include <optional>

// What the sub-chart under the candles shows.
enum class SubIndicator { macd, vol };

// The member name, as the view settings store it.
inline QString subIndicatorName(SubIndicator indicator)
{
    return indicator == SubIndicator::vol ? QStringLiteral("vol") : QStringLiteral("macd");
}

// Absent for a text that names no member.
inline std::optional<SubIndicator> subIndicatorNamed(const QString &name)
{
    if (name == QLatin1String("macd"))
        return SubIndicator::macd;
    if (name == QLatin1String("vol"))
        return SubIndicator::vol;
    return std::nullopt;
}
