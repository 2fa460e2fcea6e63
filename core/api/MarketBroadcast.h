#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

class SocketService;

// One entry of the operators' market commentary ("GetMarketBroadcast").
struct MarketBroadcast {
    qint64 id = 0;
    QString message; // "\u" escapes already turned into characters
    QStringList imageUrls; // used as sent
    QString createTime;    // shown as sent
    qint64 good = 0;       // likes as the server counted them
    bool hasLiked = false; // this user had liked it when the list was fetched

    // Throws AppError when a key holds a value of the wrong type.
    static MarketBroadcast fromJson(const QJsonObject &o);
};

// The entries of a decoded reply body in server order: a list of entries,
// else nothing; any entry of the wrong shape gives nothing at all.
QList<MarketBroadcast> parseMarketBroadcasts(const QJsonValue &body);

// "GetMarketBroadcast" with its own time-out (Timings::broadcastFetchTimeout).
// "未连接" when the link is down; a refused reply fails as well (a failed
// load, not an empty list).
QCoro::Task<QList<MarketBroadcast>> fetchMarketBroadcasts(SocketService &socket);
