#pragma once

#include <QList>
#include <QString>
#include <optional>

class DevConnection;
class DevObjectStorage;
class DevOperators;
class DevServer;
class DevSessions;
class DevUploads;
struct NetSocketMessage;

// The one store of videos, in the server's order (newest first unless the
// back office reordered them), and the users' requests on it:
// "UserGetVideos" (pages of the reviewed ones: "flag" 1 or absent),
// "UserLikeVideo" (any number of times, answering the new count) and
// "UserGetVideoUrl" (counts a play; answers the storage address of the
// devserver's clip, which stands in for every processed video, seeded or
// uploaded through "AdminCreateUploadVideo"). The back office's requests on
// the same store are in DevVideoAdmin. Covers come from the object-storage
// stand-in, written relative as the back office stores them, in full, on
// another host name, or not at all; some videos have no video id.
class DevVideos {
public:
    struct Video {
        qint64 vid = 0;
        QString title;
        std::optional<QString> cover;
        std::optional<QString> videoId;
        qint64 playCount = 0;
        qint64 good = 0;
        QString info;
        std::optional<qint64> flag; // 1 reviewed, 0 waiting; absent counts as reviewed
        QString riqi;               // the date it was added, "yyyy-MM-dd"

        bool published() const { return flag.value_or(1) != 0; }
    };

    static constexpr int seededCount = 50;
    static constexpr int waitingCount = 5; // seeded with "flag" 0
    static inline const QString clipKey = QStringLiteral("seed/clip.avi");

    DevVideos(DevSessions &sessions, DevOperators &operators, DevObjectStorage &storage, DevUploads &uploads)
        : m_sessions(sessions), m_operators(operators), m_storage(storage), m_uploads(uploads)
    {
    }

    void install(DevServer &server);
    // The videos and their covers; called once the storage listens.
    void seed();
    // Makes the clip and stores it (at the program's start; else at the first play).
    void storeClip();

    QList<Video> &videos() { return m_videos; }
    const Video *find(qint64 vid) const;
    Video *find(qint64 vid);
    // The vid a new video gets.
    qint64 nextVid() const;
    // Whether the video service has this media ready to play.
    bool playable(const QString &videoId) const;
    // The clip's address in the storage stand-in.
    QString clipUrl() const;

private:
    void page(DevConnection &connection, const NetSocketMessage &request);
    void like(DevConnection &connection, const NetSocketMessage &request);
    void url(DevConnection &connection, const NetSocketMessage &request);

    DevSessions &m_sessions;
    DevOperators &m_operators;
    DevObjectStorage &m_storage;
    DevUploads &m_uploads;
    QList<Video> m_videos;
};
