#pragma once

#include "core/api/MessageRecords.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class AppContext;
class SocketService;

// The thin request service of the user screens (messages, and later the
// broadcasts and videos) over the process's socket service. Each operation
// logs its failure as "[api] <operation> error: …" and passes it on.
class ApiService {
public:
    explicit ApiService(AppContext &context);
    explicit ApiService(SocketService &socket) : m_socket(socket) {}

    // "UserGetMessages": the user's questions, in reply order.
    QCoro::Task<QList<MessageQuestion>> getMyMessages();
    // "UserGetMessageDetail" {"questionsId"}: one question's messages.
    QCoro::Task<MessageThread> getMessageDetail(qint64 questionId);
    // "UserSendMessage" {"content", "imgs"}: a new question.
    QCoro::Task<bool> sendMessage(QString content, QStringList addresses);
    // "UserSendReply" {"questionsId", "content", "imgs"}: a follow-up.
    QCoro::Task<bool> sendReply(qint64 questionId, QString content, QStringList addresses);

    SocketService &socket() { return m_socket; }

private:
    SocketService &m_socket;
};
