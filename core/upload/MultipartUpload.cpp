/*
 * Sends one file to object storage in signed steps: a POST that opens the upload and yields its
 * id, a PUT for each part, and a POST that lists the parts' ETags to join them. multipartUpload
 * keeps the order and turns a status other than 200 into an AppError; SignedRequests builds, signs
 * and sends each request and reduces the reply to an Answer. The upload id and the list of ETags
 * carry the state from step to step, so no step can be moved or left out. Part plan, date and
 * signed text are computed from the arguments alone.
 */
#include "core/upload/MultipartUpload.h"

#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/base/Settings.h"
#include "core/base/Timings.h"
#include "core/link/ReplyTimeouts.h"
#include "core/upload/HmacSign.h"
#include "core/upload/SecretMask.h"

#include <QCoroNetworkReply>
#include <QFile>
#include <QLocale>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrl>
#include <memory>

namespace {
// Releases a reply through the event loop: the coroutine can be resumed from within one of the
// reply's own signals, where deleting it outright would pull the object from under Qt.
struct DeleteLater {
    void operator()(QObject *o) const { o->deleteLater(); }
};

using Answer = MultipartUploadClient::Answer;

// One signed request of an upload; the credentials and where they go.
class SignedRequests {
public:
    explicit SignedRequests(const VideoUploadCredentials &c) : m_c(c)
    {
        const QString redirect = Settings::current().storageRedirect;
        m_base = redirect.isEmpty() ? QStringLiteral("https://") + c.bucket + QLatin1Char('.') + c.endpoint : redirect;
    }

