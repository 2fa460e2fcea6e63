#include "core/base/NumberFormat.h"

#include <cmath>

namespace {
const QString noNumber = QStringLiteral("--");

QString fixed2(double value)
{
    return QString::number(value, 'f', 2);
}
} // namespace

QString formatPrice(double value)
{
    if (!std::isfinite(value))
        return noNumber;
    return fixed2(value);
}

QString formatPercent(double value)
{
    if (!std::isfinite(value))
        return noNumber;
    return (value >= 0 ? QStringLiteral("+") : QString()) + fixed2(value) + QStringLiteral("%");
}
