/*
 * Keeps the users' questions with their replies in one list in memory and serves both sides from
 * it. A user's message goes through addReply() and noteUserMessage(), an operator's through
 * addOperatorReply(); these keep the counters in step, while addReply() alone leaves them as they
 * are. Requests find their account through DevSessions by connection, and reach a single question
 * through owned(). Pointers and references to a question point into the list and hold only until
 * the next question is added.
 */
#include "devserver/DevMessages.h"

#include "core/base/OrderedJson.h"
#include "devserver/DevConnection.h"
#include "devserver/DevObjectStorage.h"
#include "devserver/DevPictures.h"
#include "devserver/DevServer.h"
#include "devserver/DevSessions.h"

#include <QBuffer>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <cmath>

namespace {
QString dateText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QJsonObject bodyObject(const NetSocketMessage &request)
{
    return decodeBody(request.Body.value_or(QJsonValue())).toObject();
}
} // namespace

DevMessages::DevMessages(DevSessions &sessions, DevObjectStorage &storage, QObject *parent)
    : QObject(parent), m_sessions(sessions), m_storage(storage)
{
}

void DevMessages::install(DevServer &server)
{
    server.setHandler(QStringLiteral("UserGetMessages"), [this](DevConnection &c, const NetSocketMessage &m) { getMessages(c, m); });
    server.setHandler(QStringLiteral("UserGetMessageDetail"), [this](DevConnection &c, const NetSocketMessage &m) { getDetail(c, m); });
    server.setHandler(QStringLiteral("UserSendMessage"), [this](DevConnection &c, const NetSocketMessage &m) { send(c, m, false); });
    server.setHandler(QStringLiteral("UserSendReply"), [this](DevConnection &c, const NetSocketMessage &m) { send(c, m, true); });
}

void DevMessages::seed(const QString &phone)
{
    m_storage.putObject(QStringLiteral("seed/question-1.png"), devChartPicture(0, QColor(0x21, 0x96, 0xF3)));
    m_storage.putObject(QStringLiteral("seed/question-2.png"), devChartPicture(2, QColor(0xEF, 0x44, 0x44)));
    // Storage keys have no leading "/", while the path in a reply's imgs does, so mid(1) drops it.
    m_storage.putObject(answerPicture.mid(1), devChartPicture(4, QColor(0x00, 0xC8, 0x53)));
    Question q;
    q.phone = phone;
    q.title = QStringLiteral("贵州茅台日线中枢怎么看？");
    q.created = QDateTime::currentDateTime().addDays(-2);
    // addQuestion() stores a copy, so the replies have to go to the stored question and not to q.
    Question &added = *byId(addQuestion(q));
    addReply(added, QStringLiteral("贵州茅台日线中枢怎么看？附上两张截图，想知道这里算不算三买。"),
             QStringLiteral("/seed/question-1.png,/seed/question-2.png"), 0);
    // addReply() stamps the current time; the date is moved back so that the conversation starts
    // when the question was created, with the answer an hour later.
    added.replies.last().date = q.created;
    addReply(added, QStringLiteral("您好，图中是日线级别的上涨中枢，回踩未进入中枢区间，可视为三买的候选点，请结合成交量确认。"),
             answerPicture, 1);
    added.replies.last().date = q.created.addSecs(3600);
    // Set by hand because addReply() leaves it at 0. Using addOperatorReply() instead would also
    // count the answer as unread and push a notification.
    added.sfdf = 1;
}

qint64 DevMessages::addQuestion(Question question)
{
    question.id = m_nextQuestion++;
    // The asker is filled in only when the caller gave neither personId nor account. For a phone
    // without an account both stay unset.
    if (const DevAccount *asker = m_sessions.accounts().byPhone(question.phone); asker && question.personId == 0
        && question.account.isEmpty()) {
        question.personId = asker->personId;
        question.account = asker->account;
    }
    m_questions.append(question);
    return question.id;
}

// The pointer leads into m_questions, so it must not be kept across addQuestion(); keep the id and
// look it up again.
DevMessages::Question *DevMessages::byId(qint64 id)
{
    for (Question &q : m_questions)
        if (q.id == id)
            return &q;
    return nullptr;
}

void DevMessages::noteUserMessage(Question &question)
{
    // Called after the message is stored. The counters change before the notifier runs, so whoever
    // looks the question up from there sees it as unanswered.
    question.sfdf = 0;
    ++question.newCount1;
    if (m_notifyOperators)
        m_notifyOperators(question.id);
}

bool DevMessages::addUserMessage(qint64 questionId, const QString &content)
{
    Question *q = byId(questionId);
    if (!q)
        return false;
    // Unlike send(), this schedules no automatic answer.
    addReply(*q, content, QString(), 0);
    noteUserMessage(*q);
    return true;
}

void DevMessages::addOperatorReply(Question &question, const QString &content, const QString &imgs)
{
    // One answer settles all waiting messages: after two user messages newCount1 is 2, and a
    // single reply sets it to 0 and raises unread by 1. The unread count falls back to 0 when the
    // user opens the question in getDetail().
    addReply(question, content, imgs, 1);
    question.sfdf = 1;
    question.newCount1 = 0;
    ++question.unread;
    NetSocketMessage push;
    push.DoAction = QStringLiteral("NewReplyNotification");
    push.Body = QJsonValue(OrderedJson().add(u"questionsId", question.id).toJsonText());
    // The push carries only the question's id and goes to each connection the sessions list for
    // this phone; with none, the answer just waits as unread.
    for (DevConnection *control : m_sessions.controlsOf(question.phone))
        control->push(push);
}

