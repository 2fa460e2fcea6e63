#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

class SocketService;

// The server's permission for one picture form upload ("GetOssUploadPolicy").
struct UploadPolicy {
    QString key; // object-key prefix chosen by the server
    QString accessKeyId;
    QString policy;    // the encoded policy document
    QString signature; // the server's signature of it
    QString host;      // the bucket's upload URL

    // Throws "策略解析失败" when the key is empty or the host is no absolute
    // http(s) URL: an empty key would store every picture under the same name.
    static UploadPolicy fromJson(const QJsonObject &object);
};

// "GetOssUploadPolicy", no code, no body: "未连接", the server's text or
// "获取策略失败", "策略解析失败" when the body is no usable policy.
QCoro::Task<UploadPolicy> getUploadPolicy(SocketService &socket);
