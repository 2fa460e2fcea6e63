/*
 * Builds the JSON bodies of the three question requests and sends each through requestOrFail with
 * its own fallback error text. The page request is then read by adminListPage, the other two by
 * decodedReplyBody. The functions hold no state and are not coroutines themselves; they return the
 * task of that reader for the caller to await.
 */
#include "admin/questions/QuestionRequests.h"

#include "core/base/OrderedJson.h"
#include "core/link/ServerRequest.h"

QCoro::Task<AdminListPage> fetchQuestionPage(SocketService &socket, int page, QString searchText)
{
    const OrderedJson body = OrderedJson().add(u"page", page).add(u"pageSize", 20).add(u"searchValue", searchText);
    return adminListPage(requestOrFail(socket, jsonTextRequest(QStringLiteral("AdminQuestionsList"), body),
                                       QStringLiteral("请求失败")));
}

QCoro::Task<QJsonValue> deleteQuestion(SocketService &socket, qint64 questionId)
{
    return decodedReplyBody(requestOrFail(
        socket, jsonTextRequest(QStringLiteral("AdminDeleteQuestion"), OrderedJson().add(u"questionsId", questionId)),
        QStringLiteral("删除失败")));
}

QCoro::Task<QJsonValue> replyQuestion(SocketService &socket, qint64 questionId, QString content, QStringList addresses)
{
    // The list travels as one string: the addresses "a" and "b" become "a,b", and a reply without
    // pictures has an empty "imgs".
    const OrderedJson body = OrderedJson()
                                 .add(u"questionsId", questionId)
                                 .add(u"content", content)
                                 .add(u"imgs", addresses.join(QLatin1Char(',')));
    return decodedReplyBody(requestOrFail(socket, jsonTextRequest(QStringLiteral("AdminReplyQuestion"), body),
                                          QStringLiteral("回复失败")));
}
