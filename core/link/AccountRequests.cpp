/*
 * Sends the account requests over the control channel and turns each reply into a result or an
 * AppError. The code request and the registration open the channel themselves and then wait a
 * moment, while the nickname change and the deletion demand a channel that is already up. Every
 * failed reply goes through one helper, which prefers the server's text to the fallback given by
 * the caller.
 */
#include "core/link/AccountRequests.h"

#include "core/base/AppError.h"
#include "core/base/Delay.h"
#include "core/base/Timings.h"
#include "core/link/SocketService.h"

namespace {

NetSocketMessage request(const QString &action, const QString &body)
{
    NetSocketMessage m;
    m.DoAction = action;
    m.Body = QJsonValue(body);
    return m;
}

// Refused, or timed out on the server's side.
bool refused(const NetSocketMessage &reply)
{
    // Success is optional and an absent one does not equal false, so a reply without it counts as
    // accepted unless it is a time-out.
    return reply.DoAction == QLatin1String("Timeout") || reply.Success == false;
}

AppError refusal(const NetSocketMessage &reply, const QString &fallback)
{
    const QString text = replyErrorText(reply);
    return AppError(text.isEmpty() ? fallback : text);
}

// The server takes these requests only a moment after the channel opened.
QCoro::Task<> connectAndSettle(SocketService &socket)
{
    if (!socket.connected())
        co_await socket.ensureConnected();
    // The state is asked again after the wait, since the end of ensureConnected is not taken as
    // proof of a connection.
    if (!socket.connected())
        throw AppError(QStringLiteral("未连接"));
    // The pause also runs when the channel was already up, because nothing here tells how long ago
    // it opened.
    co_await delay(Timings::current().accountRequestDelay);
}

void requireConnected(const SocketService &socket)
{
    if (!socket.connected())
        throw AppError(QStringLiteral("未连接"));
}

} // namespace

// The phone is taken by value, so the coroutine's frame owns the text across the suspensions.
QCoro::Task<bool> sendPhoneCode(SocketService &socket, QString phone)
{
    co_await connectAndSettle(socket);
    const NetSocketMessage reply = co_await socket.sendRequest(request(QStringLiteral("SendPhoneCode"), phone));
    // A time-out sent no code, whatever its Success says.
    if (refused(reply))
        throw refusal(reply, QStringLiteral("发送失败"));
    co_return true;
}

QCoro::Task<QString> registerRequest(SocketService &socket, QString phone, QString password, QString smsCode,
                                     std::optional<QString> inviteCode)
{
    co_await connectAndSettle(socket);
    NetSocketMessage m;
    m.DoAction = QStringLiteral("Reg");
    // The fields are added in a fixed order, and an invite code that was not given goes in as an
    // empty text, so its key is still there.
    m.OrderedBody = OrderedJson()
                        .add(u"UserPhone", phone)
                        .add(u"UserPass", password)
                        .add(u"UserCode", smsCode)
                        .add(u"InviteCode", inviteCode.value_or(QString()))
                        .add(u"Platform", QStringLiteral("macos"));
    const NetSocketMessage reply = co_await socket.sendRequest(std::move(m));
    if (refused(reply))
        throw refusal(reply, QStringLiteral("注册失败"));
    const QString text = replyErrorText(reply);
    co_return text.isEmpty() ? QStringLiteral("注册成功") : text;
}

QCoro::Task<QString> updateAccount(SocketService &socket, QString nickname)
{
    requireConnected(socket);
    const NetSocketMessage reply = co_await socket.sendRequest(request(QStringLiteral("UpdateAccount"), nickname));
    if (reply.Success == false)
        throw refusal(reply, QStringLiteral("修改失败"));
    // An empty Code is no answer: the name sent stands.
    const QString answered = reply.Code.value_or(QString());
    // With "Ann" sent, a Code of "Ann1" answers "Ann1", and an absent or empty Code answers "Ann".
    co_return answered.isEmpty() ? nickname : answered;
}

QCoro::Task<> deleteAccount(SocketService &socket)
{
    requireConnected(socket);
    const NetSocketMessage reply = co_await socket.sendRequest(request(QStringLiteral("DeleteAccount"), QStringLiteral("{}")));
    if (reply.Success == false)
        throw refusal(reply, QStringLiteral("注销失败"));
}
