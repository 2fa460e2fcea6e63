#include "core/api/ApiService.h"

#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/JsonField.h"
#include "core/base/Log.h"
#include "core/link/ServerRequest.h"
#include "core/link/SocketService.h"

#include <QJsonArray>

namespace {
// Runs one operation; its failure is logged under its name and passed on.
template<typename T>
QCoro::Task<T> logged(const char *operation, QCoro::Task<T> task)
{
    try {
        co_return co_await std::move(task);
    } catch (const std::exception &e) {
        logLine(QStringLiteral("[api] %1 error: %2").arg(QLatin1String(operation), errorText(e)));
        throw;
    }
}

QJsonValue replyBody(const NetSocketMessage &reply)
{
    return decodeBody(reply.Body.value_or(QJsonValue()));
}

QCoro::Task<QList<MessageQuestion>> fetchMessages(SocketService &socket)
{
    const NetSocketMessage reply =
        co_await requestOrFail(socket, textRequest(QStringLiteral("UserGetMessages"), QString()), QStringLiteral("获取留言失败"));
    const QJsonValue body = replyBody(reply);
    co_return body.isArray() ? jsonField::parseList<MessageQuestion>(body.toArray()) : QList<MessageQuestion>();
}

QCoro::Task<MessageThread> fetchDetail(SocketService &socket, qint64 questionId)
{
    const NetSocketMessage reply = co_await requestOrFail(
        socket, jsonTextRequest(QStringLiteral("UserGetMessageDetail"), OrderedJson().add(u"questionsId", questionId)),
        QStringLiteral("获取详情失败"));
    const QJsonValue body = replyBody(reply);
    co_return MessageThread::fromJson(body.isObject() ? body.toObject() : QJsonObject(), questionId);
}

QCoro::Task<QList<VideoItem>> fetchVideos(SocketService &socket, int page)
{
    const OrderedJson body = OrderedJson().add(u"page", qint64(page)).add(u"pageSize", qint64(ApiService::videoPageSize));
    const NetSocketMessage reply =
        co_await requestOrFail(socket, jsonTextRequest(QStringLiteral("UserGetVideos"), body), QStringLiteral("获取视频列表失败"));
    co_return parseVideoPage(replyBody(reply));
}

QCoro::Task<qint64> sendVideoLike(SocketService &socket, qint64 vid)
{
    const NetSocketMessage reply = co_await requestOrFail(
        socket, jsonTextRequest(QStringLiteral("UserLikeVideo"), OrderedJson().add(u"vid", vid)), QStringLiteral("点赞失败"));
    const QJsonValue body = replyBody(reply);
    co_return body.isObject() ? jsonField::readInteger(body.toObject(), QLatin1String("good")) : 0;
}

QCoro::Task<std::optional<QString>> fetchVideoUrl(SocketService &socket, QString videoId)
{
    const NetSocketMessage reply = co_await requestOrFail(
        socket, jsonTextRequest(QStringLiteral("UserGetVideoUrl"), OrderedJson().add(u"videoId", videoId)),
        QStringLiteral("获取播放地址失败"));
    const QJsonValue body = replyBody(reply);
    if (!body.isObject())
        co_return std::nullopt;
    co_return jsonField::readOptionalText(body.toObject(), QLatin1String("url"));
}

QCoro::Task<bool> sendAndConfirm(SocketService &socket, NetSocketMessage request, QString fallback)
{
    co_await requestOrFail(socket, std::move(request), std::move(fallback));
    co_return true;
}
} // namespace

ApiService::ApiService(AppContext &context) : m_socket(context.get<SocketService>()) {}

QCoro::Task<QList<MessageQuestion>> ApiService::getMyMessages()
{
    return logged("getMyMessages", fetchMessages(m_socket));
}

QCoro::Task<MessageThread> ApiService::getMessageDetail(qint64 questionId)
{
    return logged("getMessageDetail", fetchDetail(m_socket, questionId));
}

QCoro::Task<bool> ApiService::sendMessage(QString content, QStringList addresses)
{
    const OrderedJson body = OrderedJson().add(u"content", content).add(u"imgs", addresses.join(QLatin1Char(',')));
    return logged("sendMessage", sendAndConfirm(m_socket, jsonTextRequest(QStringLiteral("UserSendMessage"), body),
                                                QStringLiteral("发送失败")));
}

QCoro::Task<bool> ApiService::sendReply(qint64 questionId, QString content, QStringList addresses)
{
    const OrderedJson body = OrderedJson()
                                 .add(u"questionsId", questionId)
                                 .add(u"content", content)
                                 .add(u"imgs", addresses.join(QLatin1Char(',')));
    return logged("sendReply", sendAndConfirm(m_socket, jsonTextRequest(QStringLiteral("UserSendReply"), body),
                                              QStringLiteral("回复失败")));
}

QCoro::Task<bool> ApiService::likeBroadcast(qint64 quotesId)
{
    return logged("likeBroadcast",
                  sendAndConfirm(m_socket, jsonTextRequest(QStringLiteral("UserLikeBroadcast"), OrderedJson().add(u"quotesId", quotesId)),
                                 QStringLiteral("点赞失败")));
}

QCoro::Task<QList<VideoItem>> ApiService::getVideos(int page)
{
    return logged("getVideos", fetchVideos(m_socket, page));
}

QCoro::Task<qint64> ApiService::likeVideo(qint64 vid)
{
    return logged("likeVideo", sendVideoLike(m_socket, vid));
}

QCoro::Task<std::optional<QString>> ApiService::getVideoUrl(QString videoId)
{
    return logged("getVideoUrl", fetchVideoUrl(m_socket, std::move(videoId)));
}
