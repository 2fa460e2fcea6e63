#pragma once

#include "admin/common/AdminListReply.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QString>
#include <QStringList>

class SocketService;

// The question management's requests. Each fails with "未连接" when the
// socket service is not connected.

// "AdminQuestionsList" {"page", "pageSize" 20, "searchValue"}: the search text
// is always sent, the empty text included; a refusal fails with the server's
// text or "请求失败".
QCoro::Task<AdminListPage> fetchQuestionPage(SocketService &socket, int page, QString searchText);

// "AdminDeleteQuestion" {"questionsId"}; a refusal with the server's text or "删除失败".
QCoro::Task<QJsonValue> deleteQuestion(SocketService &socket, qint64 questionId);

// "AdminReplyQuestion" {"questionsId", "content", "imgs"}, the picture
// addresses joined with ","; a refusal with the server's text or "回复失败".
QCoro::Task<QJsonValue> replyQuestion(SocketService &socket, qint64 questionId, QString content, QStringList addresses);
