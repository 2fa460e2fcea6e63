/*
 * Turns prices, volumes and bar times into label text; large figures are scaled first and then
 * share the fixed-decimal formatting with the rest.
 */
#include "chart/paint/ChartTextFormat.h"

#include <QLocale>
#include <cmath>

namespace chartText {

QString fixed(double value, int decimals)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (std::fabs(value) >= 1e21)
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    return QString::number(value, 'f', decimals);
}

QString largeNumber(double value)
{
    // Units are chosen before rounding, so 99999999 reads 10000.0万. Negative figures and NaN fail
    // both tests and reach fixed() unscaled.
    if (value >= 100000000)
        return fixed(value / 100000000, 1) + QStringLiteral("亿");
    if (value >= 10000)
        return fixed(value / 10000, 1) + QStringLiteral("万");
    return fixed(value, 0);
}

QString shortBarTime(const QString &time)
{
    if (time.size() > 15)
        return time.mid(5, 11);
    if (time.size() > 9)
        return time.mid(5, 5);
    return time;
}

} // namespace chartText
