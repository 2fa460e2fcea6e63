#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class DevConnection;
class DevObjectStorage;
class DevServer;
class DevSessions;
struct NetSocketMessage;

// The users' questions to the operators: "UserGetMessages",
// "UserGetMessageDetail", "UserSendMessage" and "UserSendReply", each for the
// signed-in account only. A stand-in operator answers every message after a
// delay with a text and a picture and pushes "NewReplyNotification" to the
// user. The first seeded account starts with a conversation with pictures.
class DevMessages : public QObject {
    Q_OBJECT
public:
    struct Reply {
        qint64 replyId = 0;
        QString content;
        QDateTime date;
        int flag = 0; // 1: from an operator
        QString imgs;
    };
    struct Question {
        qint64 id = 0;
        QString phone;
        QString title;
        QDateTime created;
        QList<Reply> replies;
        int unread = 0; // operator replies the user has not opened
    };

    DevMessages(DevSessions &sessions, DevObjectStorage &storage, QObject *parent = nullptr);

    void install(DevServer &server);
    // The conversation of the first seeded account, its pictures put into storage.
    void seed(const QString &phone);

    // The operator's delay; below 0 (the default) the operator does not answer.
    void setOperatorDelay(int ms) { m_operatorDelay = ms; }
    // Answers the newest question of the user now, as an operator does.
    void answerAsOperator(qint64 questionId);

    QList<Question> questionsOf(const QString &phone) const;

    static inline const QString answerPicture = QStringLiteral("/seed/operator-answer.png");

private:
    void getMessages(DevConnection &connection, const NetSocketMessage &request);
    void getDetail(DevConnection &connection, const NetSocketMessage &request);
    void send(DevConnection &connection, const NetSocketMessage &request, bool followUp);
    Question *owned(const QString &phone, qint64 id);
    void addReply(Question &question, const QString &content, const QString &imgs, int flag);

    DevSessions &m_sessions;
    DevObjectStorage &m_storage;
    QList<Question> m_questions;
    qint64 m_nextQuestion = 1;
    qint64 m_nextReply = 1;
    int m_operatorDelay = -1;
};
