/*
 * Builds questions, replies and whole conversations from JSON objects, some of whose keys come in
 * two spellings. The small helpers pick the key that is present before reading it, and date texts
 * go through one shared parser. An unparsable date does not fail a record: an optional date stays
 * empty, and a creation date becomes the current time.
 */
#include "core/api/MessageRecords.h"

#include "core/base/JsonField.h"

namespace {
using namespace jsonField;

QLatin1StringView key(const char *k) { return QLatin1StringView(k); }

// A missing text and a text that does not parse both give none, so callers cannot tell them apart.
std::optional<QDateTime> dateOf(const QJsonObject &o, const char *first, const char *second)
{
    const std::optional<QString> text = readOptionalText(o, presentKey(o, key(first), key(second)));
    return text ? parseServerDateTime(*text) : std::nullopt;
}

qint64 integerOf(const QJsonObject &o, const char *first, const char *second)
{
    return readInteger(o, presentKey(o, key(first), key(second)));
}
} // namespace

std::optional<QDateTime> parseServerDateTime(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Each format must match the whole text: "2024-03-07 09:05:00.250" fails the first and is read
    // by the second. These formats carry no zone, so the result is local time.
    for (const QString &format : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"),
                                  QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy/MM/dd HH:mm:ss")}) {
        const QDateTime parsed = QDateTime::fromString(t, format);
        if (parsed.isValid())
            return parsed;
    }
    QDateTime iso = QDateTime::fromString(t, Qt::ISODateWithMs);
    // If the text fails as it stands, "2024-03-07 09:05:00Z" is tried again as
    // "2024-03-07T09:05:00Z".
    if (!iso.isValid())
        iso = QDateTime::fromString(QString(t).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
    // A time with a zone is moved to the local one: 09:05 UTC becomes 17:05 on a machine at UTC+8.
    if (iso.isValid())
        return iso.toLocalTime();
    return std::nullopt;
}

MessageQuestion MessageQuestion::fromJson(const QJsonObject &o)
{
    MessageQuestion q;
    q.id = integerOf(o, "questionsId", "questionsid");
    q.title = readText(o, key("title"));
    q.createDate = dateOf(o, "createDate", "createdate").value_or(QDateTime::currentDateTime());
    q.replyDate = dateOf(o, "replyDate", "replydate");
    q.replyCount = integerOf(o, "replyCount", "replycount");
    q.hasNewReply = readInteger(o, key("newcount2")) > 0;
    return q;
}

MessageReply MessageReply::fromJson(const QJsonObject &o)
{
    MessageReply r;
    r.replyId = integerOf(o, "replyId", "replyid");
    r.content = readText(o, key("content"));
    r.replyDate = dateOf(o, "replyDate", "replydate");
    // Only the value 1 marks an operator; 0 or 2 counts as the user's own message.
    r.fromOperator = readInteger(o, key("flag")) == 1;
    r.imgs = readText(o, key("imgs"));
    return r;
}

MessageThread MessageThread::fromJson(const QJsonObject &o, qint64 askedId)
{
    MessageThread t;
    // An id that was sent wins even when it is 0; askedId fills in only when none was read.
    t.questionId = readOptionalInteger(o, presentKey(o, key("questionsId"), key("questionsid"))).value_or(askedId);
    t.title = readText(o, key("title"));
    t.createDate = dateOf(o, "createDate", "createdate").value_or(QDateTime::currentDateTime());
    const QJsonValue replies = o.value(QLatin1String("replies"));
    // A "replies" that is absent or not a list leaves the thread without messages instead of
    // failing it.
    if (replies.isArray())
        t.replies = nested(key("replies"), [&] { return parseList<MessageReply>(replies.toArray()); });
    return t;
}
