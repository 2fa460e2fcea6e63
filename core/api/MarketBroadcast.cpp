/*
 * Fetches the broadcast list over the socket and turns the reply into records. The decoded body
 * goes to the list parser, which builds the records and gives an empty list when an entry cannot
 * be read. A failure of the request itself is not caught here and reaches the awaiting caller.
 */
#include "core/api/MarketBroadcast.h"

#include "core/base/JsonField.h"
#include "core/base/Log.h"
#include "core/base/Timings.h"
#include "core/base/UnescapeUnicode.h"
#include "core/link/ServerRequest.h"

#include <QJsonArray>

using namespace jsonField;

MarketBroadcast MarketBroadcast::fromJson(const QJsonObject &o)
{
    MarketBroadcast b;
    b.id = readInteger(o, presentKey(o, QLatin1String("quotesId"), QLatin1String("QuotesId")));
    b.message = unescapeUnicode(readText(o, presentKey(o, QLatin1String("message"), QLatin1String("Message"))));
    const QJsonArray urls = readArray(o, QLatin1String("imageUrls"));
    // A number such as 12 becomes "12" through the variant; a null becomes empty text and keeps
    // its place in the list.
    for (const QJsonValue &url : urls)
        b.imageUrls.append(url.isString() ? url.toString() : url.toVariant().toString());
    b.createTime = readText(o, presentKey(o, QLatin1String("createTime"), QLatin1String("CreateTime")));
    b.good = readInteger(o, presentKey(o, QLatin1String("good"), QLatin1String("Good")));
    // When no flag is read, the entry counts as not liked.
    b.hasLiked = readOptionalBool(o, QLatin1String("hasLiked")).value_or(false);
    return b;
}

QList<MarketBroadcast> parseMarketBroadcasts(const QJsonValue &body)
{
    if (!body.isArray())
        return {};
    try {
        return parseList<MarketBroadcast>(body.toArray());
    } catch (const AppError &e) {
        // The reason is logged because the caller cannot tell this empty list from one the server
        // sent empty.
        logLine(QStringLiteral("[api] GetMarketBroadcast entry unreadable: ") + e.text());
        return {};
    }
}

QCoro::Task<QList<MarketBroadcast>> fetchMarketBroadcasts(SocketService &socket)
{
    NetSocketMessage request;
    request.DoAction = QStringLiteral("GetMarketBroadcast");
    const int timeoutMs = int(Timings::current().broadcastFetchTimeout.count());
    const NetSocketMessage reply = co_await requestOrFail(socket, std::move(request), QStringLiteral("加载失败"), timeoutMs);
    // A reply without a Body hands decodeBody a null value, so the empty optional is not read.
    co_return parseMarketBroadcasts(decodeBody(reply.Body.value_or(QJsonValue())));
}
