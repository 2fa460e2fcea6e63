/*
 * Keeps the list of videos and answers the users' requests to page through it, like a video and
 * play one. install routes the three requests to page, like and url; each wants a signed-in user,
 * though url also takes a bound operator. page and url fill an empty list through seed, which
 * needs the object storage for the covers. Whether a video plays is decided by playable, which
 * asks the upload service first and the list second, and the address handed out is that of one
 * stored clip.
 */
#include "devserver/DevVideos.h"

#include "core/base/OrderedJson.h"
#include "core/link/NetSocketMessage.h"
#include "devserver/DevConnection.h"
#include "devserver/DevObjectStorage.h"
#include "devserver/DevOperators.h"
#include "devserver/DevPictures.h"
#include "devserver/DevServer.h"
#include "devserver/DevSessions.h"
#include "devserver/DevUploads.h"
#include "devserver/DevVideoClip.h"

#include <QDate>
#include <QJsonObject>

namespace {
const char *const topics[] = {"缠论入门：分型与笔", "中枢的识别与延伸", "三类买卖点详解", "背驰的判断方法",
                              "多级别联立分析", "日线与30分钟的配合", "区间套定位买点", "走势类型的完成"};

QJsonObject bodyObject(const NetSocketMessage &request)
{
    return decodeBody(request.Body.value_or(QJsonValue())).toObject();
}

// Sends the refusal itself when it returns false, so the caller must return without replying
// again.
bool signedIn(DevSessions &sessions, DevConnection &connection, const NetSocketMessage &request)
{
    if (!sessions.phoneOf(&connection).isEmpty())
        return true;
    connection.reply(request, false, QJsonValue(QStringLiteral("请先登录")));
    return false;
}
} // namespace

// Starts from an empty list, so another call drops every change made since, likes and play counts
// included.
void DevVideos::seed()
{
    m_videos.clear();
    // These are row positions, not vids: row 7 holds vid 43.
    static constexpr int waiting[waitingCount] = {7, 15, 22, 27, 41}; // 27 also has no video id
    const QDate newest(2025, 6, 30);
    for (int i = 0; i < seededCount; ++i) {
        Video v;
        v.vid = seededCount - i; // newest first
        const QString topic = QString::fromUtf8(topics[v.vid % std::size(topics)]);
        v.title = QStringLiteral("第%1课 %2").arg(v.vid).arg(topic);
        v.info = QStringLiteral("本课讲解%1，配合实盘案例。").arg(topic);
        v.riqi = newest.addDays(-i).toString(QStringLiteral("yyyy-MM-dd"));
        // Derived from the vid instead of drawn at random, so each run shows the same numbers: vid
        // 50 gets 1850 % 900 = 50 plays.
        v.playCount = (v.vid * 37) % 900;
        v.good = (v.vid * 13) % 120;
        v.videoId = QStringLiteral("dev-video-%1").arg(v.vid);
        // Row 41 meets this test and would also fall among the rows without a flag; being tested
        // first, it stays waiting.
        if (std::find(std::begin(waiting), std::end(waiting), i) != std::end(waiting))
            v.flag = 0;
        else if (i % 6 != 5)
            v.flag = 1; // the others carry no "flag", as older rows of the server do
        // The 50 videos share six pictures, so each is drawn only when its key isn't stored yet.
        const QString key = QStringLiteral("seed/cover-%1.png").arg(v.vid % 6);
        if (!m_storage.hasObject(key))
            m_storage.putObject(key, devChartPicture(int(v.vid % 6) * 3, QColor::fromHsv(int(v.vid % 6) * 60, 160, 230)));
        // The address needs the storage's real port, so the storage must be listening by now. Rows
        // 8, 18, 28, 38 and 48 take this form, odd rows the relative one and the others the full
        // address.
        if (i % 10 == 8) // the same picture under another host name
            v.cover = QStringLiteral("http://localhost:%1/").arg(m_storage.port()) + key;
        else if (i % 2)
            v.cover = QStringLiteral("/") + key; // relative, as the back office writes it
        else
            v.cover = m_storage.objectUrl(key);
        m_videos.append(v);
    }
    // Done after the loop because these are rows too: row 2 loses its cover, and row 4 is a
    // published video without a video id.
    m_videos[2].cover.reset();
    m_videos[4].videoId.reset();
    m_videos[27].videoId.reset();
}

// Counts from the highest vid instead of the list's size, as removals leave gaps: with vids 50 and
// 3 left the next is 51, while the size would give 3 again. An empty list gives 1.
qint64 DevVideos::nextVid() const
{
    qint64 top = 0;
    for (const Video &v : m_videos)
        top = std::max(top, v.vid);
    return top + 1;
}

bool DevVideos::playable(const QString &videoId) const
{
    if (videoId.isEmpty())
        return false;
    // A status from the upload service settles it: media still in process isn't playable even when
    // a video in the list names it.
    if (const std::optional<QString> status = m_uploads.mediaStatus(videoId))
        return *status == QLatin1String("Normal");
    // Reached for ids the upload service doesn't know, such as seeded ones. The flag isn't looked
    // at, so a waiting video can be played as well.
    for (const Video &v : m_videos)
        if (v.videoId == videoId)
            return true;
    return false;
}

