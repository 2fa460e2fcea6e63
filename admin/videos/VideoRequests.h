#pragma once

#include "admin/common/AdminListReply.h"
#include "core/base/OrderedJson.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>

class SocketService;

// The video management's requests. Each fails with "未连接" when the socket
// service is not connected; each keeps its own rule of success and text of failure.

// "AdminVideoList" {"page", "pageSize": 20, "title" only when the filter is
// not empty}, read by parseAdminListReply ("请求失败").
QCoro::Task<AdminListPage> adminVideoList(SocketService &socket, int page, QString title);
// "AdminRemoveVideo" {"vid"}: only Success true succeeds; else the reply's
// Body in its text form, "删除失败" when that is empty.
QCoro::Task<> adminRemoveVideo(SocketService &socket, qint64 vid);
// "AdminAddVideo" with the map as given (with "vid" an update, without one a
// new entry): Success not false; the decoded Body ("操作失败").
QCoro::Task<QJsonValue> adminAddVideo(SocketService &socket, OrderedJson map);
// "AdminGetUploadDetails" {"videoId"}: Success not false and a Body that
// decodes to an object ("获取视频信息失败").
QCoro::Task<QJsonObject> adminGetUploadDetails(SocketService &socket, QString videoId);
// "AdminReorderVideo" {"orderedVids"}: only Success true succeeds; else the
// reply's Body in its text form.
QCoro::Task<> adminReorderVideo(SocketService &socket, QList<qint64> vids);
