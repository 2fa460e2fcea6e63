#include "core/session/OperatorLogin.h"

#include "core/base/AppError.h"
#include "core/base/JsonField.h"
#include "core/base/OrderedJson.h"
#include "core/link/SocketService.h"

QCoro::Task<QJsonObject> adminLogin(SocketService &socket, QString account, QString password, QString imageCode)
{
    if (!socket.connected())
        throw AppError(QStringLiteral("未连接"));
    OrderedJson body;
    body.add(u"account", account).add(u"password", password);
    if (!imageCode.isEmpty())
        body.add(u"imageCode", imageCode);
    NetSocketMessage request;
    request.DoAction = QStringLiteral("AdminLogin");
    request.Body = body.toJsonText();
    const NetSocketMessage reply = co_await socket.sendRequest(request);
    if (reply.Success == false) {
        const QString text = replyErrorText(reply);
        throw AppError(text.isEmpty() ? QStringLiteral("登录失败") : text);
    }
    const QJsonValue decoded = decodeBody(reply.Body.value_or(QJsonValue()));
    co_return decoded.isObject() ? decoded.toObject() : QJsonObject();
}

OperatorInfo operatorFromLoginReply(const QString &account, const QJsonObject &reply)
{
    OperatorInfo info;
    info.account = account;
    info.qx = jsonField::textForm(reply.value(QLatin1String("qx")));
    info.aid = jsonField::readInteger(reply, QLatin1StringView("aid"));
    info.token = jsonField::textForm(reply.value(QLatin1String("token")));
    return info;
}
