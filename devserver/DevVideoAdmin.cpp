/*
 * Answers the back office's video requests by reading and changing the DevServer's video list in
 * place. installVideoAdminHandlers ties each message name to one of the functions here, which
 * decodes the body, checks it and ends in a single reply, sent through refuse when the request is
 * rejected. The changing handlers finish their checks before they write, so a refused request
 * leaves the list as it was. The list's own order is what clients see, so a new entry's position
 * and a reordering matter.
 */
#include "devserver/DevVideoAdmin.h"

#include "core/base/OrderedJson.h"
#include "core/link/NetSocketMessage.h"
#include "devserver/DevConnection.h"
#include "devserver/DevServer.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace {

// A missing body, or one that doesn't decode to an object, gives an empty object, so callers read
// their defaults instead of failing.
QJsonObject bodyObject(const NetSocketMessage &request)
{
    return decodeBody(request.Body.value_or(QJsonValue())).toObject();
}

// Returns void so that a handler can refuse and leave in one return statement.
void refuse(DevConnection &connection, const NetSocketMessage &request, const QString &reason)
{
    connection.reply(request, false, QJsonValue(reason));
}

OrderedJson adminRow(const DevVideos::Video &v)
{
    OrderedJson row;
    row.add(u"vid", v.vid).add(u"title", v.title).add(u"info", v.info);
    // Unset optional fields are left out of the row rather than sent as null or as empty text.
    if (v.cover)
        row.add(u"img", *v.cover);
    if (v.videoId)
        row.add(u"videoId", *v.videoId);
    if (v.flag)
        row.add(u"flag", *v.flag);
    row.add(u"cs", v.playCount).add(u"riqi", v.riqi);
    return row;
}

void list(DevServer &server, DevConnection &connection, const NetSocketMessage &request)
{
    const QJsonObject body = bodyObject(request);
    // Page 0 or a negative page becomes 1, and a size of 500 becomes 100, so the index arithmetic
    // below starts at 0 or later.
    const qint64 page = std::max<qint64>(1, body.value(QStringLiteral("page")).toInteger(1));
    const qint64 size = std::clamp<qint64>(body.value(QStringLiteral("pageSize")).toInteger(20), 1, 100);
    const QString title = body.value(QStringLiteral("title")).toString().trimmed();
    // Points into the store's own list, which holds as long as nothing changes that list before
    // the rows are built.
    QList<const DevVideos::Video *> matching;
    for (const DevVideos::Video &v : server.videos().videos())
        if (title.isEmpty() || v.title.contains(title, Qt::CaseInsensitive))
            matching.append(&v);
    OrderedJsonArray rows;
    // With 45 matches and size 20, page 3 covers indexes 40 to 44. Page 4 would start at 60,
    // beyond the bound of 45, and gives an empty list with the same totalCount.
    for (qint64 i = (page - 1) * size; i < std::min<qint64>(page * size, matching.size()); ++i)
        rows.append(adminRow(*matching.at(i)));
    const OrderedJson reply = OrderedJson().add(u"list", rows).add(u"totalCount", qint64(matching.size()));
    connection.reply(request, true, QJsonValue(reply.toJsonText()));
}

void add(DevServer &server, DevConnection &connection, const NetSocketMessage &request)
{
    const QJsonObject body = bodyObject(request);
    const QString title = body.value(QStringLiteral("title")).toString().trimmed();
    if (title.isEmpty())
        return refuse(connection, request, QStringLiteral("标题不能为空"));
    const QString videoId = body.value(QStringLiteral("videoId")).toString();
    const qint64 flag = body.value(QStringLiteral("flag")).toInteger(0);
    // Only publishing is checked against the upload service. An id it doesn't know has no status
    // and passes, as a seeded one may; a known one must have reached "Normal".
    if (flag == 1) {
        if (const std::optional<QString> status = server.uploads().mediaStatus(videoId);
            status && *status != QLatin1String("Normal"))
            return refuse(connection, request, QStringLiteral("视频尚未处理完成"));
    }
    const QString img = body.value(QStringLiteral("img")).toString();
    DevVideos::Video *video = nullptr;
    DevVideos::Video added;
    // The presence of "vid" chooses an update, not its value: a "vid" that isn't a number reads as
    // 0, matches no entry and is refused instead of creating a video.
    if (body.contains(QStringLiteral("vid"))) {
        video = server.videos().find(body.value(QStringLiteral("vid")).toInteger());
        if (!video)
            return refuse(connection, request, QStringLiteral("视频不存在"));
    } else {
        // Only a new entry gets a vid and a date here; an update keeps both, and its play and like
        // counts too.
        added.vid = server.videos().nextVid();
        added.riqi = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        video = &added;
    }
    // An update replaces these fields as a whole: a missing "info" empties the text, an empty
    // "img" or "videoId" unsets it, and a missing "flag" stores 0, which puts the video back to
    // waiting.
    video->title = title;
    video->info = body.value(QStringLiteral("info")).toString();
    video->videoId = videoId.isEmpty() ? std::nullopt : std::optional<QString>(videoId);
    video->cover = img.isEmpty() ? std::nullopt : std::optional<QString>(img);
    video->flag = flag;
    const qint64 vid = video->vid;
    // Only the create branch points at the local, so an updated entry, already changed in place,
    // keeps its position.
    if (video == &added)
        server.videos().videos().prepend(added); // newest first
    connection.reply(request, true, QJsonValue(OrderedJson().add(u"vid", vid).toJsonText()));
}

