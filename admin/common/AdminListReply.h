#pragma once

#include "core/link/NetSocketMessage.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>

// One page of a back-office list: its entries in reply order and the total.
struct AdminListPage {
    QList<QJsonObject> list; // an entry that is no object reads as an empty one
    qint64 totalCount = 0;
};

// Reads the reply of every back-office list request. A refusal fails with
// the server's text, else "请求失败"; a body that is no object gives no
// entries and 0; "list" and "totalCount" absent or null give the same, of
// another type they fail. A total loses its fraction and, past the range of
// qint64, is the nearest end of it.
AdminListPage parseAdminListReply(const NetSocketMessage &reply);

// Awaits a request's reply and reads it as a list. Request functions hand
// their request over as a task made outside any co_await: GCC 12 may destroy
// temporaries of a co_await expression twice.
QCoro::Task<AdminListPage> adminListPage(QCoro::Task<NetSocketMessage> reply);
// Awaits a request's reply and gives its Body through decodeBody.
QCoro::Task<QJsonValue> decodedReplyBody(QCoro::Task<NetSocketMessage> reply);
