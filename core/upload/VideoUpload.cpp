/*
 * Takes a video from a local path to a finished upload: it checks the file, has the server create
 * the video and issue credentials, checks those, and hands over to multipartUpload. Status and
 * progress go to the caller's callbacks along the way, and failures leave as exceptions. The id
 * returned is the one the server gave before the first byte was sent.
 */
#include "core/upload/VideoUpload.h"

#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/link/ServerRequest.h"
#include "core/link/SocketService.h"

#include <QFileInfo>

QCoro::Task<QString> uploadVideo(SocketService &socket, QString path, UploadProgress progress, UploadStatus status,
                                 QString title)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw AppError(QStringLiteral("视频文件不存在: ") + path);
    // Splits at both kinds of slash, so "C:\v\a.mp4" and "/v/a.mp4" both give "a.mp4".
    const QString fileName = path.split(QRegularExpression(QStringLiteral("[/\\\\]"))).last();
    // Measured once: the part plan and the progress rest on this value, and a file that gets
    // shorter later fails at the part it can no longer fill.
    const qint64 size = info.size();
    logLine(QStringLiteral("[VODUpload] 文件: %1, 大小: %2KB").arg(fileName, QString::number(size / 1024)));

    status(QStringLiteral("正在获取上传凭证..."));
    const OrderedJson body = OrderedJson()
                                 .add(u"fileName", fileName)
                                 .add(u"title", title.isEmpty() ? fileName : title);
    const NetSocketMessage reply = co_await requestOrFail(
        socket, jsonTextRequest(QStringLiteral("AdminCreateUploadVideo"), body), QStringLiteral("创建上传凭证失败"));
    const QJsonValue answer = decodeBody(reply.Body.value_or(QJsonValue()));
    const VideoUploadCredentials credentials = VideoUploadCredentials::fromReply(answer.toObject());

    if (credentials.videoId.isEmpty())
        throw AppError(QStringLiteral("获取上传凭证失败: videoId为空"));
    // These values end up in header lines and in the signed text, where a line break would start a
    // new line; the check therefore precedes logging and sending them.
    if (credentials.holdsControlCharacters())
        throw AppError(QStringLiteral("创建上传凭证失败"));
    logLine(QStringLiteral("[VODUpload] videoId=") + credentials.videoId);
    logLine(QStringLiteral("[VODUpload] OSS Host: ") + credentials.bucket + QLatin1Char('.') + credentials.endpoint);
    if (credentials.endpoint.isEmpty() || credentials.bucket.isEmpty() || credentials.objectKey.isEmpty())
        throw AppError(QStringLiteral("上传地址解析失败 (endpoint=") + credentials.endpoint + QStringLiteral(", bucket=")
                       + credentials.bucket + QLatin1Char(')'));

    status(QStringLiteral("开始上传..."));
    co_await multipartUpload(credentials, path, size, progress, status);
    status(QStringLiteral("上传完成"));
    // The one place that reports 1, as the parts stop at 0.99.
    progress(1.0);
    co_return credentials.videoId;
}

QCoro::Task<QString> uploadVideo(QString path, UploadProgress progress, UploadStatus status, QString title)
{
    return uploadVideo(AppContext::instance().get<SocketService>(), std::move(path), std::move(progress),
                       std::move(status), std::move(title));
}