    // The request's query ("?uploads", "?partNumber=…&uploadId=…") is also
    // the resource's; a content type given is sent and signed, none neither.
    QCoro::Task<Answer> send(QByteArray method, QString query, QByteArray contentType, QByteArray body,
                             QString step)
    {
        // Taken once per request: the date is part of the signed text and also goes out as the
        // Date header, and the signature holds only if both are the same string.
        const QString date = httpDate(QDateTime::currentDateTimeUtc());
        // Bucket "b", key "v/a.mp4" and query "?uploads" give "/b/v/a.mp4?uploads". The URL's own
        // path is just "/v/a.mp4", as the host already names the bucket.
        const QString resource = QLatin1Char('/') + m_c.bucket + QLatin1Char('/') + m_c.objectKey + query;
        const QString signature = signHmacBase64(
            m_c.accessKeySecret, multipartTextToSign(QString::fromLatin1(method), QString::fromLatin1(contentType),
                                                     date, m_c.securityToken, resource));
        QUrl url(m_base);
        url.setPath(QLatin1Char('/') + m_c.objectKey);
        // The leading "?" belongs to the signed resource but not to QUrl's query, which adds its
        // own.
        url.setQuery(query.mid(1), QUrl::StrictMode);
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", "OSS " + m_c.accessKeyId.toUtf8() + ':' + signature.toLatin1());
        // Sent even when empty: the text signed holds its line. (A null value would drop the header.)
        const QByteArray token = m_c.securityToken.toUtf8();
        request.setRawHeader("x-oss-security-token", token.isNull() ? QByteArray("") : token);
        request.setRawHeader("Date", date.toLatin1());
        if (!contentType.isEmpty())
            request.setRawHeader("Content-Type", contentType);
        // A redirect comes back as its 3xx status and fails the step, so the signature and token
        // are not carried on to another address.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

        QNetworkAccessManager &network = AppContext::instance().get<MultipartUploadClient>().network();
        // The opening request has neither body nor type and takes the overload without a body; the
        // parts and the completion pass theirs along.
        std::unique_ptr<QNetworkReply, DeleteLater> reply(
            body.isEmpty() && contentType.isEmpty() ? network.sendCustomRequest(request, method)
                                                    : network.sendCustomRequest(request, method, body));
        body = QByteArray(); // the reply holds its own copy: keep one part in memory, not two
        const Timings &t = Timings::current();
        const ReplyTimeouts *timeouts =
            ReplyTimeouts::watchUpload(reply.get(), t.ossConnectTimeout, t.ossSendTimeout, t.ossReceiveTimeout);
        co_await reply.get();

        Answer answer;
        // The signature differs with each request, so it joins the credentials' secrets here,
        // before any text of the answer is made.
        const QStringList secrets = QStringList(m_c.secrets()) << signature;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        answer.status = status.toInt();
        // A reply that was aborted is closed, and Qt warns when a closed device is read.
        answer.body = reply->isOpen() ? reply->readAll() : QByteArray();
        answer.text = storageAnswerText(answer.body, secrets);
        answer.etag = reply->rawHeader("ETag");
        // Asked before the status: a request that ran out of time may have no status and would
        // otherwise be reported with Qt's general error text. One that expired after its status
        // came fails too.
        if (!timeouts->expiredText().isEmpty())
            throw AppError(step + QStringLiteral(" 失败: ") + timeouts->expiredText());
        // No valid status means that no HTTP answer arrived, as when the host cannot be resolved;
        // toInt() has then left 0 in the answer.
        if (!status.isValid())
            throw AppError(step + QStringLiteral(" 失败: ") + maskSecrets(reply->errorString(), secrets));
        // A 5xx is an answer too: the step logs it and fails on every status but 200.
        co_return answer;
    }

private:
    VideoUploadCredentials m_c;
    QString m_base;
};

// Status 403 with the text "Code: Message" in step "UploadPart 2" reads "UploadPart 2 失败 (403):
// Code: Message". It takes the masked text, not the body.
QString failure(const QString &step, const Answer &answer)
{
    return step + QStringLiteral(" 失败 (") + QString::number(answer.status) + QStringLiteral("): ") + answer.text;
}

QString responseLine(const QString &step, const Answer &answer)
{
    return QStringLiteral("[VODUpload] ") + step + QStringLiteral(" response: ") + QString::number(answer.status)
           + QLatin1Char(' ') + answer.text;
}

// Part numbers come from the positions in the list, so it must hold one ETag per part in upload
// order: {"A", "B"} names A as part 1 and B as part 2. The quotes are added here, so the ETags
// must come without them.
QByteArray completionBody(const QStringList &etags)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CompleteMultipartUpload>";
    for (qsizetype i = 0; i < etags.size(); ++i)
        xml += "<Part><PartNumber>" + QByteArray::number(i + 1) + "</PartNumber><ETag>\"" + etags[i].toUtf8()
               + "\"</ETag></Part>";
    xml += "</CompleteMultipartUpload>";
    return xml;
}
} // namespace

// Rounds up without adding to the size first, which could overflow: 1048576 bytes give 1048575 /
// 1048576 + 1 = 1 part, 1048577 bytes give 2.
qint64 multipartPartCount(qint64 size) { return size <= 0 ? 0 : (size - 1) / multipartPartSize + 1; }

MultipartPart multipartPartAt(qint64 size, qint64 n)
{
    const qint64 offset = (n - 1) * multipartPartSize;
    // The last part is what remains: for 2500000 bytes part 3 starts at 2097152 and holds 402848.
    // A part past the end has a negative rest, which is clamped to length 0.
    return {offset, std::clamp<qint64>(size - offset, 0, multipartPartSize)};
}

double multipartProgressAt(qint64 size, qint64 n)
{
    if (size <= 0)
        return 0;
    const MultipartPart part = multipartPartAt(size, n);
    // For 2500000 bytes part 1 reports about 0.42; part 3 reaches the end of the file and is held
    // at 0.99.
    return std::clamp(double(part.offset + part.length) / double(size), 0.0, 0.99);
}

