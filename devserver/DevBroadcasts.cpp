#include "devserver/DevBroadcasts.h"

#include "core/base/OrderedJson.h"
#include "core/link/NetSocketMessage.h"
#include "devserver/DevConnection.h"
#include "devserver/DevObjectStorage.h"
#include "devserver/DevPictures.h"
#include "devserver/DevServer.h"
#include "devserver/DevSessions.h"

#include <QDateTime>
#include <QJsonObject>

namespace {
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
} // namespace

void DevBroadcasts::seed()
{
    m_entries.clear();
    const QDateTime newest = QDateTime::currentDateTime().addSecs(-600);
    int picture = 0;
    qint64 id = 1000 + qint64(std::size(seeds));
    for (int i = 0; i < int(std::size(seeds)); ++i) {
        const Seed &s = seeds[i];
        Entry e;
        e.id = id--;
        e.message = QString::fromUtf8(s.message);
        e.good = s.good;
        e.capitalised = s.capitalised;
        e.createTime = i == 3 ? QString() : newest.addSecs(-i * 5400).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        for (int n = 0; n < s.pictures; ++n, ++picture) {
            const QString key = QStringLiteral("seed/broadcast-%1.png").arg(picture);
            // The third picture of the strip of four is missing from storage.
            if (s.pictures == 4 && n == 2) {
                e.imageUrls.append(m_storage.objectUrl(missingPicture));
                continue;
            }
            if (!m_storage.hasObject(key))
                m_storage.putObject(key, devChartPicture(picture, QColor::fromHsv((picture * 47) % 360, 170, 230)));
            e.imageUrls.append(m_storage.objectUrl(key));
        }
        m_entries.append(e);
    }
}

void DevBroadcasts::install(DevServer &server)
{
    server.setHandler(QStringLiteral("GetMarketBroadcast"), [this](DevConnection &c, const NetSocketMessage &m) { list(c, m); });
    server.setHandler(QStringLiteral("UserLikeBroadcast"), [this](DevConnection &c, const NetSocketMessage &m) { like(c, m); });
}

void DevBroadcasts::list(DevConnection &connection, const NetSocketMessage &request)
{
    if (m_refused) {
        connection.reply(request, false, QJsonValue(QStringLiteral("播报服务维护中")));
        return;
    }
    if (m_entries.isEmpty())
        seed();
    const QString phone = m_sessions.phoneOf(&connection);
    OrderedJsonArray out;
    for (const Entry &e : m_entries) {
        OrderedJsonArray urls;
        for (const QString &url : e.imageUrls)
            urls.append(QJsonValue(url));
        const bool big = e.capitalised;
        out.append(OrderedJson()
                       .add(big ? u"QuotesId" : u"quotesId", e.id)
                       .add(big ? u"Message" : u"message", e.message)
                       .add(u"imageUrls", urls)
                       .add(big ? u"CreateTime" : u"createTime", e.createTime)
                       .add(big ? u"Good" : u"good", e.good)
                       .add(u"hasLiked", !phone.isEmpty() && e.likedBy.contains(phone)));
    }
    connection.reply(request, true, QJsonValue(QString::fromUtf8(out.toJson())));
}

void DevBroadcasts::like(DevConnection &connection, const NetSocketMessage &request)
{
    const QString phone = m_sessions.phoneOf(&connection);
    if (phone.isEmpty()) {
        connection.reply(request, false, QJsonValue(QStringLiteral("请先登录")));
        return;
    }
    const qint64 id = decodeBody(request.Body.value_or(QJsonValue())).toObject().value(QStringLiteral("quotesId")).toInteger();
    for (Entry &e : m_entries) {
        if (e.id != id)
            continue;
        if (e.likedBy.contains(phone)) {
            connection.reply(request, false, QJsonValue(QStringLiteral("您已经点过赞了")));
            return;
        }
        e.likedBy.insert(phone);
        ++e.good;
        connection.reply(request, true, QJsonValue(QStringLiteral("点赞成功")));
        return;
    }
    connection.reply(request, false, QJsonValue(QStringLiteral("播报不存在")));
}
