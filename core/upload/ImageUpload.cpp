#include "core/upload/ImageUpload.h"

#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/base/Timings.h"
#include "core/link/ReplyTimeouts.h"
#include "core/link/SocketService.h"
#include "core/upload/SecretMask.h"
#include "core/upload/UploadPolicy.h"

#include <QCoroNetworkReply>
#include <QFile>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <memory>

namespace {
const QString failurePrefix = QStringLiteral("OSS上传失败: ");

struct DeleteLater {
    void operator()(QObject *o) const { o->deleteLater(); }
};

QHttpPart textField(const QString &name, const QString &value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"").arg(name).toUtf8());
    part.setBody(value.toUtf8());
    return part;
}

bool isAsciiAlphanumeric(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The form of the policy, the file part last; its body read from disk when the picture has a file.
QHttpMultiPart *buildForm(const UploadPolicy &policy, const QString &objectKey, const PickedImage &image)
{
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    form->append(textField(QStringLiteral("key"), objectKey));
    form->append(textField(QStringLiteral("OSSAccessKeyId"), policy.accessKeyId));
    form->append(textField(QStringLiteral("policy"), policy.policy));
    form->append(textField(QStringLiteral("signature"), policy.signature));
    form->append(textField(QStringLiteral("success_action_status"), QStringLiteral("200")));
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(formFileName(image.name)).toUtf8());
    file.setHeader(QNetworkRequest::ContentTypeHeader,
                   QMimeDatabase().mimeTypeForFile(image.name, QMimeDatabase::MatchExtension).name().toLatin1());
    if (image.data.isEmpty()) {
        auto *device = new QFile(image.path, form);
        if (!device->open(QIODevice::ReadOnly)) {
            delete form;
            throw AppError(failurePrefix + QStringLiteral("无法读取文件 ") + image.name);
        }
        file.setBodyDevice(device);
    } else {
        file.setBody(image.data);
    }
    form->append(file);
    return form;
}
} // namespace

QString pictureExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QStringLiteral(".png");
    const QString extension = fileName.mid(dot);
    const bool plain = extension.size() > 1 && std::all_of(extension.cbegin() + 1, extension.cend(), isAsciiAlphanumeric);
    return plain ? extension : QStringLiteral(".png");
}

QString formFileName(const QString &fileName)
{
    QString out = fileName;
    out.replace(QLatin1Char('"'), QLatin1String("%22"))
        .replace(QLatin1Char('\r'), QLatin1String("%0D"))
        .replace(QLatin1Char('\n'), QLatin1String("%0A"));
    return out;
}

QCoro::Task<QString> uploadImageByPolicy(SocketService &socket, PickedImage image)
{
    const UploadPolicy policy = co_await getUploadPolicy(socket);
    const QString objectKey = policy.key + pictureExtension(image.name);
    const QStringList secrets{policy.accessKeyId, policy.policy, policy.signature};

    auto network = std::make_unique<QNetworkAccessManager>();
    QHttpMultiPart *form = buildForm(policy, objectKey, image);
    // A redirect is an answer of its own, never the stored picture.
    QNetworkRequest request{QUrl(policy.host)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply, DeleteLater> reply(network->post(request, form));
    form->setParent(reply.get());
    const Timings &t = Timings::current();
    const ReplyTimeouts *timeouts =
        ReplyTimeouts::watchUpload(reply.get(), t.ossFormSendTimeout, t.ossFormSendTimeout, t.ossFormReceiveTimeout);
    co_await reply.get();

    const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusValue.toInt();
    const QString body = storageAnswerText(reply->isOpen() ? reply->readAll() : QByteArray(), secrets);
    if (timeouts->expiredText().isEmpty() && reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299) {
        if (status != 200)
            throw AppError(failurePrefix + QStringLiteral("HTTP ") + QString::number(status));
        logLine(QStringLiteral("[oss_upload] 上传成功: /") + objectKey);
        co_return QLatin1Char('/') + objectKey;
    }
    // The client's message names the reason phrase, which storage may fill with what it was sent.
    QString reason = body.trimmed().isEmpty() ? QString() : body;
    if (reason.isEmpty())
        reason = !timeouts->expiredText().isEmpty()          ? timeouts->expiredText()
                 : reply->error() != QNetworkReply::NoError ? maskSecrets(reply->errorString(), secrets)
                 : statusValue.isValid()                    ? QStringLiteral("HTTP ") + QString::number(status)
                                                            : QString();
    if (reason.isEmpty())
        reason = QStringLiteral("网络错误");
    throw AppError(failurePrefix + reason);
}

QCoro::Task<QString> uploadImageByPolicy(PickedImage image)
{
    return uploadImageByPolicy(AppContext::instance().get<SocketService>(), std::move(image));
}

QCoro::Task<QString> uploadImageByPolicy(QByteArray bytes, QString fileName)
{
    PickedImage image;
    image.name = std::move(fileName);
    image.size = bytes.size();
    image.data = std::move(bytes);
    return uploadImageByPolicy(std::move(image));
}
