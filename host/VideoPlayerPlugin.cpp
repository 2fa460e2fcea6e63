/*
 * Keeps a table of media players by id and turns channel calls into actions on them. create wires
 * a player to its audio output, picture widget and notifier and stores the entry; later calls look
 * it up by id. Player signals flow through one lambda that sends the whole state to the notifier,
 * while load and error signals settle the entry's ready result, which initialize waits for.
 * dispose takes the entry out of the table and ends both paths.
 */
#include "host/VideoPlayerPlugin.h"

#include "core/storage/ChannelNotifier.h"
#include "host/PluginSupport.h"
#include "host/VideoFrameView.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QVideoSink>

VideoPlayerPlugin::~VideoPlayerPlugin()
{
    // keys() returns a copy, which the loop needs because dispose removes entries from the table.
    for (qint64 id : m_players.keys())
        dispose(id);
}

PlatformChannels::Handler VideoPlayerPlugin::handler(std::shared_ptr<VideoPlayerPlugin> plugin)
{
    // The handler shares ownership, so the plug-in lives at least as long as the handler does.
    return [plugin](QString method, QVariantMap args) { return handle(plugin, std::move(method), std::move(args)); };
}

QVariantMap VideoPlayerPlugin::create(const QString &url)
{
    const QUrl source(url, QUrl::StrictMode);
    if (!isWebUrl(source))
        throw AppError(QStringLiteral("Refused to play a video that is not an absolute http(s) address"));
    auto entry = std::make_shared<Player>();
    entry->player = new QMediaPlayer;
    // Audio output and notifier are children of the player and go with it; the view has no such
    // parent, because a screen takes it into its layout.
    entry->audio = new QAudioOutput(entry->player);
    entry->view = new VideoFrameView;
    entry->notifier = new ChannelNotifier(entry->player);
    entry->player->setAudioOutput(entry->audio);
    entry->player->setVideoOutput(entry->view->sink());

    // The lambdas hold the entry weakly, so a connection neither prolongs its life nor touches it
    // once it is gone.
    std::weak_ptr<Player> weak = entry;
    const auto notify = [weak] {
        if (auto p = weak.lock())
            emit p->notifier->changed(stateOf(*p));
    };
    QObject::connect(entry->player, &QMediaPlayer::positionChanged, entry->notifier, notify);
    QObject::connect(entry->player, &QMediaPlayer::durationChanged, entry->notifier, notify);
    QObject::connect(entry->player, &QMediaPlayer::playbackStateChanged, entry->notifier, notify);
    QObject::connect(entry->player, &QMediaPlayer::mediaStatusChanged, entry->notifier, notify);
    // Queued: the sink holds its lock while it announces a new size, and asking its size then deadlocks.
    QObject::connect(entry->view->sink(), &QVideoSink::videoSizeChanged, entry->notifier, notify, Qt::QueuedConnection);
    QObject::connect(entry->player, &QMediaPlayer::mediaStatusChanged, entry->player, [weak](QMediaPlayer::MediaStatus status) {
        auto p = weak.lock();
        // Either status means the media can be played, so whichever comes first completes
        // initialize.
        if (p && (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)) {
            p->initialized = true;
            p->ready.setValue(Done{});
        } else if (p && status == QMediaPlayer::InvalidMedia) {
            p->ready.setError(std::make_exception_ptr(AppError(p->player->errorString())));
        }
    });
    QObject::connect(entry->player, &QMediaPlayer::errorOccurred, entry->player, [weak](QMediaPlayer::Error, const QString &text) {
        if (auto p = weak.lock())
            p->ready.setError(std::make_exception_ptr(AppError(text)));
    });
    // Set last, so that signals raised while loading starts already find their receivers
    // connected.
    entry->player->setSource(source);

    const qint64 id = m_nextId++;
    m_players.insert(id, entry);
    return {{QStringLiteral("id"), id},
            {QStringLiteral("view"), QVariant::fromValue<QObject *>(entry->view.data())},
            {QStringLiteral("notifier"), QVariant::fromValue<QObject *>(entry->notifier)}};
}

VideoPlayerPlugin::Player &VideoPlayerPlugin::find(const QVariantMap &args)
{
    // A missing id reads as 0, which is never issued because ids start at 1, so it ends in the
    // exception below.
    const auto it = m_players.constFind(args.value(QStringLiteral("id")).toLongLong());
    if (it == m_players.constEnd())
        throw AppError(QStringLiteral("No such video player"));
    return **it;
}

void VideoPlayerPlugin::dispose(qint64 id)
{
    // Taking the entry out first makes a second dispose of the same id do nothing.
    std::shared_ptr<Player> entry = m_players.take(id);
    if (!entry)
        return;
    entry->ready.setError(std::make_exception_ptr(AppError(QStringLiteral("Video player disposed"))));
    // No notice after dispose: the screen has let the player go.
    entry->notifier->disconnect();
    // Disconnected before stop(), whose own state changes would otherwise still be reported.
    // Deletion is deferred because the call may come from inside one of these objects' signals.
    entry->player->disconnect();
    entry->player->stop();
    entry->player->deleteLater();
    if (entry->view)
        entry->view->deleteLater();
}

QVariantMap VideoPlayerPlugin::stateOf(const Player &p)
{
    // The size is that of the last picture painted: 0 × 0 before the first frame, -1 × -1 once the
    // view has been deleted.
    const QSize size = p.view ? p.view->lastFrame().size() : QSize();
    return QVariantMap{
        {QStringLiteral("initialized"), p.initialized},
        {QStringLiteral("playing"), p.player->playbackState() == QMediaPlayer::PlayingState},
        {QStringLiteral("positionMs"), p.player->position()},
        {QStringLiteral("durationMs"), p.player->duration()},
        {QStringLiteral("width"), size.width()},
        {QStringLiteral("height"), size.height()},
        {QStringLiteral("error"), p.player->errorString()},
    };
}

QCoro::Task<QVariant> VideoPlayerPlugin::handle(std::shared_ptr<VideoPlayerPlugin> self, QString method, QVariantMap args)
{
    // create and dispose are handled before the lookup: the first has no id yet, and the second
    // accepts an unknown one.
    if (method == QLatin1String("create"))
        co_return self->create(args.value(QStringLiteral("url")).toString());
    if (method == QLatin1String("dispose")) {
        self->dispose(args.value(QStringLiteral("id")).toLongLong());
        co_return QVariant();
    }
    Player &p = self->find(args);
    if (method == QLatin1String("initialize")) {
        SharedDone ready = p.ready; // the entry may be disposed while we wait
        co_await ready.wait();
        co_return QVariant();
    }
    if (method == QLatin1String("play")) {
        p.player->play();
    } else if (method == QLatin1String("pause")) {
        p.player->pause();
    } else if (method == QLatin1String("seekTo")) {
        // Whole seconds become the player's milliseconds: 90 seeks to 90000.
        p.player->setPosition(args.value(QStringLiteral("seconds")).toLongLong() * 1000);
    } else if (method == QLatin1String("setLooping")) {
        p.player->setLoops(args.value(QStringLiteral("looping")).toBool() ? QMediaPlayer::Infinite : QMediaPlayer::Once);
    } else if (method == QLatin1String("state")) {
        co_return stateOf(p);
    } else {
        throw unknownMethod(channels::videoPlayer, method);
    }
    co_return QVariant();
}
