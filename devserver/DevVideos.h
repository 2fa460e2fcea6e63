#pragma once

#include <QList>
#include <QString>
#include <optional>

class DevConnection;
class DevObjectStorage;
class DevServer;
class DevSessions;
class DevUploads;
struct NetSocketMessage;

// The published videos as the users see them: "UserGetVideos" (pages, newest
// first), "UserLikeVideo" (any number of times, answering the new count) and
// "UserGetVideoUrl" (counts a play; answers the storage address of the
// devserver's clip, or of a video uploaded through "AdminCreateUploadVideo").
// Covers come from the object-storage stand-in, some written relative as the
// back office stores them; one video has no cover, one no video id.
class DevVideos {
public:
    struct Video {
        qint64 vid = 0;
        QString title;
        std::optional<QString> cover;
        std::optional<QString> videoId;
        qint64 playCount = 0;
        qint64 good = 0;
    };

    static constexpr int seededCount = 45;
    static inline const QString clipKey = QStringLiteral("seed/clip.avi");

    DevVideos(DevSessions &sessions, DevObjectStorage &storage, DevUploads &uploads)
        : m_sessions(sessions), m_storage(storage), m_uploads(uploads)
    {
    }

    void install(DevServer &server);
    // The videos and their covers; called once the storage listens.
    void seed();
    // Makes the clip and stores it (at the program's start; else at the first play).
    void storeClip();

    QList<Video> &videos() { return m_videos; }
    const Video *find(qint64 vid) const;
    // The clip's address in the storage stand-in.
    QString clipUrl() const;

private:
    void page(DevConnection &connection, const NetSocketMessage &request);
    void like(DevConnection &connection, const NetSocketMessage &request);
    void url(DevConnection &connection, const NetSocketMessage &request);

    DevSessions &m_sessions;
    DevObjectStorage &m_storage;
    DevUploads &m_uploads;
    QList<Video> m_videos;
};
