#pragma once

#include <QString>

// Number and time texts of the chart's labels.
namespace chartText {

// A value with fixed decimals; "NaN" for no number, and the shortest form from
// a magnitude of 10^21 on.
QString fixed(double value, int decimals);
// Volumes and other large figures: "亿" from 10^8, "万" from 10^4, one decimal; else whole.
QString largeNumber(double value);
// A bar's time text for the axis: "2024-01-05 10:30:00" → "01-05 10:30", "2024-01-05" → "01-05".
QString shortBarTime(const QString &time);

} // namespace chartText
