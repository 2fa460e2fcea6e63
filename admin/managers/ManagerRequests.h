#pragma once

#include "admin/common/AdminListReply.h"

#include <QCoroTask>

class SocketService;

// The manager accounts' requests. Each fails with "未连接" when the socket
// service is not connected, and a refusal with the server's text or its own.

// "AdminManagerList" {"page": 1, "pageSize": 100}; "请求失败".
QCoro::Task<AdminListPage> fetchManagerList(SocketService &socket);
// "AdminRemoveManager" {"aid"}; "删除失败".
QCoro::Task<QJsonValue> removeManager(SocketService &socket, qint64 aid);
// "AdminAddManager" with the dialog's map (with "aid" it edits); "操作失败".
QCoro::Task<QJsonValue> saveManager(SocketService &socket, OrderedJson map);
