#pragma once

#include <QString>

// A stock code in the server's form: trimmed; a market prefix ("sh", "sz",
// "bj", "hf", any case) lower-cased; six digits get the prefix of their market.
QString toServerCode(const QString &code);

// The code without a leading market prefix (any case), trimmed.
QString stripMarketPrefix(const QString &code);
