#pragma once

#include "admin/common/AdminListReply.h"

#include <QCoroTask>
#include <QStringList>
#include <optional>

class SocketService;

// The broadcast management's requests. Each fails with "未连接" when the
// socket service is not connected, and a refusal with the server's text or
// its own.

inline constexpr int broadcastPageSize = 20;

// "AdminQuotesList" {"page", "pageSize": 20}; "请求失败".
QCoro::Task<AdminListPage> fetchBroadcastPage(SocketService &socket, int page);
// "AdminAddQuotes" {"message", "imgs" joined by "|", "flag": 1}; "新增失败".
QCoro::Task<QJsonValue> addBroadcast(SocketService &socket, const QString &message, const QStringList &addresses);
// "AdminRemoveQuotes" {"quotesId"}; "删除失败".
QCoro::Task<QJsonValue> removeBroadcast(SocketService &socket, qint64 quotesId);
// "AdminLikeBroadcast" {"quotesId"}; "点赞失败". The count the server
// answered as "good" of an object body; none when it sent no number there
// (the count shown stays).
QCoro::Task<std::optional<qint64>> likeBroadcastAsOperator(SocketService &socket, qint64 quotesId);

// The "good" of a decoded like answer, when it is a number.
std::optional<qint64> answeredLikeCount(const QJsonValue &body);
