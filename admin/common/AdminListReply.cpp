/*
 * Turns socket replies into values for the admin pages. A list reply becomes an AdminListPage or
 * an exception, while decodedReplyBody() hands on the decoded body without looking at Success.
 */
#include "admin/common/AdminListReply.h"

#include "core/base/AppError.h"
#include "core/base/JsonField.h"

#include <QJsonArray>

AdminListPage parseAdminListReply(const NetSocketMessage &reply)
{
    if (reply.Success == false) {
        const QString text = replyErrorText(reply);
        throw AppError(text.isEmpty() ? QStringLiteral("请求失败") : text);
    }
    const QJsonValue body = decodeBody(reply.Body.value_or(QJsonValue()));
    // A body that is not an object gives an empty page, not an error.
    if (!body.isObject())
        return {};
    const QJsonObject object = body.toObject();
    AdminListPage page;
    // An element that is not an object is kept as an empty object, so the positions match the
    // server's list.
    for (const QJsonValue &entry : jsonField::readArray(object, QLatin1StringView("list")))
        page.list.append(entry.toObject());
    const QJsonValue total = object.value(QLatin1String("totalCount"));
    // A missing total leaves the page's default, while one of another type is reported as a type
    // error.
    if (!jsonField::isMissing(total)) {
        if (!total.isDouble())
            jsonField::typeError(QLatin1StringView("totalCount"), "number");
        page.totalCount = jsonField::saturatedInteger<qint64>(total.toDouble());
    }
    return page;
}

QCoro::Task<AdminListPage> adminListPage(QCoro::Task<NetSocketMessage> reply)
{
    const NetSocketMessage answered = co_await std::move(reply);
    co_return parseAdminListReply(answered);
}

QCoro::Task<QJsonValue> decodedReplyBody(QCoro::Task<NetSocketMessage> reply)
{
    const NetSocketMessage answered = co_await std::move(reply);
    co_return decodeBody(answered.Body.value_or(QJsonValue()));
}
