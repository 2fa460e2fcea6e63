/*
 * Asks the server for matching or popular stocks and turns the JSON replies into typed lists. Both
 * requests check the connection, send one message with a time limit, decode the reply's body and
 * pass it to a parser. The parsers share readList, which gives the whole list or an empty one.
 */
#include "screens/StockSearch.h"

#include "core/AppError.h"
#include "core/JsonField.h"
#include "core/SocketService.h"
#include "core/Timings.h"
#include "core/UnescapeUnicode.h"

#include <QJsonArray>
#include <QJsonObject>

namespace stockSearch {

namespace {

// The first of the two spellings that is present; throws when one holds the wrong type.
QString textOf(const QJsonObject &object, QLatin1StringView first, QLatin1StringView second)
{
    // The second spelling is read only when the first is absent, so the order of the arguments
    // decides when both are there.
    if (auto value = jsonField::readOptionalText(object, first))
        return *value;
    return jsonField::readText(object, second);
}

// Each element through read; one that is not an object, or that read throws on, voids the list.
template<typename T, typename Read>
QList<T> readList(const QJsonValue &body, Read read)
{
    if (!body.isArray())
        return {};
    QList<T> out;
    try {
        for (const QJsonValue &element : body.toArray()) {
            if (!element.isObject())
                return {};
            // Ten good elements followed by a bad one give an empty list, not ten entries. Only
            // AppError is absorbed here; other exceptions pass through.
            out.append(read(element.toObject()));
        }
    } catch (const AppError &) {
        return {};
    }
    return out;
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
    return readList<StockRef>(body, [](const QJsonObject &o) {
        // The market is lower-cased to keep the rule of StockRef: SH and sh both become sh.
        return StockRef{
            .market = textOf(o, QLatin1StringView("Market"), QLatin1StringView("market")).toLower(),
            .code = textOf(o, QLatin1StringView("Code"), QLatin1StringView("code")),
            .name = unescapeUnicode(textOf(o, QLatin1StringView("Name"), QLatin1StringView("name"))),
        };
    });
}

QList<HotStock> parseHotStocks(const QJsonValue &body)
{
    return readList<HotStock>(body, [](const QJsonObject &o) {
        std::optional<qint64> count = jsonField::readOptionalInteger(o, QLatin1StringView("count"));
        if (!count)
            count = jsonField::readInteger(o, QLatin1StringView("Count"));
        return HotStock{
            .code = textOf(o, QLatin1StringView("code"), QLatin1StringView("Code")),
            .name = unescapeUnicode(textOf(o, QLatin1StringView("name"), QLatin1StringView("Name"))),
            .count = *count,
        };
    });
}

// The keyword is taken by value because the coroutine needs its own copy. Callers get an exception
// when unconnected or refused, but an empty list both for no match and for a body that cannot be
// read.
QCoro::Task<QList<StockRef>> searchStock(SocketService &socket, QString keyword)
{
    if (!socket.connected())
        throw AppError(QStringLiteral("未连接"));
    const NetSocketMessage reply =
        co_await socket.sendRequest(request(QStringLiteral("SearchStock"), keyword.trimmed()), timeoutMs());
    if (reply.Success == false) {
        const QString text = replyErrorText(reply);
        throw AppError(text.isEmpty() ? QStringLiteral("搜索失败") : text);
    }
    co_return parseStockRefs(decodeBody(reply.Body.value_or(QJsonValue())));
}

QCoro::Task<QList<HotStock>> getHotStocks(SocketService &socket)
{
    if (!socket.connected())
        throw AppError(QStringLiteral("未连接"));
    // The number of stocks wanted travels as decimal text in the body.
    const NetSocketMessage reply =
        co_await socket.sendRequest(request(QStringLiteral("GetHotStocks"), QString::number(hotStockCount)), timeoutMs());
    co_return parseHotStocks(decodeBody(reply.Body.value_or(QJsonValue())));
}

} // namespace stockSearch
