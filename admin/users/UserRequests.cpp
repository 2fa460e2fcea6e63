#include "admin/users/UserRequests.h"

#include "core/base/AppError.h"
#include "core/base/JsonField.h"
#include "core/link/ServerRequest.h"

#include <QJsonArray>

namespace {

const QString changeFailed = QStringLiteral("修改失败");

QCoro::Task<QJsonValue> changePerson(SocketService &socket, const QString &action, QStringView key, qint64 personId,
                                     qint64 value)
{
    return decodedReplyBody(
        requestOrFail(socket, jsonTextRequest(action, OrderedJson().add(u"personId", personId).add(key, value)), changeFailed));
}

QCoro::Task<QList<QJsonObject>> historyEntries(QCoro::Task<QJsonValue> body)
{
    const QJsonValue decoded = co_await std::move(body);
    QList<QJsonObject> entries;
    for (const QJsonValue &entry : decoded.toObject().value(QLatin1String("list")).toArray())
        entries.append(entry.toObject());
    co_return entries;
}

} // namespace

QCoro::Task<AdminListPage> adminPersonList(SocketService &socket, int page, QString phone, QString nickname,
                                           QString sortCode)
{
    OrderedJson body;
    body.add(u"page", page).add(u"pageSize", 20);
    if (!phone.isEmpty())
        body.add(u"sjh", phone);
    if (!nickname.isEmpty())
        body.add(u"nickname", nickname);
    if (!sortCode.isEmpty())
        body.add(u"sortFlag", sortCode);
    return adminListPage(
        requestOrFail(socket, jsonTextRequest(QStringLiteral("AdminPersonList"), body), QStringLiteral("请求失败")));
}

QString personSortCode(const std::optional<QString> &sortKey, bool ascending)
{
    if (!sortKey)
        return {};
    if (*sortKey == QLatin1String("createdate"))
        return ascending ? QStringLiteral("5") : QString();
    if (*sortKey == QLatin1String("subcodes"))
        return ascending ? QStringLiteral("6") : QStringLiteral("7");
    if (*sortKey == QLatin1String("yaoqin"))
        return ascending ? QStringLiteral("8") : QStringLiteral("9");
    return {};
}

QCoro::Task<QJsonValue> adminChangePersonSubCodes(SocketService &socket, qint64 personId, qint64 subcodes)
{
    return changePerson(socket, QStringLiteral("AdminChangePersonSubCodes"), u"subcodes", personId, subcodes);
}

QCoro::Task<QJsonValue> adminChangePersonMultiDevice(SocketService &socket, qint64 personId, qint64 multidevice)
{
    return changePerson(socket, QStringLiteral("AdminChangePersonMultiDevice"), u"multidevice", personId, multidevice);
}

QCoro::Task<QJsonValue> adminChangePersonYaoQin(SocketService &socket, qint64 personId, qint64 yaoqin)
{
    return changePerson(socket, QStringLiteral("AdminChangePersonYaoQin"), u"yaoqin", personId, yaoqin);
}

QCoro::Task<> adminLogUserEdit(SocketService &socket, qint64 personId, QList<UserChange> changes)
{
    if (!socket.connected())
        throw AppError(QStringLiteral("未连接"));
    OrderedJsonArray list;
    for (const UserChange &change : changes)
        list.append(OrderedJson()
                        .add(u"field", change.field)
                        .add(u"fieldLabel", change.fieldLabel)
                        .add(u"oldValue", change.oldValue)
                        .add(u"newValue", change.newValue));
    QCoro::Task<NetSocketMessage> sent = socket.sendRequest(
        jsonTextRequest(QStringLiteral("AdminLogUserEdit"), OrderedJson().add(u"personId", personId).add(u"changes", list)));
    const NetSocketMessage reply = co_await std::move(sent);
    if (reply.Success != true)
        throw AppError(jsonField::textForm(reply.Body.value_or(QJsonValue())));
}

QCoro::Task<QList<QJsonObject>> adminUserEditHistory(SocketService &socket, qint64 personId)
{
    return historyEntries(decodedReplyBody(requestOrFail(
        socket, jsonTextRequest(QStringLiteral("AdminUserEditHistory"), OrderedJson().add(u"personId", personId)),
        QStringLiteral("查询失败"))));
}
