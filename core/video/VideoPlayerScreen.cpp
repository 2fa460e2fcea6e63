/*
 * Drives a video player that lives behind the videoPlayer channel and shows it as a full page.
 * initPlayer creates the player, adopts its view and notifier and then initialises it; from there
 * the notifier replaces m_value, and render derives what the widgets show from that map and the
 * flags. Button and slider input goes out as channel calls without touching m_value, so the
 * display follows what the player reports. m_generation ties a running coroutine to one player,
 * and disposePlayer raises it so that late answers are dropped.
 */
#include "core/video/VideoPlayerScreen.h"

#include "core/app/Router.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/base/Spawn.h"
#include "core/storage/ChannelNotifier.h"
#include "core/storage/PlatformChannels.h"
#include "core/ui/LineIcon.h"
#include "core/ui/LineLimitedLabel.h"
#include "core/ui/ProgressSpinner.h"
#include "core/ui/Theme.h"
#include "core/video/VideoTimeText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace {
const QString tag = QStringLiteral("[VideoPlayer] ");

bool isPlayableAddress(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.isRelative() && !parsed.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QLabel *plainLabel(const QString &name, const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // QLabel guesses the format by default; plain text keeps an error message or address with
    // markup in it from being drawn as rich text.
    label->setTextFormat(Qt::PlainText);
    Theme::applyText(label, font, colour);
    return label;
}
} // namespace

VideoPlayerScreen::VideoPlayerScreen(QString url, QString title, QWidget *parent) : QWidget(parent), m_url(std::move(url))
{
    setObjectName(QStringLiteral("videoPlayerScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildAppBar(title));
    m_body = new QStackedWidget(this);
    m_progress = new QWidget(m_body);
    auto *progressLayout = new QVBoxLayout(m_progress);
    progressLayout->addWidget(new ProgressSpinner(32, Qt::white, m_progress), 0, Qt::AlignCenter);
    m_body->addWidget(buildErrorView());
    m_body->addWidget(m_progress);
    m_body->addWidget(buildVideoView());
    layout->addWidget(m_body, 1);

    logLine(tag + QStringLiteral("videoUrl = ") + loggableVideoUrl(m_url));
    render();
    // Started after the body pages exist, because a refused address reaches fail() and render()
    // before the coroutine first suspends.
    spawn(initPlayer(), tag + QStringLiteral("init: "));
}

VideoPlayerScreen::~VideoPlayerScreen()
{
    // A create call still under way has left no id to dispose here. initPlayer then finds self
    // null and disposes that player when the answer comes.
    disposePlayer();
}

QWidget *VideoPlayerScreen::buildAppBar(const QString &title)
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("videoPlayerAppBar"));
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 16, 0);
    m_back = new QToolButton(bar);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setToolTip(QStringLiteral("返回"));
    m_back->setIcon(lineIcon(LineIcon::back, Qt::white, 24));
    m_back->setIconSize(QSize(24, 24));
    m_back->setAutoRaise(true);
    m_back->setFixedSize(40, 40);
    m_back->setCursor(Qt::PointingHandCursor);
    connect(m_back, &QToolButton::clicked, this, &VideoPlayerScreen::closeRequested);
    row->addWidget(m_back);
    // One line, cut with an ellipsis at whatever width the bar gives it.
    auto *titleLabel = new LineLimitedLabel(1, bar);
    titleLabel->setObjectName(QStringLiteral("videoTitle"));
    Theme::applyText(titleLabel, Theme::font(16), Qt::white);
    titleLabel->setFullText(title);
    m_title = titleLabel;
    row->addWidget(m_title, 1);
    return bar;
}

QWidget *VideoPlayerScreen::buildErrorView()
{
    m_errorView = new QWidget(m_body);
    m_errorView->setObjectName(QStringLiteral("videoErrorView"));
    auto *column = new QVBoxLayout(m_errorView);
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(8);
    column->addStretch();
    column->addWidget(lineIconLabel(LineIcon::errorCircle, Theme::error, 48, m_errorView), 0, Qt::AlignHCenter);
    auto *heading = plainLabel(QStringLiteral("videoErrorHeading"), Theme::font(14), Qt::white, m_errorView);
    heading->setText(QStringLiteral("视频加载失败"));
    column->addWidget(heading, 0, Qt::AlignHCenter);
    m_errorLabel = plainLabel(QStringLiteral("videoErrorText"), Theme::font(11), Theme::textSecondary, m_errorView);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setWordWrap(true);
    // A QLabel has no line limit of its own, so a long message is clipped at the height of three
    // lines.
    m_errorLabel->setMaximumHeight(QFontMetrics(m_errorLabel->font()).lineSpacing() * 3);
    column->addWidget(m_errorLabel);
    m_errorUrl = plainLabel(QStringLiteral("videoErrorUrl"), Theme::font(10), Theme::textDim, m_errorView);
    m_errorUrl->setAlignment(Qt::AlignCenter);
    m_errorUrl->setWordWrap(true);
    m_errorUrl->setMaximumHeight(QFontMetrics(m_errorUrl->font()).lineSpacing() * 2);
    column->addWidget(m_errorUrl);
    m_retry = new QPushButton(QStringLiteral("重试"), m_errorView);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setCursor(Qt::PointingHandCursor);
    connect(m_retry, &QPushButton::clicked, this, [this] { retry(); });
    column->addSpacing(8);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch();
    return m_errorView;
}

