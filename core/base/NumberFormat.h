#pragma once

#include <QString>

// Two decimals, "--" when there is no number (NaN or infinite).
QString formatPrice(double value);
// Signed percentage with two decimals: "+1.23%", "-0.50%", "--" when there is no number.
QString formatPercent(double value);
