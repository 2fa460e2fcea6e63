#pragma once

#include <QList>
#include <QString>
#include <chrono>
#include <optional>

class DevObjectStorage;
class DevOperators;
class DevServer;
class DevSessions;

// The server's side of uploads: "GetOssUploadPolicy" (a signed form policy
// of the object-storage stand-in, for any signed-in session) and
// "AdminCreateUploadVideo" (temporary credentials for one video, in the
// direct or the packed form; the admin gate lets operator sessions through only).
class DevUploads {
public:
    DevUploads(DevObjectStorage &storage, DevSessions &sessions, DevOperators &operators)
        : m_storage(storage), m_sessions(sessions), m_operators(operators)
    {
    }

    void install(DevServer &server);

    // Knobs.
    void setPackedCredentials(bool on) { m_packed = on; } // "uploadAddress"/"uploadAuth" in place of "ossEndpoint"
    void setWrongSecret(bool on) { m_wrongSecret = on; }  // hand out secrets the storage does not know
    void setNoVideoId(bool on) { m_noVideoId = on; }
    // How long a completed upload stays "Transcoding" before it is "Normal".
    void setTranscodeTime(std::chrono::milliseconds time) { m_transcodeTime = time; }

    struct Video {
        QString videoId;
        QString fileName;
        QString title;
        QString objectKey;
    };
    const QList<Video> &videos() const { return m_videos; }
    // The media service's status of an uploaded video: "Uploading" until the
    // storage completed its object, then "Transcoding" for the transcode
    // time, then "Normal"; none for an id it did not hand out.
    std::optional<QString> mediaStatus(const QString &videoId) const;

    static constexpr qint64 maxPictureBytes = qint64(64) << 20;

private:
    DevObjectStorage &m_storage;
    DevSessions &m_sessions;
    DevOperators &m_operators;
    bool m_packed = false;
    bool m_wrongSecret = false;
    bool m_noVideoId = false;
    std::chrono::milliseconds m_transcodeTime{10000};
    QList<Video> m_videos;
};
