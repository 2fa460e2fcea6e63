/*
 * Keeps market commentary entries in memory, newest first, and answers two requests from readers
 * and four from operators on them. Each handler finds or changes entries in the shared list and
 * sends one reply. seed() fills the list with made-up entries and puts their pictures into the
 * object storage; the readers' list calls it when it finds no entries. Readers get picture
 * addresses completed with the storage's URL, operators get them as stored.
 */
#include "devserver/DevBroadcasts.h"

#include "core/base/JsonField.h"
#include "core/base/OrderedJson.h"
#include "core/base/UnescapeUnicode.h"
#include "core/link/NetSocketMessage.h"
#include "devserver/DevConnection.h"
#include "devserver/DevObjectStorage.h"
#include "devserver/DevPictures.h"
#include "devserver/DevServer.h"
#include "devserver/DevSessions.h"

#include <QDateTime>
#include <QJsonObject>

namespace {
// A row's place matters too: seed() gives the fourth row no time. Pictures are numbered in one run
// over all rows, so a changed count shifts the picture numbers of the rows after it.
struct Seed {
    const char *message; // UTF-8; may carry "\\u" escapes as the server's older entries do
    int pictures;
    qint64 good;
    bool capitalised;
};

// Newest first, as the server orders them.
const Seed seeds[] = {
    {"今日大盘：沪指午后放量突破30分钟级别中枢上沿，关注3150一线的回抽确认。", 2, 12, false},
    {"\\u521b\\u4e1a\\u677f\\u65e5\\u7ebf\\u5f62\\u6210\\u5e95\\u5206\\u578b\\uff0c\\u77ed\\u7ebf\\u53cd\\u5f39\\u53ef\\u671f\\u3002", 1, 5, true},
    {"半导体板块5分钟级别出现二买，量能配合良好。", 4, 31, false},
    {"", 3, 0, false},
    {"北向资金净流入超50亿，权重股护盘明显。", 0, 8, true},
    {"科创50周线级别背驰段仍在延续，注意仓位控制。", 2, 3, false},
    {"\\u6d4b\\u8bd5：消费板块日线中枢震荡，等待方向选择。", 0, 0, true},
    {"券商板块放量上攻，短线情绪回暖。", 1, 17, false},
    {"上证指数跌破前低，下跌笔延伸中，暂不抄底。", 2, 2, false},
    {"银行板块走出三买，防御资金流入。", 0, 6, true},
    {"医药板块1分钟级别顶分型出现，日内减仓为宜。", 1, 1, false},
    {"本周复盘：市场整体处于日线级别中枢之内，高抛低吸为主。", 3, 44, false},
};

// The older entries, made up from these pieces.
const char *const sectors[] = {"白酒", "新能源车", "光伏", "军工", "有色金属", "地产", "煤炭", "通信", "传媒", "农业"};
// One counter picks from both lists, ten sectors and five readings, so the pairs repeat after ten
// entries: counters 2 and 12 give the same text.
const char *const readings[] = {
    "日线级别一买信号出现，可轻仓试多。", "30分钟级别中枢上移，趋势延续。", "5分钟级别顶背驰，短线注意回落。",
    "周线级别笔破坏，观望为主。", "放量突破前高，三买确认中。",
};

// A missing body or one that is no object gives an empty object, so the handlers fall through to
// their own defaults or refusals.
QJsonObject bodyObject(const NetSocketMessage &request)
{
    return decodeBody(request.Body.value_or(QJsonValue())).toObject();
}

// toInteger() alone would turn a wrong type into 0; the empty optional lets the caller put in its
// own default.
std::optional<qint64> integerOf(const QJsonObject &body, const char *key)
{
    const QJsonValue value = body.value(QLatin1String(key));
    return jsonField::isInteger(value) ? std::optional<qint64>(value.toInteger()) : std::nullopt;
}
} // namespace

