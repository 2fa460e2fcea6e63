#include "devserver/DevUploads.h"

#include "core/base/OrderedJson.h"
#include "core/upload/HmacSign.h"
#include "devserver/DevConnection.h"
#include "devserver/DevObjectStorage.h"
#include "devserver/DevOperators.h"
#include "devserver/DevServer.h"
#include "devserver/DevSessions.h"

#include <QDateTime>
#include <QJsonObject>
#include <QUuid>

namespace {
QString uniqueName()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

QString packed(const OrderedJson &object)
{
    // URL-safe and unpadded, as the real service sends it.
    return QString::fromLatin1(object.toJson().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}
} // namespace

std::optional<QString> DevUploads::mediaStatus(const QString &videoId) const
{
    if (videoId.isEmpty())
        return std::nullopt;
    for (const Video &video : m_videos) {
        if (video.videoId != videoId)
            continue;
        const std::optional<DevObjectStorage::Media> media = m_storage.media(video.objectKey);
        if (!media)
            return QStringLiteral("Uploading");
        const qint64 since = QDateTime::currentMSecsSinceEpoch() - media->completedAtMs;
        return since < m_transcodeTime.count() ? QStringLiteral("Transcoding") : QStringLiteral("Normal");
    }
    return std::nullopt;
}

void DevUploads::install(DevServer &server)
{
    server.setHandler(QStringLiteral("GetOssUploadPolicy"), [this](DevConnection &connection, const NetSocketMessage &request) {
        if (m_sessions.phoneOf(&connection).isEmpty() && !m_operators.boundOperator(connection)) {
            connection.reply(request, false, QJsonValue(QStringLiteral("请先登录")));
            return;
        }
        const QString prefix = QStringLiteral("upload/%1/%2")
                                   .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd")), uniqueName());
        DevObjectStorage::Policy p =
            m_storage.issuePolicy(prefix, maxPictureBytes, QDateTime::currentDateTimeUtc().addSecs(1800));
        if (m_wrongSecret)
            p.signature = signHmacBase64(QStringLiteral("not-the-secret"), p.policy);
        const OrderedJson body = OrderedJson()
                                     .add(u"key", p.key)
                                     .add(u"accessKeyId", p.accessKeyId)
                                     .add(u"policy", p.policy)
                                     .add(u"signature", p.signature)
                                     .add(u"host", p.host);
        connection.reply(request, true, QJsonValue(body.toJsonText()));
    });

    server.setHandler(QStringLiteral("AdminCreateUploadVideo"), [this](DevConnection &connection, const NetSocketMessage &request) {
        const QJsonObject asked = decodeBody(request.Body.value_or(QJsonValue())).toObject();
        const QString fileName = asked.value(QStringLiteral("fileName")).toString();
        if (fileName.isEmpty()) {
            connection.reply(request, false, QJsonValue(QStringLiteral("文件名不能为空")));
            return;
        }
        const Video video{m_noVideoId ? QString() : uniqueName(), fileName, asked.value(QStringLiteral("title")).toString(),
                          QStringLiteral("sv/%1/%2").arg(uniqueName(), fileName)};
        m_videos.append(video);
        DevObjectStorage::Grant grant = m_storage.grantUpload(video.objectKey);
        if (m_wrongSecret)
            grant.accessKeySecret = QStringLiteral("not-the-secret");
        OrderedJson body;
        body.add(u"videoId", video.videoId);
        if (m_packed) {
            body.add(u"uploadAddress", packed(OrderedJson()
                                                  .add(u"Endpoint", QStringLiteral("https://oss-cn-dev-internal.aliyuncs.com/"))
                                                  .add(u"Bucket", m_storage.bucket())
                                                  .add(u"FileName", video.objectKey)));
            body.add(u"uploadAuth", packed(OrderedJson()
                                               .add(u"AccessKeyId", grant.accessKeyId)
                                               .add(u"AccessKeySecret", grant.accessKeySecret)
                                               .add(u"SecurityToken", grant.securityToken)));
        } else {
            body.add(u"ossEndpoint", m_storage.endpoint())
                .add(u"bucket", m_storage.bucket())
                .add(u"objectKey", video.objectKey)
                .add(u"accessKeyId", grant.accessKeyId)
                .add(u"accessKeySecret", grant.accessKeySecret)
                .add(u"securityToken", grant.securityToken);
        }
        connection.reply(request, true, QJsonValue(body.toJsonText()));
    });
}
