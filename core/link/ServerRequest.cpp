/*
 * Sends one request through the socket service and turns an explicit refusal into a thrown error;
 * two helpers build envelopes with a text body.
 */
#include "core/link/ServerRequest.h"

#include "core/base/AppError.h"

QCoro::Task<NetSocketMessage> requestOrFail(SocketService &socket, NetSocketMessage request, QString fallbackError,
                                            int timeoutMs)
{
    if (!socket.connected())
        throw AppError(QStringLiteral("未连接"));
    const NetSocketMessage reply = co_await socket.sendRequest(std::move(request), timeoutMs);
    // An absent Success does not equal false, so a reply without it is returned like a success.
    if (reply.Success == false) {
        const QString text = replyErrorText(reply);
        throw AppError(text.isEmpty() ? fallbackError : text);
    }
    co_return reply;
}

NetSocketMessage textRequest(const QString &action, const QString &body)
{
    NetSocketMessage m;
    m.DoAction = action;
    m.Body = QJsonValue(body);
    return m;
}

NetSocketMessage jsonTextRequest(const QString &action, const OrderedJson &body)
{
    return textRequest(action, body.toJsonText());
}
