#include "screens/ai/AiStockCode.h"

#include <QStringList>

QString completedAiStockCode(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return trimmed;
    static const QStringList prefixes{QStringLiteral("sh"), QStringLiteral("sz"), QStringLiteral("bj"), QStringLiteral("hf")};
    for (const QString &prefix : prefixes)
        if (trimmed.startsWith(prefix, Qt::CaseInsensitive))
            return prefix + trimmed.mid(prefix.size());
    switch (trimmed.front().unicode()) {
    case '0':
    case '3':
        return QStringLiteral("sz") + trimmed;
    case '4':
    case '8':
        return QStringLiteral("bj") + trimmed;
    default:
        return QStringLiteral("sh") + trimmed;
    }
}

QString aiCacheKey(const QString &completedCode)
{
    return QStringLiteral("ai_cache_") + completedCode;
}
