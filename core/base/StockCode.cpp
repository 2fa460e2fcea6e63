/*
 * Converts stock codes between the bare form and the one with a market prefix; both directions
 * share one prefix table.
 */
#include "core/base/StockCode.h"

#include <QRegularExpression>

namespace {
const QLatin1StringView marketPrefixes[] = {QLatin1StringView("sh"), QLatin1StringView("sz"), QLatin1StringView("bj"),
                                            QLatin1StringView("hf")};

bool hasMarketPrefix(const QString &code)
{
    for (QLatin1StringView prefix : marketPrefixes)
        if (code.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    return false;
}
} // namespace

QString toServerCode(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return trimmed;
    // Comes before the digit test, so a code that already has a prefix never gets a second one:
    // "SH612345" becomes "sh612345".
    if (hasMarketPrefix(trimmed))
        return trimmed.toLower();
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    if (!sixDigits.match(trimmed).hasMatch())
        return trimmed;
    // The first digit picks the market: "312345" becomes "sz312345", while "512345" matches no
    // case and stays bare.
    switch (trimmed.front().unicode()) {
    case '6': return QStringLiteral("sh") + trimmed;
    case '0':
    case '3': return QStringLiteral("sz") + trimmed;
    case '4':
    case '8': return QStringLiteral("bj") + trimmed;
    default: return trimmed;
    }
}

QString stripMarketPrefix(const QString &code)
{
    return (hasMarketPrefix(code) ? code.mid(2) : code).trimmed();
}
