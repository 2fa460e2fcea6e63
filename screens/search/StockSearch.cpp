/*
 * Turns the socket's stock replies into typed records. Each query first requires a connection,
 * sends one action with a shared timeout, and passes the decoded body to readList; the fromJson
 * functions at the end read one element each. A missing connection or a refused search is thrown
 * to the caller, while an unreadable list just comes back empty.
 */
#include "screens/search/StockSearch.h"

#include "core/base/AppError.h"
#include "core/base/JsonField.h"
#include "core/link/SocketService.h"
#include "core/base/Timings.h"
#include "core/base/UnescapeUnicode.h"

#include <QJsonArray>
#include <QJsonObject>

namespace stockSearch {

namespace {

// Accepts two spellings of a key, so replies in either casing can be read.
QString textOf(const QJsonObject &object, QLatin1StringView first, QLatin1StringView second)
{
    return jsonField::readText(object, jsonField::presentKey(object, first, second));
}

// A body that is not a list, or one element that cannot be read, gives no stocks.
template<typename T>
QList<T> readList(const QJsonValue &body)
{
    if (!body.isArray())
        return {};
    try {
        // All or nothing: if the third element is bad, the two before it are dropped as well.
        return jsonField::parseList<T>(body.toArray());
    } catch (const AppError &) {
        return {};
    }
}

int timeoutMs()
{
    return int(Timings::current().stockSearchRequestTimeout.count());
}

NetSocketMessage request(const QString &action, const QString &body)
{
    NetSocketMessage m;
    m.DoAction = action;
    m.Body = body;
    return m;
}

} // namespace

QList<StockRef> parseStockRefs(const QJsonValue &body)
{
    return readList<StockRef>(body);
}

QList<HotStock> parseHotStocks(const QJsonValue &body)
{
    return readList<HotStock>(body);
}

// The keyword is taken by value so that it lives in the coroutine across the await; the socket is
// only referenced and must outlive it.
QCoro::Task<QList<StockRef>> searchStock(SocketService &socket, QString keyword)
{
    if (!socket.connected())
        throw AppError(QStringLiteral("未连接"));
    const NetSocketMessage reply =
        co_await socket.sendRequest(request(QStringLiteral("SearchStock"), keyword.trimmed()), timeoutMs());
    if (reply.Success == false)
        throw replyRefusal(reply, QStringLiteral("搜索失败"));
    co_return parseStockRefs(decodeBody(reply.Body.value_or(QJsonValue())));
}

QCoro::Task<QList<HotStock>> getHotStocks(SocketService &socket)
{
    if (!socket.connected())
        throw AppError(QStringLiteral("未连接"));
    // The body carries the wanted number of stocks as text, here "15".
    const NetSocketMessage reply =
        co_await socket.sendRequest(request(QStringLiteral("GetHotStocks"), QString::number(hotStockCount)), timeoutMs());
    co_return parseHotStocks(decodeBody(reply.Body.value_or(QJsonValue())));
}

} // namespace stockSearch

StockRef StockRef::fromJson(const QJsonObject &o)
{
    using stockSearch::textOf;
    // The lower-case market can be joined with the code for watchlist lookups: "SH" and "603121"
    // give "sh603121".
    return StockRef{
        .market = textOf(o, QLatin1StringView("Market"), QLatin1StringView("market")).toLower(),
        .code = textOf(o, QLatin1StringView("Code"), QLatin1StringView("code")),
        .name = unescapeUnicode(textOf(o, QLatin1StringView("Name"), QLatin1StringView("name"))),
    };
}

HotStock HotStock::fromJson(const QJsonObject &o)
{
    using stockSearch::textOf;
    // Unlike the market above, the code keeps its casing and any prefix it came with.
    return HotStock{
        .code = textOf(o, QLatin1StringView("code"), QLatin1StringView("Code")),
        .name = unescapeUnicode(textOf(o, QLatin1StringView("name"), QLatin1StringView("Name"))),
        .count = jsonField::readInteger(o, jsonField::presentKey(o, QLatin1StringView("count"), QLatin1StringView("Count"))),
    };
}