QString httpDate(const QDateTime &time)
{
    // The C locale keeps day and month names English whatever the user's language, and toUTC()
    // must come first because "GMT" is appended as plain text.
    return QLocale::c().toString(time.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")) + QStringLiteral(" GMT");
}

QString multipartTextToSign(const QString &method, const QString &contentType, const QString &date,
                            const QString &securityToken, const QString &resource)
{
    // The blank line after the method is the place of Content-MD5, a header these requests do not
    // send. An empty content type or token still keeps its line; dropping one would shift the rest
    // and change the signature.
    return method + QStringLiteral("\n\n") + contentType + QLatin1Char('\n') + date + QLatin1Char('\n')
           + QStringLiteral("x-oss-security-token:") + securityToken + QLatin1Char('\n') + resource;
}

QCoro::Task<> multipartUpload(VideoUploadCredentials credentials, QString path, qint64 size, UploadProgress progress,
                              UploadStatus status)
{
    SignedRequests requests(credentials);

    status(QStringLiteral("初始化分片上传..."));
    const QString initiate = QStringLiteral("InitiateMultipartUpload");
    const Answer started = co_await requests.send("POST", QStringLiteral("?uploads"), {}, {}, initiate);
    logLine(responseLine(initiate, started));
    if (started.status != 200)
        throw AppError(failure(initiate, started));
    // The lazy group stops at the first closing tag, so it cannot run on into later elements.
    static const QRegularExpression uploadIdPattern(QStringLiteral("<UploadId>(.*?)</UploadId>"),
                                                    QRegularExpression::DotMatchesEverythingOption);
    // Read from the raw body, since the masked text could have lost characters of the id.
    const QRegularExpressionMatch idMatch = uploadIdPattern.match(QString::fromUtf8(started.body));
    if (!idMatch.hasMatch())
        throw AppError(QStringLiteral("InitiateMultipartUpload 失败: ") + started.text);
    const QString uploadId = idMatch.captured(1);
    logLine(QStringLiteral("[VODUpload] uploadId=") + maskSecrets(uploadId, credentials.secrets()));

    // With a size of 0 the count is 0: the file is not opened, and the completion goes out with an
    // empty part list.
    const qint64 count = multipartPartCount(size);
    QStringList etags;
    {
        // Read a part at a time, so that memory holds one part whatever the file's size.
        QFile file(path);
        if (count > 0 && !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw AppError(QStringLiteral("读取视频文件失败: ") + file.errorString());
        for (qint64 n = 1; n <= count; ++n) {
            // read() moves the file position on by itself, so going through the parts in order
            // from 1 meets the planned offsets without a seek.
            const qint64 wanted = multipartPartAt(size, n).length;
            QByteArray part = file.read(wanted);
            // A file that shrank meanwhile must not end as a shorter video.
            if (part.size() != wanted)
                throw AppError(QStringLiteral("UploadPart %1 失败: 读取文件不完整 (%2/%3)").arg(n).arg(part.size()).arg(wanted));
            status(QStringLiteral("上传中: 第%1/%2片").arg(n).arg(count));
            progress(multipartProgressAt(size, n));
            const QString step = QStringLiteral("UploadPart %1").arg(n);
            const Answer stored = co_await requests.send(
                "PUT", QStringLiteral("?partNumber=%1&uploadId=%2").arg(n).arg(uploadId), "application/octet-stream",
                std::move(part), step);
            if (stored.status != 200)
                throw AppError(failure(step, stored));
            // Storage sends the ETag in quotes; they are taken off because completionBody puts its
            // own around it.
            const QString etag = QString::fromUtf8(stored.etag).remove(QLatin1Char('"'));
            if (stored.etag.isEmpty())
                throw AppError(step + QStringLiteral(" 失败: 无ETag"));
            logLine(QStringLiteral("[VODUpload] part %1/%2 done, etag=").arg(n).arg(count)
                    + maskSecrets(etag, credentials.secrets()));
            etags.append(etag);
        }
    }
    status(QStringLiteral("完成上传..."));

    const QString complete = QStringLiteral("CompleteMultipartUpload");
    const Answer done = co_await requests.send("POST", QStringLiteral("?uploadId=") + uploadId, "application/xml",
                                               completionBody(etags), complete);
    logLine(responseLine(complete, done));
    if (done.status != 200)
        throw AppError(failure(complete, done));
    logLine(QStringLiteral("[VODUpload] CompleteMultipartUpload 成功"));
}
