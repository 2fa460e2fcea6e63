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