void remove(DevServer &server, DevConnection &connection, const NetSocketMessage &request)
{
    const qint64 vid = bodyObject(request).value(QStringLiteral("vid")).toInteger();
    QList<DevVideos::Video> &videos = server.videos().videos();
    const qsizetype before = videos.size();
    videos.removeIf([vid](const DevVideos::Video &v) { return v.vid == vid; });
    // An unchanged size means that no entry had this vid.
    if (videos.size() == before)
        return refuse(connection, request, QStringLiteral("视频不存在"));
    connection.reply(request, true, QJsonValue(QStringLiteral("删除成功")));
}

// Works in two passes: the first looks up and checks every vid, the second writes. With the store
// at 50, 49, 48, 47 and the order 47, 49, the places 3 and 1 are sorted to 1 and 3, which gives
// 50, 47, 48, 49. An empty order changes nothing and succeeds.
void reorder(DevServer &server, DevConnection &connection, const NetSocketMessage &request)
{
    const QJsonArray ordered = bodyObject(request).value(QStringLiteral("orderedVids")).toArray();
    QList<DevVideos::Video> &videos = server.videos().videos();
    QList<qsizetype> places;
    QList<DevVideos::Video> moved;
    QSet<qint64> seen;
    for (const QJsonValue &value : ordered) {
        // A value that isn't an integer becomes -1, which no stored vid equals, so it is refused
        // below.
        const qint64 vid = value.toInteger(-1);
        qsizetype at = -1;
        for (qsizetype i = 0; i < videos.size() && at < 0; ++i)
            if (videos[i].vid == vid)
                at = i;
        // A repeated vid would be written to two places and push another video out of the list.
        if (at < 0 || seen.contains(vid))
            return refuse(connection, request, QStringLiteral("排序数据无效: vid %1").arg(vid));
        seen.insert(vid);
        places.append(at);
        // A copy, because the second pass overwrites the entries these were taken from.
        moved.append(videos[at]);
    }
    std::sort(places.begin(), places.end());
    for (qsizetype i = 0; i < places.size(); ++i)
        videos[places[i]] = moved[i];
    connection.reply(request, true, QJsonValue(QStringLiteral("排序成功")));
}

void uploadDetails(DevServer &server, DevConnection &connection, const NetSocketMessage &request)
{
    const QString videoId = bodyObject(request).value(QStringLiteral("videoId")).toString();
    std::optional<QString> status = server.uploads().mediaStatus(videoId);
    // With no upload status, playable falls through to its search of the store for this id.
    if (!status && server.videos().playable(videoId))
        status = QStringLiteral("Normal"); // a seeded video, processed long ago
    if (!status)
        return refuse(connection, request, QStringLiteral("视频不存在"));
    OrderedJsonArray details;
    details.append(OrderedJson().add(u"videoId", videoId).add(u"status", *status));
    connection.reply(request, true, QJsonValue(OrderedJson().add(u"uploadDetails", details).toJsonText()));
}

} // namespace

void installVideoAdminHandlers(DevServer &server)
{
    using Handler = void (*)(DevServer &, DevConnection &, const NetSocketMessage &);
    const std::pair<const char *, Handler> handlers[] = {
        {"AdminVideoList", list},       {"AdminAddVideo", add},
        {"AdminRemoveVideo", remove},   {"AdminReorderVideo", reorder},
        {"AdminGetUploadDetails", uploadDetails},
    };
    // clang 14 (the fuzz build) cannot capture a structured binding.
    for (const auto &entry : handlers) {
        const Handler handler = entry.second;
        // Takes the function pointer by value, as the table ends with this call, but the server by
        // reference, so the server must outlive its handlers.
        server.setHandler(QString::fromLatin1(entry.first), [&server, handler](DevConnection &c, const NetSocketMessage &m) {
            handler(server, c, m);
        });
    }
}
