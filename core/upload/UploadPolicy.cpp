/*
 * Asks the server over the socket for a picture upload's policy and accepts it only with a key and
 * a usable host, reporting a malformed answer with one and the same text.
 */
#include "core/upload/UploadPolicy.h"

#include "core/app/UrlLauncher.h"
#include "core/base/AppError.h"
#include "core/link/ServerRequest.h"
#include "core/upload/VideoUploadCredentials.h"

namespace {
const QString unreadable = QStringLiteral("策略解析失败");
} // namespace

UploadPolicy UploadPolicy::fromJson(const QJsonObject &object)
{
    const auto text = [&object](const char *key) { return jsonValueText(object.value(QLatin1String(key))); };
    // Filled by position: the order must follow the struct's fields, all of them strings, or
    // values would be swapped without a compile error.
    UploadPolicy p{text("key"), text("accessKeyId"), text("policy"), text("signature"), text("host")};
    if (p.key.isEmpty() || !isWebUrl(p.host))
        throw AppError(unreadable);
    return p;
}

QCoro::Task<UploadPolicy> getUploadPolicy(SocketService &socket)
{
    NetSocketMessage request;
    request.DoAction = QStringLiteral("GetOssUploadPolicy");
    const NetSocketMessage reply = co_await requestOrFail(socket, std::move(request), QStringLiteral("获取策略失败"));
    const QJsonValue body = decodeBody(reply.Body.value_or(QJsonValue()));
    if (!body.isObject())
        throw AppError(unreadable);
    co_return UploadPolicy::fromJson(body.toObject());
}
