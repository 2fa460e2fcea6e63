/*
 * Completes a bare stock code with a market prefix and builds the cache key from the result.
 */
#include "screens/ai/AiStockCode.h"

#include "core/base/StockCode.h"

QString completedAiStockCode(const QString &code)
{
    const QString trimmed = code.trimmed();
    // A strip that changes the text means a prefix was already there.
    if (trimmed.isEmpty() || stripMarketPrefix(trimmed) != trimmed)
        return toServerCode(trimmed);
    // For example "000001" becomes "sz000001" and "600519" becomes "sh600519".
    QString market;
    switch (trimmed.front().unicode()) {
    case '0':
    case '3':
        market = QStringLiteral("sz");
        break;
    case '4':
    case '8':
        market = QStringLiteral("bj");
        break;
    default:
        market = QStringLiteral("sh");
        break;
    }
    // In the server's form, so that the request sends this very code.
    return toServerCode(market + trimmed);
}

QString aiCacheKey(const QString &completedCode)
{
    return QStringLiteral("ai_cache_") + completedCode;
}