void DevVideos::storeClip()
{
    // The key is fixed, so the clip is stored once and later calls cost only this lookup.
    if (!m_storage.hasObject(clipKey))
        m_storage.putObject(clipKey, DevVideoClip::bytes());
}

// Only builds the address; storeClip must have run for something to be there.
QString DevVideos::clipUrl() const
{
    return m_storage.objectUrl(clipKey);
}

const DevVideos::Video *DevVideos::find(qint64 vid) const
{
    for (const Video &v : m_videos)
        if (v.vid == vid)
            return &v;
    return nullptr;
}

// The pointer leads into the list, so it must not be kept across an insertion, a removal or a new
// seed.
DevVideos::Video *DevVideos::find(qint64 vid)
{
    for (Video &v : m_videos)
        if (v.vid == vid)
            return &v;
    return nullptr;
}

void DevVideos::install(DevServer &server)
{
    // The handlers hold this object by pointer, so it must live as long as the server may call
    // them.
    server.setHandler(QStringLiteral("UserGetVideos"), [this](DevConnection &c, const NetSocketMessage &m) { page(c, m); });
    server.setHandler(QStringLiteral("UserLikeVideo"), [this](DevConnection &c, const NetSocketMessage &m) { like(c, m); });
    server.setHandler(QStringLiteral("UserGetVideoUrl"), [this](DevConnection &c, const NetSocketMessage &m) { url(c, m); });
}

void DevVideos::page(DevConnection &connection, const NetSocketMessage &request)
{
    if (!signedIn(m_sessions, connection, request))
        return;
    if (m_videos.isEmpty())
        seed();
    const QJsonObject body = bodyObject(request);
    const qint64 page = std::max<qint64>(1, body.value(QStringLiteral("page")).toInteger(1));
    const qint64 size = std::clamp<qint64>(body.value(QStringLiteral("pageSize")).toInteger(20), 1, 100);
    // Filtered before paging, so pages have no holes and "total" counts the published videos only.
    QList<const Video *> shown;
    for (const Video &v : m_videos)
        if (v.published())
            shown.append(&v);
    OrderedJsonArray list;
    // With 45 published videos and size 20, page 3 shows indexes 40 to 44 and page 4 is empty.
    for (qint64 i = (page - 1) * size; i < std::min<qint64>(page * size, shown.size()); ++i) {
        const Video &v = *shown.at(i);
        OrderedJson row;
        row.add(u"vid", v.vid).add(u"title", v.title);
        if (v.cover)
            row.add(u"img", *v.cover);
        // The key is all lower case here, unlike the "videoId" that url reads and the back
        // office's rows carry.
        if (v.videoId)
            row.add(u"videoid", *v.videoId);
        row.add(u"cs", v.playCount).add(u"good", v.good);
        list.append(row);
    }
    const OrderedJson reply = OrderedJson().add(u"list", list).add(u"total", qint64(shown.size())).add(u"page", page);
    connection.reply(request, true, QJsonValue(reply.toJsonText()));
}

void DevVideos::like(DevConnection &connection, const NetSocketMessage &request)
{
    if (!signedIn(m_sessions, connection, request))
        return;
    const qint64 vid = bodyObject(request).value(QStringLiteral("vid")).toInteger();
    for (Video &v : m_videos) {
        if (v.vid == vid) {
            ++v.good;
            connection.reply(request, true, QJsonValue(OrderedJson().add(u"good", v.good).toJsonText()));
            return;
        }
    }
    connection.reply(request, false, QJsonValue(QStringLiteral("视频不存在")));
}

// The operator is looked for first because signedIn replies on failure: the other way round, an
// operator without a user session would get a refusal and then an answer.
void DevVideos::url(DevConnection &connection, const NetSocketMessage &request)
{
    // Operators play the videos from the back office too.
    if (!m_operators.boundOperator(connection) && !signedIn(m_sessions, connection, request))
        return;
    if (m_videos.isEmpty())
        seed();
    const QString videoId = bodyObject(request).value(QStringLiteral("videoId")).toString();
    std::optional<QString> address;
    // Runs through the whole list, so when several videos share the media id each of them counts
    // the play.
    for (Video &v : m_videos) {
        if (!videoId.isEmpty() && v.videoId == videoId)
            ++v.playCount;
    }
    // Tells unfinished media from an unknown id; playable is false for both, and the user would be
    // told that the video doesn't exist.
    if (const std::optional<QString> status = m_uploads.mediaStatus(videoId); status && *status != QLatin1String("Normal")) {
        connection.reply(request, false, QJsonValue(QStringLiteral("视频正在处理中")));
        return;
    }
    // The stand-in keeps no uploaded bytes: every processed video plays as the clip.
    if (playable(videoId)) {
        // Stored before the address goes out, so the client finds the clip there at the first
        // play.
        storeClip();
        address = clipUrl();
    }
    if (!address) {
        connection.reply(request, false, QJsonValue(QStringLiteral("视频不存在")));
        return;
    }
    connection.reply(request, true, QJsonValue(OrderedJson().add(u"url", *address).toJsonText()));
}
