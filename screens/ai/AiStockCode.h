#pragma once

#include <QString>

// The AI page's stock with its market, the form in which results name it and
// under which they are cached: trimmed; a market prefix ("sh", "sz", "bj",
// "hf", any case) lower-cased; otherwise by the first digit "sh" (6 and the
// rest), "sz" (0, 3) or "bj" (4, 8). The empty text stays empty.
QString completedAiStockCode(const QString &code);

// "ai_cache_" + the completed code.
QString aiCacheKey(const QString &completedCode);
