/*
 * Fills the message store with sample questions, then lists, answers and deletes the questions of
 * that same store for operators. Requests arrive through handlers set on the server; they decode
 * the body, work on DevMessages directly and reply on the calling connection. In the other
 * direction, the store calls back with a question id, and the notifier pushes it to the operators
 * allowed to see the list. Installing reads the account table once for the samples, while list
 * rows look the accounts up again on each request.
 */
#include "devserver/DevQuestionAdmin.h"

#include "core/base/OrderedJson.h"
#include "devserver/DevAdminGate.h"
#include "devserver/DevConnection.h"
#include "devserver/DevServer.h"

#include <QJsonObject>
#include <algorithm>

namespace {

// A body that does not decode to an object gives an empty one, so the handlers then see their
// defaults: page 1, question id 0, empty texts.
QJsonObject bodyObject(const NetSocketMessage &request)
{
    return decodeBody(request.Body.value_or(QJsonValue())).toObject();
}

QString dateText(const QDateTime &time) { return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

const QStringList seedTitles{
    QStringLiteral("日线三买怎么确认？"), QStringLiteral("30分钟中枢延伸还是扩展？"), QStringLiteral("顶分型出现后要不要减仓"),
    QStringLiteral("笔和线段的区别"), QStringLiteral("背驰段怎么看MACD面积"), QStringLiteral("订阅的股票数量能加吗"),
    QStringLiteral("跳空缺口回补的概率"), QStringLiteral("5分钟级别的一买可靠吗"), QStringLiteral("软件里的信号多久更新一次"),
    QStringLiteral("中枢上移后的二买位置"),
};

void seedQuestions(DevMessages &messages, const QList<DevAccount> &accounts)
{
    // The two logins keep their own conversations: the user screens' tests count them.
    QList<DevAccount> askers;
    for (const DevAccount &a : accounts)
        if (a.phone != QLatin1String("13800000000") && a.phone != QLatin1String("13900000000"))
            askers.append(a);
    // Without askers the remainder by askers.size() below would divide by zero.
    if (askers.isEmpty())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    for (int k = 0; k < 49; ++k) {
        const DevAccount &a = askers[k % askers.size()];
        DevMessages::Question q;
        q.phone = a.phone;
        q.personId = a.personId;
        q.account = a.account;
        // Hits k = 5, 21 and 37. For k = 5 the phone is 15900000005, the number padded to four
        // digits.
        if (k % 16 == 5) { // someone the server has no account for
            q.phone = QStringLiteral("1590000%1").arg(k, 4, 10, QLatin1Char('0'));
            q.personId = 0;
            q.account = QStringLiteral("访客%1").arg(k);
        } else if (k % 16 == 11) { // an old record without the user id
            q.personId = 0;
        } else if (k == 7) { // a user who left no phone
            q.phone.clear();
        }
        q.title = seedTitles[k % seedTitles.size()];
        // Five hours apart, oldest first: k = 0 lies 245 hours back and k = 48 five hours back.
        // The latest reply comes 55 minutes after its question, so no seeded date is in the
        // future.
        q.created = now.addSecs(-3600 * 5 * (49 - k));
        const qint64 id = messages.addQuestion(q);
        // The reference points into the store and is used just until the next round adds another
        // question.
        DevMessages::Question &added = *messages.byId(id);
        // Flag 0 marks the user's messages and 1 the operator's; minutes count from the question's
        // creation. Appending here leaves sfdf and newCount1 alone, so the switch below has to set
        // them to match the conversation.
        const auto say = [&](const QString &content, int flag, const QString &imgs, int minutes) {
            added.replies.append(DevMessages::Reply{0, content, q.created.addSecs(60 * minutes), flag, imgs});
        };
        say(q.title + QStringLiteral(" 麻烦老师看一下。"), 0, k % 5 == 0 ? QStringLiteral("/seed/question-1.png") : QString(), 0);
        switch (k % 4) {
        case 0:
            added.sfdf = 0;
            added.newCount1 = 1;
            break;
        case 1:
            say(QStringLiteral("您好，请结合更大级别的走势确认，附图供参考。"), 1, DevMessages::answerPicture, 30);
            added.sfdf = 1;
            break;
        // Remainders 2 and 3: the user wrote twice after the operator's reply, hence a count of 2.
        // With k = 2 sfdf is 0, with k = 3 it is 1.
        default:
            say(QStringLiteral("您好，关键看回抽是否进入前一个中枢。"), 1, QString(), 30);
            say(QStringLiteral("明白了，那如果进入了呢？"), 0, QString(), 50);
            say(QStringLiteral("还有成交量要怎么配合？"), 0, k % 3 == 0 ? QStringLiteral("/seed/question-2.png") : QString(), 55);
            // Some the operators have read but not answered yet.
            added.sfdf = k % 4 == 3 ? 1 : 0;
            added.newCount1 = 2;
            break;
        }
    }
}

QByteArray replyRow(const DevMessages::Question &q, DevAccounts &accounts)
{
    OrderedJsonArray replies;
    for (const DevMessages::Reply &r : q.replies)
        replies.append(OrderedJson()
                           .add(u"content", r.content)
                           .add(u"flag", qint64(r.flag))
                           .add(u"imgs", r.imgs)
                           .add(u"replyDate", dateText(r.date)));
    // The nickname as it is now, when the user is known.
    QString account = q.account;
    // An id of 0 means no known user, so it must not match an account. Then, or when no account
    // has the id, the name stored with the question stays.
    for (const DevAccount &a : accounts.all())
        if (q.personId != 0 && a.personId == q.personId)
            account = a.account;
    return OrderedJson()
        .add(u"questionsId", q.id)
        .add(u"phone", q.phone)
        .add(u"account", account)
        .add(u"personId", q.personId)
        .add(u"title", q.title)
        .add(u"createDate", dateText(q.created))
        .add(u"replys", replies)
        .add(u"sfdf", qint64(q.sfdf))
        .add(u"newCount1", qint64(q.newCount1))
        .toJson();
}

void questionsList(DevServer &server, DevConnection &connection, const NetSocketMessage &request)
{
    const QJsonObject body = bodyObject(request);
    // A missing page counts as 1 and a missing size as 20. Zero or negative pages become 1, so the
    // first index below cannot be negative.
    const qint64 page = std::max<qint64>(1, body.value(QLatin1String("page")).toInteger(1));
    const qint64 pageSize = std::clamp<qint64>(body.value(QLatin1String("pageSize")).toInteger(20), 1, 100);
    const QString search = body.value(QLatin1String("searchValue")).toString().trimmed();
    // These pointers go into the store, so nothing may add or remove questions until the rows are
    // written.
    QList<const DevMessages::Question *> found;
    for (const DevMessages::Question &q : server.messages().all())
        if (search.isEmpty() || q.phone.contains(search) || q.account.contains(search, Qt::CaseInsensitive))
            found.append(&q);
    // Questions created at the same moment are ordered by the higher id, which keeps the order the
    // same from one request to the next, so that pages neither repeat nor skip a row.
    std::stable_sort(found.begin(), found.end(), [](const DevMessages::Question *a, const DevMessages::Question *b) {
        return a->created != b->created ? a->created > b->created : a->id > b->id;
    });
    OrderedJsonArray list;
    // Page 3 of 20 over 49 matches runs from index 40 to 48, nine rows. A page past the end gives
    // an empty list, still with the full totalCount.
    for (qint64 i = (page - 1) * pageSize; i < std::min<qint64>(found.size(), page * pageSize); ++i)
        list.appendRaw(replyRow(*found[i], server.sessions().accounts()));
    connection.reply(request, true,
                     QJsonValue(OrderedJson().add(u"list", list).add(u"totalCount", qint64(found.size())).toJsonText()));
}

// An unknown question is reported before an empty text. The content is trimmed first, so blanks
// alone are refused, even when a picture comes with them.
void replyQuestion(DevServer &server, DevConnection &connection, const NetSocketMessage &request)
{
    const QJsonObject body = bodyObject(request);
    DevMessages::Question *q = server.messages().byId(body.value(QLatin1String("questionsId")).toInteger());
    const QString content = body.value(QLatin1String("content")).toString().trimmed();
    if (!q) {
        connection.reply(request, false, QJsonValue(QStringLiteral("留言不存在")));
        return;
    }
    if (content.isEmpty()) {
        connection.reply(request, false, QJsonValue(QStringLiteral("内容不能为空")));
        return;
    }
    server.messages().addOperatorReply(*q, content, body.value(QLatin1String("imgs")).toString());
    connection.reply(request, true, QJsonValue(QStringLiteral("回复成功")));
}

void deleteQuestion(DevServer &server, DevConnection &connection, const NetSocketMessage &request)
{
    const qint64 id = bodyObject(request).value(QLatin1String("questionsId")).toInteger();
    // removeIf gives the number of questions removed; deleting the same id a second time removes
    // none and is answered as a failure.
    const bool removed = server.messages().all().removeIf([id](const DevMessages::Question &q) { return q.id == id; }) > 0;
    connection.reply(request, removed, QJsonValue(removed ? QStringLiteral("删除成功") : QStringLiteral("留言不存在")));
}

} // namespace

void installQuestionAdminHandlers(DevServer &server)
{
    seedQuestions(server.messages(), server.sessions().accounts().all());
    server.messages().setOperatorNotifier([&server](qint64 questionId) {
        NetSocketMessage push;
        push.DoAction = QStringLiteral("NewMessageNotification");
        push.Body = QJsonValue(OrderedJson().add(u"questionsId", questionId).toJsonText());
        // The gate is asked about the list action itself, so the push follows the same permission
        // as opening the list. Connections that are closed or have no operator bound are passed
        // over.
        for (DevConnection *c : server.connections(QStringLiteral("/ws")))
            if (c->isOpen() && server.operators().boundOperator(*c)
                && !adminGateRefusal(server.operators(), *c, QStringLiteral("AdminQuestionsList")))
                c->push(push);
    });
    server.setHandler(QStringLiteral("AdminQuestionsList"),
                      [&server](DevConnection &c, const NetSocketMessage &m) { questionsList(server, c, m); });
    server.setHandler(QStringLiteral("AdminReplyQuestion"),
                      [&server](DevConnection &c, const NetSocketMessage &m) { replyQuestion(server, c, m); });
    server.setHandler(QStringLiteral("AdminDeleteQuestion"),
                      [&server](DevConnection &c, const NetSocketMessage &m) { deleteQuestion(server, c, m); });
}

qint64 addRotatingUserMessage(DevServer &server)
{
    // Shared by the whole process and not reset. The ids are collected afresh on each call, so
    // deleted questions drop out; with three ids the turns 0, 1, 2, 3 pick the first, second,
    // third and first again.
    static int turn = 0;
    QList<qint64> ids;
    for (const DevMessages::Question &q : server.messages().all())
        if (q.personId != 0 && !q.phone.isEmpty())
            ids.append(q.id);
    // 0 tells the caller that no message was added; it also avoids a remainder by zero below.
    if (ids.isEmpty())
        return 0;
    const qint64 id = ids[turn++ % ids.size()];
    server.messages().addUserMessage(id, QStringLiteral("老师，补充一下：今天又走出了一笔，还是原来的判断吗？"));
    return id;
}
