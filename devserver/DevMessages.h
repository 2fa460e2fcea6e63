#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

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
// The operators' side (DevQuestionAdmin) reads and answers the same
// questions: a user's message marks its question unanswered ("sfdf" 0),
// counts it in "newCount1" and is announced to the operators.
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
        qint64 personId = 0; // 0: the server knows no user id for it
        QString account;     // the asker's nickname when it was asked
        QString title;
        QDateTime created;
        QList<Reply> replies;
        int unread = 0; // operator replies the user has not opened
        int sfdf = 0;      // 1: an operator has answered the last user message
        int newCount1 = 0; // user messages the operators have not answered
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
    // Every question, oldest first (the operators' side changes them).
    QList<Question> &all() { return m_questions; }
    Question *byId(qint64 id);
    // Adds an operator's answer: marks it answered and tells the user.
    void addOperatorReply(Question &question, const QString &content, const QString &imgs);
    // A message of the question's user, as if it had been sent; false when no such question.
    bool addUserMessage(qint64 questionId, const QString &content);
    // Adds a question as asked by someone; gives its id.
    qint64 addQuestion(Question question);
    // Tells the signed-in operators of a user's message ("NewMessageNotification").
    void setOperatorNotifier(std::function<void(qint64 questionId)> notify) { m_notifyOperators = std::move(notify); }

    static inline const QString answerPicture = QStringLiteral("/seed/operator-answer.png");

private:
    void getMessages(DevConnection &connection, const NetSocketMessage &request);
    void getDetail(DevConnection &connection, const NetSocketMessage &request);
    void send(DevConnection &connection, const NetSocketMessage &request, bool followUp);
    Question *owned(const QString &phone, qint64 id);
    void addReply(Question &question, const QString &content, const QString &imgs, int flag);
    void noteUserMessage(Question &question);

    DevSessions &m_sessions;
    DevObjectStorage &m_storage;
    QList<Question> m_questions;
    qint64 m_nextQuestion = 1;
    qint64 m_nextReply = 1;
    int m_operatorDelay = -1;
    std::function<void(qint64)> m_notifyOperators;
};
