/*
 * Requests the inviter ranking and reads it strictly inside but leniently at the edge. The inner
 * readers throw on a wrong shape, tryFromBody turns that into nothing, and fromBody turns nothing
 * into an empty ranking. The request uses the middle form, because it must tell an unreadable body
 * from a ranking that has no entries.
 */
#include "core/link/InvitationRanking.h"

#include "core/base/AppError.h"
#include "core/base/JsonField.h"
#include "core/base/Timings.h"
#include "core/base/UnescapeUnicode.h"
#include "core/link/SocketService.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

using namespace jsonField;

RankingEntry entryFrom(const QJsonObject &o)
{
    RankingEntry entry;
    const std::optional<QString> name = readOptionalText(o, presentKey(o, QLatin1StringView("name"), QLatin1StringView("Name")));
    entry.name = unescapeUnicode(name.value_or(QStringLiteral("匿名用户")));
    entry.inviteCount = readInteger(o, presentKey(o, QLatin1StringView("inviteCount"), QLatin1StringView("InviteCount")));
    // An absent flag counts as false, so an entry is the caller's own only when the server says
    // so.
    entry.isMe = readOptionalBool(o, presentKey(o, QLatin1StringView("isMe"), QLatin1StringView("IsMe"))).value_or(false);
    return entry;
}

RankingResult read(const QJsonValue &body)
{
    // The body may arrive as an object or as its JSON text; both are brought to one form before
    // the check.
    const QJsonValue decoded = decodeBody(body);
    if (!decoded.isObject())
        throw AppError(QStringLiteral("ranking: expected object"));
    const QJsonObject o = decoded.toObject();
    RankingResult result;
    result.myInviteCount = readInteger(o, presentKey(o, QLatin1StringView("myInviteCount"), QLatin1StringView("MyInviteCount")));
    const QJsonArray list = readArray(o, QLatin1StringView("ranking"));
    for (qsizetype i = 0; i < list.size(); ++i) {
        // One entry that is not an object rejects the whole ranking, so no list with silent gaps
        // or shifted places comes out.
        if (!list.at(i).isObject())
            throw AppError(QStringLiteral("ranking[%1]: expected object").arg(i));
        result.entries.append(entryFrom(list.at(i).toObject()));
    }
    return result;
}

} // namespace

RankingResult RankingResult::fromBody(const QJsonValue &body)
{
    return tryFromBody(body).value_or(RankingResult());
}

std::optional<RankingResult> RankingResult::tryFromBody(const QJsonValue &body)
{
    try {
        return read(body);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QCoro::Task<RankingResult> getRanking(SocketService &socket)
{
    if (!socket.connected())
        throw AppError(QStringLiteral("未连接"));
    NetSocketMessage request;
    request.DoAction = QStringLiteral("GetRanking");
    request.Body = QJsonValue(QStringLiteral("10"));
    const int timeout = int(Timings::current().rankingRequestTimeout.count());
    const NetSocketMessage reply = co_await socket.sendRequest(std::move(request), timeout);
    // A missing Body becomes a null value, which is not an object and so gives nothing.
    const std::optional<RankingResult> result = RankingResult::tryFromBody(reply.Body.value_or(QJsonValue()));
    // A refusal without a ranking is a failed load, not an empty ranking.
    if (reply.Success == false && !result) {
        const QString text = replyErrorText(reply);
        throw AppError(text.isEmpty() ? QStringLiteral("加载排行榜失败") : text);
    }
    // An unreadable body ends as the empty ranking here when the reply was not an explicit
    // refusal.
    co_return result.value_or(RankingResult());
}