QList<DevMessages::Question> DevMessages::questionsOf(const QString &phone) const
{
    QList<Question> out;
    for (const Question &q : m_questions)
        if (q.phone == phone)
            out.append(q);
    return out;
}

// Gives null both for an unknown id and for another user's question, so the caller's refusal does
// not tell the two apart.
DevMessages::Question *DevMessages::owned(const QString &phone, qint64 id)
{
    for (Question &q : m_questions)
        if (q.id == id)
            return q.phone == phone ? &q : nullptr;
    return nullptr;
}

void DevMessages::addReply(Question &question, const QString &content, const QString &imgs, int flag)
{
    // Reply ids count on across all questions, so they are unique in the whole list and not
    // numbered per question.
    question.replies.append(Reply{m_nextReply++, content, QDateTime::currentDateTime(), flag, imgs});
}

void DevMessages::getMessages(DevConnection &connection, const NetSocketMessage &request)
{
    const QString phone = m_sessions.phoneOf(&connection);
    if (phone.isEmpty()) {
        connection.reply(request, false, QJsonValue(QStringLiteral("请先登录")));
        return;
    }
    OrderedJsonArray list;
    for (const Question &q : questionsOf(phone)) {
        OrderedJson entry;
        entry.add(u"questionsId", q.id).add(u"title", q.title).add(u"createDate", dateText(q.created));
        // Ends up as the date of the last operator reply in the list; it stays invalid, and is
        // sent as null, when no operator has answered.
        QDateTime replied;
        for (const Reply &r : q.replies)
            if (r.flag == 1)
                replied = r.date;
        if (replied.isValid())
            entry.add(u"replyDate", dateText(replied));
        else
            entry.addNull(u"replyDate");
        // replyCount includes the user's own messages, the opening one too; newcount2 is only the
        // operator replies not yet opened.
        entry.add(u"replyCount", qint64(q.replies.size())).add(u"newcount2", qint64(q.unread));
        list.append(entry);
    }
    connection.reply(request, true, QJsonValue(QString::fromUtf8(list.toJson())));
}

void DevMessages::getDetail(DevConnection &connection, const NetSocketMessage &request)
{
    const QString phone = m_sessions.phoneOf(&connection);
    Question *q = owned(phone, bodyObject(request).value(QStringLiteral("questionsId")).toInteger());
    // The empty phone is tested again here because owned() has already run with it; its result
    // must not count without a sign-in.
    if (phone.isEmpty() || !q) {
        connection.reply(request, false, QJsonValue(phone.isEmpty() ? QStringLiteral("请先登录") : QStringLiteral("无权查看该留言")));
        return;
    }
    // Opening the question is what marks the answers as read, so the next list shows newcount2 as
    // 0.
    q->unread = 0;
    OrderedJsonArray replies;
    for (const Reply &r : q->replies)
        replies.append(OrderedJson()
                           .add(u"replyId", r.replyId)
                           .add(u"content", r.content)
                           .add(u"replyDate", dateText(r.date))
                           .add(u"flag", qint64(r.flag))
                           .add(u"imgs", r.imgs));
    const OrderedJson body = OrderedJson()
                                 .add(u"questionsId", q->id)
                                 .add(u"title", q->title)
                                 .add(u"createDate", dateText(q->created))
                                 .add(u"replies", replies);
    connection.reply(request, true, QJsonValue(body.toJsonText()));
}

void DevMessages::send(DevConnection &connection, const NetSocketMessage &request, bool followUp)
{
    const QString phone = m_sessions.phoneOf(&connection);
    const QJsonObject body = bodyObject(request);
    const QString content = body.value(QStringLiteral("content")).toString().trimmed();
    const QString imgs = body.value(QStringLiteral("imgs")).toString();
    if (phone.isEmpty()) {
        connection.reply(request, false, QJsonValue(QStringLiteral("请先登录")));
        return;
    }
    // The content is trimmed first, so blanks alone are refused, even when pictures are attached.
    if (content.isEmpty()) {
        connection.reply(request, false, QJsonValue(QStringLiteral("内容不能为空")));
        return;
    }
    Question *q = nullptr;
    if (followUp) {
        q = owned(phone, body.value(QStringLiteral("questionsId")).toInteger());
        if (!q) {
            connection.reply(request, false, QJsonValue(QStringLiteral("无权回复该留言")));
            return;
        }
    } else {
        Question created;
        created.phone = phone;
        created.title = content.left(20);
        created.created = QDateTime::currentDateTime();
        // Looked up again by id because addQuestion() stored a copy of created.
        q = byId(addQuestion(created));
    }
    addReply(*q, content, imgs, 0);
    noteUserMessage(*q);
    connection.reply(request, true, QJsonValue(followUp ? QStringLiteral("回复成功") : QStringLiteral("留言成功")));
    if (m_operatorDelay >= 0) {
        // The timer keeps the id, not q, because other questions may be added before it fires and
        // move the list. With this as context the timer is dropped when the object is destroyed.
        const qint64 id = q->id;
        QTimer::singleShot(m_operatorDelay, this, [this, id] { answerAsOperator(id); });
    }
}

void DevMessages::answerAsOperator(qint64 questionId)
{
    for (Question &q : m_questions) {
        if (q.id != questionId)
            continue;
        // Quotes the newest reply at the moment of answering, which may be later than the message
        // that started the timer; the title serves when there are no replies.
        const QString asked = q.replies.isEmpty() ? q.title : q.replies.last().content;
        addOperatorReply(q, QStringLiteral("您好，已收到您的留言「%1」，附图是相关的走势示意，请参考。").arg(asked.left(20)),
                         answerPicture);
        return;
    }
}
