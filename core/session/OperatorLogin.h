#pragma once

#include "core/session/OperatorInfo.h"

#include <QCoroTask>
#include <QJsonObject>

class SocketService;

// "AdminLogin" with account, password and, when not empty, the captcha answer.
// Gives the reply's body object (empty when the body is no object); fails with
// "未连接", the server's text or "登录失败".
QCoro::Task<QJsonObject> adminLogin(SocketService &socket, QString account, QString password, QString imageCode);

// The operator of a sign-in reply: "qx" and "token" in their text form (a
// number such as 6 becomes "6"; absent or null the empty text), "aid" a JSON
// integer (0 when absent; another type throws AppError).
OperatorInfo operatorFromLoginReply(const QString &account, const QJsonObject &reply);
