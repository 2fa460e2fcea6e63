/*
 * Keeps a small fixed table of stocks and looks them up by their whole code, market letters
 * included; nameOf builds on find and makes up a name when the table has none.
 */
#include "devserver/KnownStocks.h"

namespace knownStocks {

const QList<KnownStock> &all()
{
    // Built at the first call and never changed, so the pointers find returns stay good.
    static const QList<KnownStock> stocks{
        {QStringLiteral("sh600519"), QStringLiteral("贵州茅台"), 1688.00},
        {QStringLiteral("sh600036"), QStringLiteral("招商银行"), 33.52},
        {QStringLiteral("sh601318"), QStringLiteral("中国平安"), 45.18},
        {QStringLiteral("sh600000"), QStringLiteral("浦发银行"), 7.83},
        {QStringLiteral("sz000001"), QStringLiteral("平安银行"), 10.92},
        {QStringLiteral("sz000858"), QStringLiteral("五粮液"), 142.60},
        {QStringLiteral("sz300750"), QStringLiteral("宁德时代"), 189.30},
        {QStringLiteral("sz002594"), QStringLiteral("比亚迪"), 221.45},
        {QStringLiteral("bj830799"), QStringLiteral("艾融软件"), 19.86},
    };
    return stocks;
}

const KnownStock *find(const QString &code)
{
    for (const KnownStock &k : all())
        if (k.code == code)
            return &k;
    return nullptr;
}

QString nameOf(const QString &code)
{
    if (const KnownStock *k = find(code))
        return k->name;
    // An unlisted "sh601999" becomes "模拟1999".
    return QStringLiteral("模拟") + code.right(4);
}

} // namespace knownStocks