void DevBroadcasts::seed()
{
    // Clearing first makes a second call replace the entries, along with their likes, where it
    // would otherwise double them.
    m_entries.clear();
    const QDateTime newest = QDateTime::currentDateTime().addSecs(-600);
    int picture = 0;
    // Ids count down as the list goes from new to old: the first entry gets 1050, the last 1001.
    qint64 id = 1000 + seededCount;
    for (int i = 0; i < seededCount; ++i) {
        Entry e;
        e.id = id--;
        // Each step is 90 minutes, so entry 2 lies 10800 seconds behind the newest, which is
        // itself ten minutes old.
        e.createTime = i == 3 ? QString() : newest.addSecs(-i * 5400).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        if (i >= int(std::size(seeds))) {
            // Older entries reuse the pictures of the first ones.
            const int n = i - int(std::size(seeds));
            e.message = QStringLiteral("%1板块：%2")
                            .arg(QString::fromUtf8(sectors[n % std::size(sectors)]),
                                 QString::fromUtf8(readings[n % std::size(readings)]));
            // Varied but repeatable like counts from 0 to 22: n = 4 gives 28 % 23 = 5.
            e.good = (n * 7) % 23;
            e.capitalised = n % 5 == 4;
            // By now `picture` is the count of numbers the seeds used, 19; it must not be 0, as it
            // is the divisor here. Every third entry takes the next picture: n = 0, 3, 6 give 0,
            // 1, 2.
            const QString key = QStringLiteral("seed/broadcast-%1.png").arg((n / 3) % picture);
            // The seeds store nothing under number 5, the gap in the strip of four, so n = 15
            // falls back to picture 0 unless that key was stored by other means.
            if (n % 3 == 0)
                e.pictures.append(QLatin1Char('/') + (m_storage.hasObject(key) ? key : QStringLiteral("seed/broadcast-0.png")));
            m_entries.append(e);
            continue;
        }
        const Seed &s = seeds[i];
        e.message = QString::fromUtf8(s.message);
        e.good = s.good;
        e.capitalised = s.capitalised;
        // `picture` runs on across entries and also advances on `continue`: the strip of four
        // takes numbers 3 to 6, with 5 left unused.
        for (int n = 0; n < s.pictures; ++n, ++picture) {
            const QString key = QStringLiteral("seed/broadcast-%1.png").arg(picture);
            // The third picture of the strip of four is missing from storage.
            if (s.pictures == 4 && n == 2) {
                e.pictures.append(QLatin1Char('/') + missingPicture);
                continue;
            }
            // Pictures already stored are kept when the list is seeded again. The hue wraps at
            // 360: picture 8 gives 376 % 360 = 16.
            if (!m_storage.hasObject(key))
                m_storage.putObject(key, devChartPicture(picture, QColor::fromHsv((picture * 47) % 360, 170, 230)));
            e.pictures.append(QLatin1Char('/') + key);
        }
        m_entries.append(e);
    }
}

qint64 DevBroadcasts::add(const QString &message, const QStringList &pictures)
{
    // An empty list gives 1001 as the first id, a freshly seeded one 1051. Taking the highest id
    // and not the entry count avoids clashes after removals.
    qint64 id = 1000;
    for (const Entry &e : std::as_const(m_entries))
        id = std::max(id, e.id);
    Entry e;
    e.id = id + 1;
    e.message = message;
    e.pictures = pictures;
    e.createTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    m_entries.prepend(e);
    return e.id;
}

// The pointer leads into m_entries, so don't hold it across an add, a removal or a seeding.
DevBroadcasts::Entry *DevBroadcasts::byId(qint64 id)
{
    for (Entry &e : m_entries)
        if (e.id == id)
            return &e;
    return nullptr;
}

