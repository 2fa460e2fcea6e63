/*
 * Fetches a captcha picture in one request, after connecting if necessary and giving the server a
 * moment to settle.
 */
#include "core/link/ImageCaptcha.h"

#include "core/base/AppError.h"
#include "core/base/Delay.h"
#include "core/link/SocketService.h"
#include "core/base/Timings.h"

QCoro::Task<QString> getImageCode(SocketService &socket)
{
    // The guarded pointer turns null if the service is destroyed while this coroutine is
    // suspended, so it is tested after the waits before the socket is used again.
    QPointer<SocketService> self(&socket);
    if (!socket.connected())
        co_await socket.ensureConnected();
    if (!self || !socket.connected())
        throw AppError(QStringLiteral("未连接"));
    // The server is not ready for requests right after the channel opens.
    co_await delay(Timings::current().captchaAfterConnect);
    if (!self)
        throw AppError(QStringLiteral("未连接"));

    NetSocketMessage request;
    request.DoAction = QStringLiteral("GetImageCode");
    request.Body = QJsonValue(QString());
    const NetSocketMessage reply = co_await socket.sendRequest(request);
    // An absent Success passes as accepted; only an explicit false or a time-out leads to the
    // error below.
    if (reply.DoAction != QLatin1String("Timeout") && reply.Success != false)
        co_return replyErrorText(reply);
    const QString text = replyErrorText(reply);
    throw AppError(text.isEmpty() ? QStringLiteral("获取验证码失败") : text);
}
