#pragma once

#include "admin/common/AdminListReply.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class SocketService;

// The user management's requests. Each fails with "未连接" when the socket
// service is not connected.

// "AdminPersonList": "page", "pageSize" 20, then "sjh", "nickname" and
// "sortFlag" only when not empty; read by parseAdminListReply.
QCoro::Task<AdminListPage> adminPersonList(SocketService &socket, int page, QString phone, QString nickname,
                                           QString sortCode = QString());

// The server's sort code of a column key ("createdate", "subcodes",
// "yaoqin") and direction; the empty text for none and for the newest first.
QString personSortCode(const std::optional<QString> &sortKey, bool ascending);

// The three changes of one user; a refusal fails with the server's text or "修改失败".
QCoro::Task<QJsonValue> adminChangePersonSubCodes(SocketService &socket, qint64 personId, qint64 subcodes);
QCoro::Task<QJsonValue> adminChangePersonMultiDevice(SocketService &socket, qint64 personId, qint64 multidevice);
QCoro::Task<QJsonValue> adminChangePersonYaoQin(SocketService &socket, qint64 personId, qint64 yaoqin);

// One entry of the edit log as it is written.
struct UserChange {
    QString field;
    QString fieldLabel;
    QString oldValue;
    QString newValue;

    bool operator==(const UserChange &) const = default;
};

// "AdminLogUserEdit" {"personId", "changes"}; only Success true succeeds,
// else it fails with the reply's Body in its text form.
QCoro::Task<> adminLogUserEdit(SocketService &socket, qint64 personId, QList<UserChange> changes);

// "AdminUserEditHistory" {"personId"}: the body's "list" (empty when the body
// is no object or has none); a refusal with the server's text or "查询失败".
QCoro::Task<QList<QJsonObject>> adminUserEditHistory(SocketService &socket, qint64 personId);
