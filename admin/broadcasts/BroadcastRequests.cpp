/*
 * Builds the four broadcast requests and turns their replies into results. Each passes a JSON
 * request and a fallback error text to requestOrFail() and wraps the reply task in a decoder. The
 * four are plain functions that return a task, not coroutines, so their arguments are read into
 * the request before they return.
 */
#include "admin/broadcasts/BroadcastRequests.h"

#include "core/base/JsonField.h"
#include "core/link/ServerRequest.h"

#include <cmath>

namespace {
// Takes the task by value, so it lives in this coroutine's own frame until the body has arrived.
QCoro::Task<std::optional<qint64>> likeCount(QCoro::Task<QJsonValue> body)
{
    co_return answeredLikeCount(co_await std::move(body));
}
} // namespace

QCoro::Task<AdminListPage> fetchBroadcastPage(SocketService &socket, int page)
{
    return adminListPage(requestOrFail(
        socket,
        jsonTextRequest(QStringLiteral("AdminQuotesList"), OrderedJson().add(u"page", page).add(u"pageSize", broadcastPageSize)),
        QStringLiteral("请求失败")));
}

QCoro::Task<QJsonValue> addBroadcast(SocketService &socket, const QString &message, const QStringList &addresses)
{
    // Two addresses a and b go out as "a|b", the form the card splits again; no addresses give an
    // empty string.
    return decodedReplyBody(requestOrFail(socket,
                                          jsonTextRequest(QStringLiteral("AdminAddQuotes"), OrderedJson()
                                                                                                .add(u"message", message)
                                                                                                .add(u"imgs", addresses.join(u'|'))
                                                                                                .add(u"flag", 1)),
                                          QStringLiteral("新增失败")));
}

QCoro::Task<QJsonValue> removeBroadcast(SocketService &socket, qint64 quotesId)
{
    return decodedReplyBody(requestOrFail(
        socket, jsonTextRequest(QStringLiteral("AdminRemoveQuotes"), OrderedJson().add(u"quotesId", quotesId)),
        QStringLiteral("删除失败")));
}

QCoro::Task<std::optional<qint64>> likeBroadcastAsOperator(SocketService &socket, qint64 quotesId)
{
    return likeCount(decodedReplyBody(requestOrFail(
        socket, jsonTextRequest(QStringLiteral("AdminLikeBroadcast"), OrderedJson().add(u"quotesId", quotesId)),
        QStringLiteral("点赞失败"))));
}

std::optional<qint64> answeredLikeCount(const QJsonValue &body)
{
    // A body that is not an object turns into an empty one here, so "good" is undefined and the
    // answer is none. A count sent as the string "12" is no number either.
    const QJsonValue good = body.toObject().value(QLatin1String("good"));
    // Beyond 2^53 a count is no longer exact: such an answer counts as none.
    if (!good.isDouble() || !std::isfinite(good.toDouble()) || std::fabs(good.toDouble()) > 9.0e15)
        return std::nullopt;
    // The limit of 9.0e15 lies just below 2^53 and well inside qint64, so the rounded value fits.
    // 12.6 becomes 13.
    return jsonField::saturatedInteger<qint64>(std::round(good.toDouble()));
}
