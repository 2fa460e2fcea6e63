#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// One published video of a "UserGetVideos" page.
struct VideoItem {
    qint64 vid = 0;
    QString title;
    std::optional<QString> cover;   // as sent; completed where it is loaded
    std::optional<QString> videoId; // the id in the video service
    qint64 playCount = 0;
    qint64 good = 0; // likes

    // Throws AppError when a key holds a value of the wrong type.
    static VideoItem fromJson(const QJsonObject &o);
};

// The rows of a decoded page body: its "list", or the body itself when it is
// a list; nothing for any other body. A row of the wrong shape fails the page.
QList<VideoItem> parseVideoPage(const QJsonValue &body);
