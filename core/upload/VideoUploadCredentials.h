#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The bare host name of a storage endpoint: trimmed, without a leading
// "https://" (or else "http://"), without trailing "/", every "-internal."
// made ".".
QString normalizeEndpoint(const QString &text);

// A base64 text (standard or URL-safe alphabet, padding optional) of a JSON
// object. Throws AppError when it is not one.
QJsonObject decodeBase64Json(const QString &text);

// The answer of "AdminCreateUploadVideo": where one video goes and the
// short-lived credentials for it. Lives for one upload; never stored or logged.
struct VideoUploadCredentials {
    QString videoId;
    QString endpoint;
    QString bucket;
    QString objectKey;
    QString accessKeyId;
    QString accessKeySecret;
    QString securityToken;

    // The direct form when "ossEndpoint" is present, else the packed one
    // ("uploadAddress" and "uploadAuth", base64 JSON). Missing values are empty.
    static VideoUploadCredentials fromReply(const QJsonObject &reply);

    // What must never appear in a log line or a shown text.
    QStringList secrets() const { return {accessKeyId, accessKeySecret, securityToken}; }
    // A control character in any value (a line break would start a header of
    // its own in a request) makes the answer unusable.
    bool holdsControlCharacters() const;
};

// Any JSON value as text: a text as it stands, a number without a needless
// fraction, a truth value as "true"/"false"; missing and null as empty.
QString jsonValueText(const QJsonValue &value);
