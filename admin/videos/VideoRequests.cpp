/*
 * Sends the video administration's requests as JSON text and turns each reply into a result or a
 * thrown AppError. Removing and reordering go through requireSuccess, which reads the Body just
 * for the text of a failure. The other three go through requestOrFail and decode what the Body
 * holds. The SocketService is passed by reference, so it must outlive the task that is returned.
 */
#include "admin/videos/VideoRequests.h"

#include "core/base/AppError.h"
#include "core/base/JsonField.h"
#include "core/link/ServerRequest.h"

namespace {

// Requests whose only success is Success true, failing with the Body's text.
QCoro::Task<> requireSuccess(SocketService &socket, NetSocketMessage request, QString emptyText)
{
    if (!socket.connected())
        throw AppError(QStringLiteral("未连接"));
    QCoro::Task<NetSocketMessage> sent = socket.sendRequest(std::move(request));
    const NetSocketMessage reply = co_await std::move(sent);
    if (reply.Success == true)
        co_return;
    // A reply without a Body is treated as a JSON null, and emptyText stands in when the text form
    // comes out empty.
    const QString text = jsonField::textForm(reply.Body.value_or(QJsonValue()));
    throw AppError(text.isEmpty() ? emptyText : text);
}

QCoro::Task<QJsonObject> objectBody(QCoro::Task<QJsonValue> body)
{
    const QJsonValue decoded = co_await std::move(body);
    // An array, string or null has to be refused here, because toObject() would quietly turn it
    // into an empty object.
    if (!decoded.isObject())
        throw AppError(QStringLiteral("获取视频信息失败"));
    co_return decoded.toObject();
}

} // namespace

QCoro::Task<AdminListPage> adminVideoList(SocketService &socket, int page, QString title)
{
    OrderedJson body;
    body.add(u"page", page).add(u"pageSize", 20);
    if (!title.isEmpty())
        body.add(u"title", title);
    return adminListPage(
        requestOrFail(socket, jsonTextRequest(QStringLiteral("AdminVideoList"), body), QStringLiteral("请求失败")));
}

QCoro::Task<> adminRemoveVideo(SocketService &socket, qint64 vid)
{
    // An empty refusal would be an empty message.
    return requireSuccess(socket, jsonTextRequest(QStringLiteral("AdminRemoveVideo"), OrderedJson().add(u"vid", vid)),
                          QStringLiteral("删除失败"));
}

QCoro::Task<QJsonValue> adminAddVideo(SocketService &socket, OrderedJson map)
{
    return decodedReplyBody(
        requestOrFail(socket, jsonTextRequest(QStringLiteral("AdminAddVideo"), map), QStringLiteral("操作失败")));
}

QCoro::Task<QJsonObject> adminGetUploadDetails(SocketService &socket, QString videoId)
{
    return objectBody(decodedReplyBody(requestOrFail(
        socket, jsonTextRequest(QStringLiteral("AdminGetUploadDetails"), OrderedJson().add(u"videoId", videoId)),
        QStringLiteral("获取视频信息失败"))));
}

QCoro::Task<> adminReorderVideo(SocketService &socket, QList<qint64> vids)
{
    // The order of the array carries the new order of the videos: vids 7, 3, 9 go out as [7, 3,
    // 9].
    OrderedJsonArray list;
    for (const qint64 vid : vids)
        list.append(QJsonValue(vid));
    return requireSuccess(socket,
                          jsonTextRequest(QStringLiteral("AdminReorderVideo"), OrderedJson().add(u"orderedVids", list)),
                          QStringLiteral("排序保存失败"));
}