QWidget *VideoPlayerScreen::buildVideoView()
{
    m_videoArea = new QWidget(m_body);
    m_videoArea->setObjectName(QStringLiteral("videoArea"));
    // The stack sizes this area, possibly after the page's own resizeEvent, so placeVideo must
    // also run on the area's resize.
    m_videoArea->installEventFilter(this);
    m_frame = new QWidget(m_videoArea);
    m_frame->setObjectName(QStringLiteral("videoFrame"));
    auto *frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);

    m_controls = new QWidget(m_videoArea);
    m_controls->setObjectName(QStringLiteral("videoControls"));
    // While visible, the overlay covers the picture and gets the taps first, so it needs the
    // filter too or a tap could not hide it.
    m_controls->installEventFilter(this);
    auto *overlay = new QVBoxLayout(m_controls);
    overlay->setContentsMargins(0, 0, 0, 0);
    overlay->addStretch(1);
    m_playButton = new QToolButton(m_controls);
    m_playButton->setObjectName(QStringLiteral("playButton"));
    m_playButton->setFixedSize(64, 64);
    m_playButton->setIconSize(QSize(36, 36));
    m_playButton->setCursor(Qt::PointingHandCursor);
    m_playButton->setStyleSheet(QStringLiteral("QToolButton { background-color: rgba(0,0,0,128); border: none; border-radius: 32px; }"));
    connect(m_playButton, &QToolButton::clicked, this, [this] { togglePlay(); });
    overlay->addWidget(m_playButton, 0, Qt::AlignCenter);
    overlay->addStretch(1);

    m_bar = new QWidget(m_controls);
    m_bar->setObjectName(QStringLiteral("videoControlBar"));
    m_bar->setAttribute(Qt::WA_StyledBackground);
    m_bar->setStyleSheet(QStringLiteral("#videoControlBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                        "stop:0 rgba(0,0,0,0), stop:1 rgba(0,0,0,178)); }"));
    auto *barColumn = new QVBoxLayout(m_bar);
    barColumn->setContentsMargins(12, 8, 12, 8);
    barColumn->setSpacing(2);
    m_slider = new QSlider(Qt::Horizontal, m_bar);
    m_slider->setObjectName(QStringLiteral("videoSlider"));
    m_slider->setRange(0, 1);
    // valueChanged is not used for seeking: render() sets the slider from the player's position,
    // and such changes would come back as seeks.
    connect(m_slider, &QSlider::sliderMoved, this, [this](int value) { seekTo(value); });
    // Key and page steps arrive here as actions. At this moment sliderPosition() already holds the
    // new place while value() still has the old one. SliderMove is left out because a drag already
    // seeks through sliderMoved.
    connect(m_slider, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            seekTo(m_slider->sliderPosition());
    });
    barColumn->addWidget(m_slider);
    auto *times = new QHBoxLayout;
    m_position = plainLabel(QStringLiteral("videoPosition"), Theme::font(12), Qt::white, m_bar);
    m_duration = plainLabel(QStringLiteral("videoDuration"), Theme::font(12), Qt::white, m_bar);
    times->addWidget(m_position);
    times->addStretch(1);
    times->addWidget(m_duration);
    barColumn->addLayout(times);
    overlay->addWidget(m_bar);
    return m_videoArea;
}

// placeVideo divides by this ratio, so it must be finite and above zero; anything else falls back
// to 1. A video of 1920 by 1080 gives about 1.78.
double VideoPlayerScreen::aspectRatio() const
{
    const double w = m_value.value(QStringLiteral("width")).toDouble();
    const double h = m_value.value(QStringLiteral("height")).toDouble();
    if (!m_initialised || w <= 0 || h <= 0)
        return 1.0;
    const double ratio = w / h;
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0;
}

