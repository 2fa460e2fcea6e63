#include "admin/managers/ManagerRequests.h"

#include "core/link/ServerRequest.h"

namespace {

QCoro::Task<QJsonValue> decodedReply(SocketService &socket, NetSocketMessage request, QString fallback)
{
    const NetSocketMessage reply = co_await requestOrFail(socket, std::move(request), std::move(fallback));
    co_return decodeBody(reply.Body.value_or(QJsonValue()));
}

} // namespace

QCoro::Task<AdminListPage> fetchManagerList(SocketService &socket)
{
    const NetSocketMessage reply = co_await requestOrFail(
        socket, jsonTextRequest(QStringLiteral("AdminManagerList"), OrderedJson().add(u"page", 1).add(u"pageSize", 100)),
        QStringLiteral("请求失败"));
    co_return parseAdminListReply(reply);
}

QCoro::Task<QJsonValue> removeManager(SocketService &socket, qint64 aid)
{
    return decodedReply(socket, jsonTextRequest(QStringLiteral("AdminRemoveManager"), OrderedJson().add(u"aid", aid)),
                        QStringLiteral("删除失败"));
}

QCoro::Task<QJsonValue> saveManager(SocketService &socket, OrderedJson map)
{
    return decodedReply(socket, jsonTextRequest(QStringLiteral("AdminAddManager"), map), QStringLiteral("操作失败"));
}
