#pragma once

#include "screens/search/HotStock.h"
#include "screens/search/StockRef.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QList>

class SocketService;

// The server's stock search and hot-stock list.
namespace stockSearch {

inline constexpr int hotStockCount = 15;

// The stocks matching the keyword (trimmed before sending). Fails with
// "未连接" when the control channel is down, with the server's text or
// "搜索失败" when it refuses.
QCoro::Task<QList<StockRef>> searchStock(SocketService &socket, QString keyword);

// The hot stocks, read from the reply whatever its Success.
QCoro::Task<QList<HotStock>> getHotStocks(SocketService &socket);

// A decoded reply body: a list of objects gives its records; anything else,
// or an element that cannot be read, gives an empty list.
QList<StockRef> parseStockRefs(const QJsonValue &body);
QList<HotStock> parseHotStocks(const QJsonValue &body);

} // namespace stockSearch
