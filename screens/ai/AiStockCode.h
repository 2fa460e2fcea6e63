#pragma once

#include <QString>

// The AI page's stock with its market: the code it asks for, the one results
// name and the one they are cached under. A code with a market prefix ("sh",
// "sz", "bj", "hf", any case) is kept; any other gets one by its first digit:
// "sh" (6 and the rest), "sz" (0, 3) or "bj" (4, 8). Then in the server's
// form (trimmed, lower case). The empty text stays empty.
QString completedAiStockCode(const QString &code);

// "ai_cache_" + the completed code.
QString aiCacheKey(const QString &completedCode);
