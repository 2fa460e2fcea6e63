#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The date-time texts the server writes ("2024-03-07 09:05:00", ISO 8601
// with or without "T", fraction and zone); none when the text does not parse.
std::optional<QDateTime> parseServerDateTime(const QString &text);

// One question of the user's list ("UserGetMessages").
struct MessageQuestion {
    qint64 id = 0;
    QString title;
    QDateTime createDate;
    std::optional<QDateTime> replyDate;
    qint64 replyCount = 0;
    bool hasNewReply = false;

    // Throws AppError when a key holds a value of the wrong type.
    static MessageQuestion fromJson(const QJsonObject &o);
};

// One message of a conversation, the user's or an operator's.
struct MessageReply {
    qint64 replyId = 0;
    QString content;
    std::optional<QDateTime> replyDate;
    bool fromOperator = false;
    QString imgs; // addresses separated by ","

    static MessageReply fromJson(const QJsonObject &o);
};

// A question with its messages in order ("UserGetMessageDetail").
struct MessageThread {
    qint64 questionId = 0;
    QString title;
    QDateTime createDate;
    QList<MessageReply> replies;

    // The id asked for stands in when the reply names none.
    static MessageThread fromJson(const QJsonObject &o, qint64 askedId);
};