QCoro::Task<> VideoPlayerScreen::initPlayer()
{
    // A run owns the page only while its number is the current one. After a co_await, self has to
    // be tested first, since m_generation cannot be read from a destroyed page.
    const quint64 generation = ++m_generation;
    QPointer<VideoPlayerScreen> self(this);
    // The log lines after a failure may come when the page is gone.
    const QString url = m_url;
    if (!isPlayableAddress(m_url)) {
        fail(QStringLiteral("只能播放 http(s) 地址"));
        co_return;
    }
    QString error;
    try {
        // Arguments as named values: GCC 12 does not take braced lists inside co_await.
        QVariantMap createArgs;
        createArgs.insert(QStringLiteral("url"), m_url);
        const QVariant answer = co_await PlatformChannels::instance().invoke(channels::videoPlayer, QStringLiteral("create"), createArgs);
        const QVariantMap created = answer.toMap();
        const qint64 id = created.value(QStringLiteral("id")).toLongLong();
        if (!self || generation != m_generation) {
            // The page or its retry let this player go before it was handed over.
            QVariantMap disposeArgs;
            disposeArgs.insert(QStringLiteral("id"), id);
            spawn(PlatformChannels::instance().invoke(channels::videoPlayer, QStringLiteral("dispose"), disposeArgs),
                  tag + QStringLiteral("dispose: "));
            co_return;
        }
        // Stored before initialize is awaited, so that a retry or a closing page can dispose the
        // player in the meantime. togglePlay and seekTo still wait for m_initialised.
        m_playerId = id;
        m_view = qobject_cast<QWidget *>(created.value(QStringLiteral("view")).value<QObject *>());
        if (m_view) {
            m_view->setParent(m_frame);
            m_frame->layout()->addWidget(m_view);
            m_view->installEventFilter(this);
        }
        m_notifier = created.value(QStringLiteral("notifier")).value<QObject *>();
        if (auto *notifier = qobject_cast<ChannelNotifier *>(m_notifier.data())) {
            connect(notifier, &ChannelNotifier::changed, this, [this, generation](const QVariantMap &value) {
                if (generation != m_generation)
                    return;
                m_value = value;
                render();
            });
        }
        QVariantMap idArgs;
        idArgs.insert(QStringLiteral("id"), id);
        co_await PlatformChannels::instance().invoke(channels::videoPlayer, QStringLiteral("initialize"), idArgs);
        // A player that "重试" disposed meanwhile changes nothing.
        if (!self || generation != m_generation)
            co_return;
        m_initialised = true;
        invoke(QStringLiteral("play"));
        invoke(QStringLiteral("setLooping"), {{QStringLiteral("looping"), false}});
        // Values that came in before the flag was set were stored while render() kept the spinner,
        // so it has to run again now to show them.
        render();
        co_return;
    } catch (const std::exception &e) {
        error = ::errorText(e);
    }
    logLine(tag + QStringLiteral("初始化失败: ") + error);
    logLine(tag + QStringLiteral("URL: ") + loggableVideoUrl(url));
    // A stale run is logged but may not put its error on the page. After a failed initialize the
    // id stays in m_playerId, so retry() or the destructor still disposes that player.
    if (self && generation == m_generation)
        fail(error);
}

void VideoPlayerScreen::fail(const QString &error)
{
    m_hasError = true;
    m_errorText = error;
    render();
}

// Sends a command to the current player without waiting for its answer, and does nothing before
// create has delivered an id. The id goes in last and so replaces one already in args.
void VideoPlayerScreen::invoke(const QString &method, QVariantMap args)
{
    if (!m_playerId)
        return;
    args.insert(QStringLiteral("id"), *m_playerId);
    spawn(PlatformChannels::instance().invoke(channels::videoPlayer, method, args), tag + method + QStringLiteral(": "));
}

void VideoPlayerScreen::disposePlayer()
{
    // Raised even when there is no player yet, because an initPlayer waiting for its create answer
    // learns only from this number that it was abandoned.
    ++m_generation;
    if (m_notifier)
        m_notifier->disconnect(this);
    m_notifier = nullptr;
    if (m_view) {
        m_view->removeEventFilter(this);
        m_view->hide();
        // A view left under m_frame would be destroyed with the page's widgets; without a parent
        // it is no longer tied to them.
        m_view->setParent(nullptr);
    }
    m_view = nullptr;
    if (m_playerId && PlatformChannels::instance().has(channels::videoPlayer))
        spawn(PlatformChannels::instance().invoke(channels::videoPlayer, QStringLiteral("dispose"),
                                                  {{QStringLiteral("id"), *m_playerId}}),
              tag + QStringLiteral("dispose: "));
    m_playerId.reset();
    // The size, position and playing state of the old player must not show up under the next one.
    m_value.clear();
}

