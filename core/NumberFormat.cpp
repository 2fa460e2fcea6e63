#include "core/NumberFormat.h"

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
    // Negative zero passes the ">= 0" test but prints its minus sign; adding zero drops it.
    value += 0.0;
    return (value >= 0 ? QStringLiteral("+") : QString()) + fixed2(value) + QStringLiteral("%");
}
