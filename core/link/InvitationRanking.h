#pragma once

#include <QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

class SocketService;

// One inviter of the ranking.
struct RankingEntry {
    QString name; // unescaped; "匿名用户" when the server names none
    qint64 inviteCount = 0;
    bool isMe = false;

    bool operator==(const RankingEntry &) const = default;
};

// The top inviters in the server's order and the caller's own count.
struct RankingResult {
    qint64 myInviteCount = 0;
    QList<RankingEntry> entries;

    // A body (an object, or its JSON text) as the server sends it. A body that
    // is not an object, or that cannot be read, gives the empty result.
    static RankingResult fromBody(const QJsonValue &body);
    // The same, with nothing for a body that is not a readable object.
    static std::optional<RankingResult> tryFromBody(const QJsonValue &body);
};

// "GetRanking" for the top ten. A refusal whose body cannot be read fails with
// the server's text or "加载排行榜失败"; a refusal that carries a ranking gives it.
QCoro::Task<RankingResult> getRanking(SocketService &socket);
