#pragma once

#include "core/upload/VideoUploadCredentials.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QString>
#include <functional>

// The process's one client for signed multipart uploads (made on first use
// through AppContext). Every request accepts each status below 500 as an answer.
class MultipartUploadClient {
public:
    struct Answer {
        int status = 0;
        QByteArray body; // as it came: never logged or shown
        QString text;    // what of the body may be logged or shown
        QByteArray etag;
    };

    QNetworkAccessManager &network() { return m_network; }

private:
    QNetworkAccessManager m_network;
};

// The RFC 7231 date of object storage's "Date" header ("Sun, 06 Nov 1994 08:49:37 GMT").
QString httpDate(const QDateTime &time);

// The canonical text a multipart request is signed over.
QString multipartTextToSign(const QString &method, const QString &contentType, const QString &date,
                            const QString &securityToken, const QString &resource);

using UploadProgress = std::function<void(double)>;
using UploadStatus = std::function<void(const QString &)>;

// Initiate, parts of 1 MiB read one at a time from the file, complete. Each
// request signed with the temporary secret; a failure ends the upload with
// its text and nothing is aborted on the storage side.
QCoro::Task<> multipartUpload(VideoUploadCredentials credentials, QString path, qint64 size, UploadProgress progress,
                              UploadStatus status);

inline constexpr qint64 multipartPartSize = 1048576;

// The part plan of a file of that size: the count (the size over 1 MiB,
// rounded up) and where part n (from 1) lies in the file. 64-bit throughout.
struct MultipartPart {
    qint64 offset = 0;
    qint64 length = 0;
};
qint64 multipartPartCount(qint64 size);
MultipartPart multipartPartAt(qint64 size, qint64 n);
// The progress reported before part n goes up: the share of the file up to
// its end, at most 0.99 (1 only once the upload is complete).
double multipartProgressAt(qint64 size, qint64 n);