// Works from any state, not just after an error, and keeps the controls' visibility. disposePlayer
// must come before initPlayer: the other way round, the raised generation would make the new run
// throw away its own player.
void VideoPlayerScreen::retry()
{
    m_hasError = false;
    m_initialised = false;
    m_errorText.clear();
    disposePlayer();
    render();
    spawn(initPlayer(), tag + QStringLiteral("init: "));
}

void VideoPlayerScreen::togglePlay()
{
    if (!m_playerId || !m_initialised)
        return;
    // Chosen by the last reported state; the icon changes when the player's next value arrives,
    // not here.
    invoke(m_value.value(QStringLiteral("playing")).toBool() ? QStringLiteral("pause") : QStringLiteral("play"));
}

void VideoPlayerScreen::toggleControls()
{
    m_showControls = !m_showControls;
    render();
}

// Fractions are dropped and negative values become 0, so 12.9 seeks to 12 and -3 to 0. NaN and
// infinity are refused because they have no integer form.
void VideoPlayerScreen::seekTo(double seconds)
{
    if (!m_playerId || !m_initialised || !std::isfinite(seconds))
        return;
    invoke(QStringLiteral("seekTo"), {{QStringLiteral("seconds"), qint64(std::floor(std::max(0.0, seconds)))}});
}

// An error wins over the other states, so values still arriving from a failed player cannot cover
// the message. The spinner comes next, and the video widgets are updated only once the player is
// initialised.
void VideoPlayerScreen::render()
{
    if (m_hasError) {
        m_errorLabel->setText(QStringLiteral("错误: ") + m_errorText);
        m_errorUrl->setText(QStringLiteral("URL: ") + shortenedVideoUrl(m_url));
        m_body->setCurrentWidget(m_errorView);
        return;
    }
    if (!m_initialised) {
        m_body->setCurrentWidget(m_progress);
        return;
    }
    m_body->setCurrentWidget(m_videoArea);
    const bool playing = m_value.value(QStringLiteral("playing")).toBool();
    m_playButton->setIcon(lineIcon(playing ? LineIcon::pause : LineIcon::play, Qt::white, 36));
    m_playButton->setToolTip(playing ? QStringLiteral("暂停") : QStringLiteral("播放"));
    const qint64 durationMs = std::max<qint64>(0, m_value.value(QStringLiteral("durationMs")).toLongLong());
    const qint64 positionMs = std::max<qint64>(0, m_value.value(QStringLiteral("positionMs")).toLongLong());
    // At least 1, so the slider keeps a usable range while the duration is unknown or under a
    // second, and capped to fit an int. 125400 ms gives 125.
    const int max = durationMs / 1000 > 0 ? int(std::min<qint64>(durationMs / 1000, INT_MAX)) : 1;
    m_slider->setMaximum(max);
    // During a drag the handle belongs to the user; a position report would otherwise pull it from
    // under the pointer.
    if (!m_slider->isSliderDown())
        m_slider->setValue(int(std::clamp<qint64>(positionMs / 1000, 0, max)));
    m_position->setText(videoTimeText(positionMs));
    m_duration->setText(videoTimeText(durationMs));
    m_controls->setVisible(m_showControls);
    placeVideo();
}

// Fits the largest box of the video's ratio into the area and centres it. At 16:9 an area of 800
// by 600 gives 800 by 450 at y 75; in 800 by 300 that height is too much, so the box becomes 533
// by 300 at x 133.
void VideoPlayerScreen::placeVideo()
{
    const QSize area = m_videoArea->size();
    if (area.isEmpty())
        return;
    const double ratio = aspectRatio();
    QSizeF box(area.width(), area.width() / ratio);
    if (box.height() > area.height())
        box = QSizeF(area.height() * ratio, area.height());
    const QRect rect(QPoint(int((area.width() - box.width()) / 2), int((area.height() - box.height()) / 2)), box.toSize());
    m_frame->setGeometry(rect);
    m_controls->setGeometry(rect);
    m_controls->raise();
}

void VideoPlayerScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeVideo();
}

bool VideoPlayerScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_videoArea && event->type() == QEvent::Resize)
        placeVideo();
    if (event->type() == QEvent::MouseButtonRelease && (watched == m_videoArea || watched == m_controls || watched == m_view)) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            toggleControls();
        // Consuming the release keeps it from going on to the parent area, whose filter would
        // toggle again and undo the first toggle.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

VideoPlayerScreen *openVideoPlayer(Router &router, const QString &url, const QString &title)
{
    auto *screen = new VideoPlayerScreen(url, title);
    // The router is the connection's context, so the lambda cannot run after the router is gone.
    // The check on the current page keeps a repeated close signal from popping some other page.
    QObject::connect(screen, &VideoPlayerScreen::closeRequested, &router, [&router, screen] {
        if (router.currentPage() == screen)
            router.pop();
    });
    router.pushPage(screen);
    return screen;
}
