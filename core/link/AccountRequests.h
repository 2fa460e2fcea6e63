#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

class SocketService;

// The account requests of the control channel: SMS codes, registration (which
// also sets a new password for a known phone), nickname and deletion.

// "SendPhoneCode": connects first when needed. True, or fails with the server's text or "发送失败"
// (a refusal, or a reply whose DoAction is "Timeout").
QCoro::Task<bool> sendPhoneCode(SocketService &socket, QString phone);

// "Reg": connects first when needed. Answers the server's text or "注册成功";
// fails with the server's text or "注册失败". The password goes as typed.
QCoro::Task<QString> registerRequest(SocketService &socket, QString phone, QString password, QString smsCode,
                                     std::optional<QString> inviteCode = std::nullopt);

// "UpdateAccount": answers the nickname now in force (the reply's Code, else the one sent).
QCoro::Task<QString> updateAccount(SocketService &socket, QString nickname);

// "DeleteAccount" of the signed-in user.
QCoro::Task<> deleteAccount(SocketService &socket);
