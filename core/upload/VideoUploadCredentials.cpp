/*
 * Turns the server's reply into the credentials of a video upload, whether they come as plain
 * fields or packed as base64 JSON. fromReply picks the form and reads fields through
 * jsonValueText, which makes absent ones empty strings; only packed values pass through
 * decodeBase64Json, and only their endpoint through normalizeEndpoint. Malformed packing throws,
 * while missing fields are left for the caller to check.
 */
#include "core/upload/VideoUploadCredentials.h"

#include "core/base/AppError.h"
#include "core/base/OrderedJson.h"

#include <QJsonDocument>
#include <QStringDecoder>
#include <algorithm>

QString normalizeEndpoint(const QString &text)
{
    QString out = text.trimmed();
    if (out.startsWith(QLatin1String("https://")))
        out.remove(0, 8);
    else if (out.startsWith(QLatin1String("http://")))
        out.remove(0, 7);
    while (out.endsWith(QLatin1Char('/')))
        out.chop(1);
    out.replace(QLatin1String("-internal."), QLatin1String("."));
    return out;
}

QJsonObject decodeBase64Json(const QString &text)
{
    QString standard = text;
    // Accepts the URL alphabet too, and restores padding that was left off: 6 characters get two
    // "=".
    standard.replace(QLatin1Char('-'), QLatin1Char('+')).replace(QLatin1Char('_'), QLatin1Char('/'));
    while (standard.size() % 4 != 0)
        standard.append(QLatin1Char('='));
    const bool ascii = std::all_of(standard.cbegin(), standard.cend(), [](QChar c) { return c.unicode() < 128; });
    const auto decoded =
        QByteArray::fromBase64Encoding(standard.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!ascii || !decoded)
        throw AppError(QStringLiteral("凭证解码失败: base64"));
    // Stateless makes a character cut off at the end an error instead of a rest kept for a further
    // call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString json = utf8.decode(*decoded);
    if (utf8.hasError())
        throw AppError(QStringLiteral("凭证解码失败: UTF-8"));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    // Valid JSON is not enough: an array at the top level is refused too.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw AppError(QStringLiteral("凭证解码失败: JSON"));
    return doc.object();
}

QString jsonValueText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return QString::fromUtf8(json::number(value.toDouble()));
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
    case QJsonValue::Object:
        return QString::fromUtf8(json::write(value));
    // Null and a key that is not there both give an empty string, so one isEmpty() check covers
    // either.
    default:
        return {};
    }
}

bool VideoUploadCredentials::holdsControlCharacters() const
{
    // Covers tab, CR and LF as well as DEL; a blank (0x20) is allowed.
    const auto control = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; };
    for (const QString *text : {&videoId, &endpoint, &bucket, &objectKey, &accessKeyId, &accessKeySecret, &securityToken})
        if (std::any_of(text->cbegin(), text->cend(), control))
            return true;
    return false;
}

VideoUploadCredentials VideoUploadCredentials::fromReply(const QJsonObject &reply)
{
    const auto text = [](const QJsonObject &o, const char *key) { return jsonValueText(o.value(QLatin1String(key))); };
    VideoUploadCredentials c;
    c.videoId = text(reply, "videoId");
    // The key's presence decides, not its value: with a null "ossEndpoint" the packed values are
    // not looked at. The endpoint of this form is taken as it stands.
    if (reply.contains(QLatin1String("ossEndpoint"))) {
        c.endpoint = text(reply, "ossEndpoint");
        c.bucket = text(reply, "bucket");
        c.objectKey = text(reply, "objectKey");
        c.accessKeyId = text(reply, "accessKeyId");
        c.accessKeySecret = text(reply, "accessKeySecret");
        c.securityToken = text(reply, "securityToken");
        return c;
    }
    // A missing packed value leaves its fields empty, for the checks of the upload to name.
    const auto unpack = [&](const char *key) {
        // Only an absent or empty value passes quietly; one that is there but cannot be decoded
        // throws.
        const QString packed = text(reply, key);
        return packed.isEmpty() ? QJsonObject() : decodeBase64Json(packed);
    };
    // The address says where the file goes, the auth value what signs the requests; their keys are
    // capitalised, and "FileName" holds the object key.
    const QJsonObject address = unpack("uploadAddress");
    const QJsonObject auth = unpack("uploadAuth");
    c.endpoint = normalizeEndpoint(text(address, "Endpoint"));
    c.bucket = text(address, "Bucket");
    c.objectKey = text(address, "FileName");
    c.accessKeyId = text(auth, "AccessKeyId");
    c.accessKeySecret = text(auth, "AccessKeySecret");
    c.securityToken = text(auth, "SecurityToken");
    return c;
}
