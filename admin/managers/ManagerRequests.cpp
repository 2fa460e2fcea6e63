/*
 * Builds the manager requests and joins each to the reader of its reply. None of these functions
 * is a coroutine itself, so the request is put together at the call and the returned task carries
 * the wait.
 */
#include "admin/managers/ManagerRequests.h"

#include "core/link/ServerRequest.h"

QCoro::Task<AdminListPage> fetchManagerList(SocketService &socket)
{
    return adminListPage(requestOrFail(
        socket, jsonTextRequest(QStringLiteral("AdminManagerList"), OrderedJson().add(u"page", 1).add(u"pageSize", 100)),
        QStringLiteral("请求失败")));
}

QCoro::Task<QJsonValue> removeManager(SocketService &socket, qint64 aid)
{
    return decodedReplyBody(requestOrFail(
        socket, jsonTextRequest(QStringLiteral("AdminRemoveManager"), OrderedJson().add(u"aid", aid)), QStringLiteral("删除失败")));
}

QCoro::Task<QJsonValue> saveManager(SocketService &socket, OrderedJson map)
{
    return decodedReplyBody(
        requestOrFail(socket, jsonTextRequest(QStringLiteral("AdminAddManager"), map), QStringLiteral("操作失败")));
}