QString DevBroadcasts::absoluteUrl(const QString &address) const
{
    if (address.startsWith(QLatin1String("http://")) || address.startsWith(QLatin1String("https://")))
        return address;
    // Operators may enter addresses without the leading slash that seeded ones have; "a/b.png" and
    // "/a/b.png" come out the same.
    return m_storage.url() + (address.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + address;
}

void DevBroadcasts::install(DevServer &server)
{
    // The handlers capture this object, so it must live for as long as the server can call them.
    server.setHandler(QStringLiteral("GetMarketBroadcast"), [this](DevConnection &c, const NetSocketMessage &m) { list(c, m); });
    server.setHandler(QStringLiteral("UserLikeBroadcast"), [this](DevConnection &c, const NetSocketMessage &m) { like(c, m); });
    // The admin gate in front lets operators with module "1" through only.
    server.setHandler(QStringLiteral("AdminQuotesList"), [this](DevConnection &c, const NetSocketMessage &m) { adminList(c, m); });
    server.setHandler(QStringLiteral("AdminAddQuotes"), [this](DevConnection &c, const NetSocketMessage &m) { adminAdd(c, m); });
    server.setHandler(QStringLiteral("AdminRemoveQuotes"), [this](DevConnection &c, const NetSocketMessage &m) { adminRemove(c, m); });
    server.setHandler(QStringLiteral("AdminLikeBroadcast"), [this](DevConnection &c, const NetSocketMessage &m) { adminLike(c, m); });
}

void DevBroadcasts::list(DevConnection &connection, const NetSocketMessage &request)
{
    if (m_refused) {
        connection.reply(request, false, QJsonValue(QStringLiteral("播报服务维护中")));
        return;
    }
    // This also holds after an operator removed the last entry: the next reader gets the seeded
    // set again.
    if (m_entries.isEmpty())
        seed();
    const QString phone = m_sessions.phoneOf(&connection);
    OrderedJsonArray out;
    for (const Entry &e : m_entries) {
        OrderedJsonArray urls;
        for (const QString &address : e.pictures)
            urls.append(QJsonValue(absoluteUrl(address)));
        // Only four keys change their spelling. The message goes out as stored, with its escapes
        // undecoded, whereas adminList() decodes them.
        const bool big = e.capitalised;
        out.append(OrderedJson()
                       .add(big ? u"QuotesId" : u"quotesId", e.id)
                       .add(big ? u"Message" : u"message", e.message)
                       .add(u"imageUrls", urls)
                       .add(big ? u"CreateTime" : u"createTime", e.createTime)
                       .add(big ? u"Good" : u"good", e.good)
                       .add(u"hasLiked", !phone.isEmpty() && e.likedBy.contains(phone)));
    }
    // The array travels as JSON text inside a string value.
    connection.reply(request, true, QJsonValue(QString::fromUtf8(out.toJson())));
}

void DevBroadcasts::like(DevConnection &connection, const NetSocketMessage &request)
{
    const QString phone = m_sessions.phoneOf(&connection);
    if (phone.isEmpty()) {
        connection.reply(request, false, QJsonValue(QStringLiteral("请先登录")));
        return;
    }
    // An absent or non-numeric id reads as 0, which no entry has, and so ends in the refusal
    // below.
    Entry *e = byId(bodyObject(request).value(QStringLiteral("quotesId")).toInteger());
    if (!e) {
        connection.reply(request, false, QJsonValue(QStringLiteral("播报不存在")));
        return;
    }
    if (e->likedBy.contains(phone)) {
        connection.reply(request, false, QJsonValue(QStringLiteral("您已经点过赞了")));
        return;
    }
    // The stored phone blocks a second like and sets hasLiked in list(), so it has to change
    // together with the count.
    e->likedBy.insert(phone);
    ++e->good;
    connection.reply(request, true, QJsonValue(QStringLiteral("点赞成功")));
}

void DevBroadcasts::adminList(DevConnection &connection, const NetSocketMessage &request)
{
    const QJsonObject body = bodyObject(request);
    const qint64 page = std::max<qint64>(1, integerOf(body, "page").value_or(1));
    const qint64 pageSize = std::clamp<qint64>(integerOf(body, "pageSize").value_or(20), 1, 100);
    OrderedJsonArray list;
    // With 50 entries, page 3 of 20 covers indexes 40 to 49; page 4 would start at 60, so its list
    // is empty.
    for (qint64 i = (page - 1) * pageSize; i < std::min<qint64>(m_entries.size(), page * pageSize); ++i) {
        const Entry &e = m_entries[i];
        list.append(OrderedJson()
                        .add(u"quotesId", e.id)
                        .add(u"message", unescapeUnicode(e.message))
                        .add(u"imgs", e.pictures.join(u'|'))
                        .add(u"good", e.good)
                        .add(u"createTime", e.createTime));
    }
    OrderedJson reply;
    reply.add(u"list", list);
    m_claimedTotal ? reply.add(u"totalCount", *m_claimedTotal) : reply.add(u"totalCount", qint64(m_entries.size()));
    connection.reply(request, true, QJsonValue(reply.toJsonText()));
}

void DevBroadcasts::adminAdd(DevConnection &connection, const NetSocketMessage &request)
{
    const QJsonObject body = bodyObject(request);
    const QString message = body.value(QLatin1String("message")).toString().trimmed();
    if (message.isEmpty()) {
        connection.reply(request, false, QJsonValue(QStringLiteral("播报内容不能为空")));
        return;
    }
    // "a.png| |b.png" gives two pictures. Empty or absent text splits into one blank piece, which
    // is skipped, and gives none.
    QStringList pictures;
    for (const QString &piece : body.value(QLatin1String("imgs")).toString().split(u'|'))
        if (!piece.trimmed().isEmpty())
            pictures.append(piece.trimmed());
    add(message, pictures);
    connection.reply(request, true, QJsonValue(QStringLiteral("新增成功")));
}

void DevBroadcasts::adminRemove(DevConnection &connection, const NetSocketMessage &request)
{
    const qint64 id = bodyObject(request).value(QLatin1String("quotesId")).toInteger();
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].id == id) {
            m_entries.removeAt(i);
            connection.reply(request, true, QJsonValue(QStringLiteral("删除成功")));
            return;
        }
    }
    connection.reply(request, false, QJsonValue(QStringLiteral("播报不存在")));
}

void DevBroadcasts::adminLike(DevConnection &connection, const NetSocketMessage &request)
{
    Entry *e = byId(bodyObject(request).value(QLatin1String("quotesId")).toInteger());
    if (!e) {
        connection.reply(request, false, QJsonValue(QStringLiteral("播报不存在")));
        return;
    }
    // No phone is recorded, so an operator's press leaves hasLiked and each user's own like
    // untouched.
    ++e->good;
    connection.reply(request, true, QJsonValue(OrderedJson().add(u"good", e->good).toJsonText()));
}
