#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One message of a question's conversation.
struct QuestionReply {
    QString content;
    qint64 flag = 0; // 1: an operator's
    QString imgs;    // picture addresses separated by ","

    bool fromOperator() const { return flag == 1; }
};

// One entry of "AdminQuestionsList", read leniently: numbers may come as
// text, absent keys take their defaults.
struct QuestionEntry {
    qint64 questionsId = 0;
    QString phone;
    QString account;
    qint64 personId = 0;
    QString title;
    QString createDate;
    QList<QuestionReply> replys;
    qint64 sfdf = 0; // 0: the operators still owe an answer
    qint64 newCount1 = 0; // user messages the operators have not seen

    static QuestionEntry fromJson(const QJsonObject &entry);
};

// The badge after a question's title: red "未回(n)"/"未回" while unanswered,
// blue "n条新消息" when answered with new user messages, else none.
struct QuestionBadge {
    QString text;
    bool unanswered = false; // red; else blue
};
std::optional<QuestionBadge> questionBadge(qint64 sfdf, qint64 newCount1);
