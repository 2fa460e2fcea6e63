/*
 * Reads video rows from a decoded page body that is either a bare list or an object holding one,
 * and lets reading errors pass to the caller.
 */
#include "core/api/VideoItem.h"

#include "core/base/JsonField.h"

#include <QJsonArray>

using namespace jsonField;

VideoItem VideoItem::fromJson(const QJsonObject &o)
{
    VideoItem v;
    v.vid = readInteger(o, QLatin1String("vid"));
    v.title = readText(o, presentKey(o, QLatin1String("title"), QLatin1String("name")));
    // Kept optional, so a cover that was not sent stays distinct from one sent as empty text.
    v.cover = readOptionalText(o, presentKey(o, QLatin1String("img"), QLatin1String("cover")));
    v.videoId = readOptionalText(o, presentKey(o, QLatin1String("videoid"), QLatin1String("videoId")));
    v.playCount = readInteger(o, QLatin1String("cs"));
    v.good = readInteger(o, QLatin1String("good"));
    return v;
}

QList<VideoItem> parseVideoPage(const QJsonValue &body)
{
    if (body.isArray())
        return parseList<VideoItem>(body.toArray());
    if (!body.isObject())
        return {};
    const QJsonValue list = body.toObject().value(QLatin1String("list"));
    // An object such as {"list": null} counts as an empty page, not as an error.
    return list.isArray() ? parseList<VideoItem>(list.toArray()) : QList<VideoItem>();
}
