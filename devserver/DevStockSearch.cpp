#include "devserver/DevStockSearch.h"

#include "devserver/DevConnection.h"
#include "devserver/DevServer.h"
#include "devserver/KnownStocks.h"

namespace {

// Every other stock's name travels escaped.
QString wireName(qsizetype index, const QString &name)
{
    return index % 2 ? escapedName(name) : name;
}

// Known codes always carry their market.
QString bareCode(const KnownStock &stock)
{
    return stock.code.mid(2);
}

bool matches(const KnownStock &stock, const QString &keyword)
{
    return stock.code.contains(keyword, Qt::CaseInsensitive) || stock.name.contains(keyword);
}

} // namespace

QString escapedName(const QString &name)
{
    QString out;
    for (QChar c : name)
        out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return out;
}

void installStockSearchHandlers(DevServer &server)
{
    server.setHandler(QStringLiteral("SearchStock"), [](DevConnection &connection, const NetSocketMessage &request) {
        const QString keyword = request.Body.value_or(QJsonValue()).toString().trimmed();
        OrderedJsonArray found;
        const QList<KnownStock> &stocks = knownStocks::all();
        for (qsizetype i = 0; i < stocks.size() && !keyword.isEmpty(); ++i) {
            const KnownStock &stock = stocks[i];
            if (!matches(stock, keyword))
                continue;
            found.append(OrderedJson()
                             .add(u"Market", stock.code.left(2).toUpper())
                             .add(u"Code", bareCode(stock))
                             .add(u"Name", wireName(i, stock.name)));
        }
        connection.reply(request, true, QJsonValue(QString::fromUtf8(found.toJson())));
    });

    server.setHandler(QStringLiteral("GetHotStocks"), [](DevConnection &connection, const NetSocketMessage &request) {
        const qsizetype wanted = request.Body.value_or(QJsonValue()).toString().toInt();
        const QList<KnownStock> &stocks = knownStocks::all();
        OrderedJsonArray hot;
        for (qsizetype i = 0; i < std::min(wanted, stocks.size()); ++i) {
            const KnownStock &stock = stocks[i];
            // Shanghai codes go out bare, as the server sometimes sends them.
            const QString code = stock.code.startsWith(QLatin1String("sh")) ? bareCode(stock) : stock.code;
            hot.append(OrderedJson()
                           .add(u"code", code)
                           .add(u"name", wireName(i, stock.name))
                           .add(u"count", qint64(1280 / (i + 1))));
        }
        connection.reply(request, true, QJsonValue(QString::fromUtf8(hot.toJson())));
    });
}
