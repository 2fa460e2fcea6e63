#pragma once

#include "core/storage/PlatformChannels.h"
#include "core/base/SharedResult.h"

#include <QHash>
#include <QPointer>
#include <memory>

class ChannelNotifier;
class QAudioOutput;
class QMediaPlayer;
class VideoFrameView;

// Network video players by id, for the video screens.
//   "create" {url} → {id, view, notifier}: view is the picture widget (a
//       QObject*) that the screen puts into its layout; notifier a
//       ChannelNotifier that emits the new "state" on every change of
//       position, playing state, duration, size or status, until "dispose".
//       Only absolute http(s) addresses.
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
        QPointer<VideoFrameView> view;
        ChannelNotifier *notifier = nullptr; // a child of the player
        SharedDone ready;
        bool initialized = false;
    };

    QVariantMap create(const QString &url);
    Player &find(const QVariantMap &args);
    void dispose(qint64 id);
    static QVariantMap stateOf(const Player &p);

    QHash<qint64, std::shared_ptr<Player>> m_players;
    qint64 m_nextId = 1;
};
