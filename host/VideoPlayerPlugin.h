#pragma once

#include "core/storage/PlatformChannels.h"
#include "core/base/SharedResult.h"

#include <QHash>
#include <QPointer>
#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QVideoWidget;

// Network video players by id, for the video screens.
//   "create" {url} → {id, view}: view is the QVideoWidget (a QObject*) that
//       the screen puts into its layout; only absolute http(s) addresses.
//   "initialize" {id}: waits until the video is loaded; a failure is an AppError.
//   "play", "pause" {id}; "seekTo" {id, seconds}; "setLooping" {id, looping}
//   "state" {id} → {initialized, playing, positionMs, durationMs, width, height, error}
//   "dispose" {id}
class VideoPlayerPlugin {
public:
    ~VideoPlayerPlugin();

    static PlatformChannels::Handler handler(std::shared_ptr<VideoPlayerPlugin> plugin);
    static QCoro::Task<QVariant> handle(std::shared_ptr<VideoPlayerPlugin> self, QString method, QVariantMap args);

private:
    struct Player {
        QMediaPlayer *player = nullptr;
        QAudioOutput *audio = nullptr;
        QPointer<QVideoWidget> view;
        SharedDone ready;
        bool initialized = false;
    };

    QVariantMap create(const QString &url);
    Player &find(const QVariantMap &args);
    void dispose(qint64 id);

    QHash<qint64, std::shared_ptr<Player>> m_players;
    qint64 m_nextId = 1;
};
