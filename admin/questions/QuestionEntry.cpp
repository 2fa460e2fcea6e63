/*
 * Turns one JSON object of the question list into a QuestionEntry and derives the title's badge
 * from two numbers of it. Neither function keeps state: a caller parses first, then passes the
 * entry's sfdf and newCount1 on.
 */
#include "admin/questions/QuestionEntry.h"

#include "admin/common/LooseInt.h"
#include "core/base/JsonField.h"

#include <QJsonArray>

QuestionEntry QuestionEntry::fromJson(const QJsonObject &entry)
{
    QuestionEntry q;
    q.questionsId = toIntLoose(entry.value(QLatin1String("questionsId")));
    q.phone = jsonField::textForm(entry.value(QLatin1String("phone")));
    q.account = jsonField::textForm(entry.value(QLatin1String("account")));
    q.personId = toIntLoose(entry.value(QLatin1String("personId")));
    const QJsonValue title = entry.value(QLatin1String("title"));
    q.title = jsonField::isMissing(title) ? QStringLiteral("(无内容)") : jsonField::textForm(title);
    q.createDate = jsonField::textForm(entry.value(QLatin1String("createDate")));
    // A value that is no array reads as an empty one, so the list then stays empty. An element
    // that is no object still adds a reply, read from an empty object.
    for (const QJsonValue &value : entry.value(QLatin1String("replys")).toArray()) {
        const QJsonObject reply = value.toObject();
        q.replys.append(QuestionReply{jsonField::textForm(reply.value(QLatin1String("content"))),
                                      toIntLoose(reply.value(QLatin1String("flag"))),
                                      jsonField::textForm(reply.value(QLatin1String("imgs")))});
    }
    q.sfdf = toIntLoose(entry.value(QLatin1String("sfdf")));
    q.newCount1 = toIntLoose(entry.value(QLatin1String("newCount1")));
    return q;
}

// With newCount1 3, sfdf 0 gives "未回(3)" and sfdf 1 gives "3条新消息". With newCount1 0, sfdf 0 gives
// plain "未回" and sfdf 1 no badge; another sfdf, such as 2, gives none either.
std::optional<QuestionBadge> questionBadge(qint64 sfdf, qint64 newCount1)
{
    if (sfdf == 0)
        return QuestionBadge{newCount1 > 0 ? QStringLiteral("未回(%1)").arg(newCount1) : QStringLiteral("未回"), true};
    if (sfdf == 1 && newCount1 > 0)
        return QuestionBadge{QStringLiteral("%1条新消息").arg(newCount1), false};
    return std::nullopt;
}
