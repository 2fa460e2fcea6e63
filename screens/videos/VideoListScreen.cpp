/*
 * Loads videos page by page into a grid of cards and handles reloading, liking and playing.
 * reloadVideos fetches page one and replaces the list, while loadMoreVideos appends the next page
 * as the scroll bar nears its end. m_videos holds the data of all loaded pages, and the cards are
 * made from it and can be remade at any time. Each coroutine can outlive the screen while it
 * waits, so it checks a QPointer before touching members again. m_generation tells the answers of
 * the current list from those of a replaced one.
 */
#include "screens/videos/VideoListScreen.h"

#include "core/api/ApiService.h"
#include "core/app/AppContext.h"
#include "core/app/Router.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/base/Spawn.h"
#include "core/ui/AppBarButton.h"
#include "core/ui/EmptyState.h"
#include "core/ui/LineIcon.h"
#include "core/ui/LoadStateStack.h"
#include "core/ui/PullToRefresh.h"
#include "core/ui/Theme.h"
#include "core/ui/Toast.h"
#include "core/video/VideoPlayerScreen.h"
#include "screens/videos/VideoCard.h"
#include "screens/videos/VideoCardGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
const QString tag = QStringLiteral("[video] ");
constexpr int pullSteps = 2; // wheel notches past the top that reload

ApiService &api()
{
    return AppContext::instance().get<ApiService>();
}

} // namespace

// The limits are uneven: 600 still gives one column and 601 two, 900 already gives three, and 1200
// still three while 1201 gives four.
int VideoListScreen::columnsForWidth(int width)
{
    if (width >= 900)
        return width > 1200 ? 4 : 3;
    return width > 600 ? 2 : 1;
}

VideoListScreen::VideoListScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("videoListScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildAppBar());

    m_body = new LoadStateStack(this);
    m_body->errorLabel()->setObjectName(QStringLiteral("videoListError"));
    connect(m_body, &LoadStateStack::retryRequested, this, [this] { spawn(reloadVideos(), tag + QStringLiteral("reload: ")); });

    m_emptyView = new QWidget(m_body);
    auto *emptyColumn = new QVBoxLayout(m_emptyView);
    emptyColumn->addStretch();
    m_empty = new EmptyState(lineIcon(LineIcon::videoLibrary, Theme::textDim, EmptyState::iconSize), QStringLiteral("暂无视频"),
                             m_emptyView);
    m_empty->setObjectName(QStringLiteral("videosEmpty"));
    emptyColumn->addWidget(m_empty);
    emptyColumn->addStretch();

    m_list = new QScrollArea(m_body);
    m_list->setObjectName(QStringLiteral("videoList"));
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid = new VideoCardGrid;
    m_list->setWidget(m_grid);
    // Wheel events over the list arrive at the viewport, not at the scroll area, so the filter has
    // to sit there.
    m_list->viewport()->installEventFilter(this);
    // Pulling past the top with the mouse reloads, as the wheel does.
    auto *pull = new PullToRefresh(m_list);
    connect(pull, &PullToRefresh::pulled, this, [this] {
        // A pull during a load does nothing, unlike the refresh button, which starts a new load
        // and makes the running one's answer void.
        if (!m_loading)
            spawn(reloadVideos(), tag + QStringLiteral("reload: "));
    });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScrolled(); });

    m_body->setViews(m_emptyView, m_list);
    layout->addWidget(m_body, 1);
    render();
}

QWidget *VideoListScreen::buildAppBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("videoAppBar"));
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);
    auto *back = appBarButton(QStringLiteral("backButton"), LineIcon::back, QStringLiteral("返回"), bar);
    connect(back, &QToolButton::clicked, this, [] { AppContext::instance().get<Router>().popOrGoHome(); });
    row->addWidget(back);
    auto *title = new QLabel(QStringLiteral("查看视频"), bar);
    title->setObjectName(QStringLiteral("videoListTitle"));
    title->setTextFormat(Qt::PlainText);
    Theme::applyTextRole(title, Theme::TextRole::titleLarge);
    row->addWidget(title, 1);
    m_refresh = appBarButton(QStringLiteral("refreshButton"), LineIcon::refresh, QStringLiteral("刷新"), bar);
    connect(m_refresh, &QToolButton::clicked, this, [this] { spawn(reloadVideos(), tag + QStringLiteral("reload: ")); });
    row->addWidget(m_refresh);
    return bar;
}

QList<VideoCard *> VideoListScreen::cards() const
{
    return m_grid->cards();
}

int VideoListScreen::columns() const
{
    return m_grid->columns();
}

QWidget *VideoListScreen::loadMoreIndicator() const
{
    return m_grid->loadMoreIndicator();
}

void VideoListScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first showing loads; coming back to the screen keeps the list and its scroll place.
    if (m_started)
        return;
    m_started = true;
    QPointer<VideoListScreen> self(this);
    // Runs from the event loop, once the show event has been dealt with.
    QTimer::singleShot(0, this, [self] {
        if (self)
            spawn(self->reloadVideos(), tag + QStringLiteral("reload: "));
    });
}

void VideoListScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int columns = columnsForWidth(width());
    // Going from two columns to three only moves the cards, while going from one to two changes
    // their form, which a card cannot do after construction.
    const bool kindChanged = (columns > 1) != (m_grid->columns() > 1);
    m_grid->setColumns(columns);
    if (kindChanged && !m_grid->cards().isEmpty()) {
        // List cards and grid cards differ: the cards are made again.
        m_grid->clear();
        // m_videos has every loaded page and the updated like counts, so the new cards lose
        // neither.
        appendCards(m_videos);
    }
}

QCoro::Task<> VideoListScreen::reloadVideos()
{
    // Raising the number voids all requests still on their way. If refresh is pressed twice,
    // giving 5 and then 6, the answer to 5 finds 6 here and leaves without touching the list or
    // the flags.
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_errorText.reset();
    m_page = 1;
    render();
    QPointer<VideoListScreen> self(this);
    std::optional<QList<VideoItem>> received;
    try {
        received = co_await api().getVideos(1);
    } catch (const std::exception &) {
        // The operation has logged it.
    }
    // The pointer is tested first, because m_generation can be read only while the screen exists.
    if (!self || generation != m_generation)
        co_return;
    if (received) {
        m_videos = *received;
        // A page shorter than the page size is taken as the last one.
        m_hasMore = received->size() >= ApiService::videoPageSize;
        m_grid->clear();
        appendCards(m_videos);
        m_list->verticalScrollBar()->setValue(0);
    } else {
        // The earlier videos and cards are kept; render merely shows the error in front of them.
        m_errorText = QStringLiteral("加载失败，请稍后重试");
    }
    m_loading = false;
    // A load-more of the replaced list is over as far as this list goes.
    m_loadingMore = false;
    m_grid->setLoadingMore(false);
    render();
}

QCoro::Task<> VideoListScreen::loadMoreVideos()
{
    // Scrolling near the end calls this many times over, and this check lets only one request run
    // at a time and none during a reload.
    if (m_loadingMore || !m_hasMore || m_loading)
        co_return;
    // Read but not raised, since loading more does not replace the list. If a reload raises it
    // meanwhile, this call leaves m_loadingMore alone: the reload clears it, and a newer load-more
    // may already have set it again.
    const quint64 generation = m_generation;
    m_loadingMore = true;
    m_grid->setLoadingMore(true);
    QPointer<VideoListScreen> self(this);
    std::optional<QList<VideoItem>> received;
    try {
        // m_page goes up only after a page with videos has arrived, so a failed request is
        // repeated with the same number.
        received = co_await api().getVideos(m_page + 1);
    } catch (const std::exception &) {
        // Silent: the next scroll asks again.
    }
    // A page of a list that a reload replaced is dropped.
    if (!self || generation != m_generation)
        co_return;
    if (received) {
        // Happens when the previous page was full and also the last: its size promised more, and
        // the empty answer ends the list.
        if (received->isEmpty()) {
            m_hasMore = false;
        } else {
            ++m_page;
            m_videos.append(*received);
            m_hasMore = received->size() >= ApiService::videoPageSize;
            appendCards(*received);
        }
    }
    m_loadingMore = false;
    m_grid->setLoadingMore(false);
}

// Makes cards in the form that fits the current column count, so setColumns must come first. The
// grid becomes their parent and deletes them in clear.
void VideoListScreen::appendCards(const QList<VideoItem> &items)
{
    const bool grid = m_grid->columns() > 1;
    QList<VideoCard *> cards;
    cards.reserve(items.size());
    for (const VideoItem &item : items) {
        auto *card = new VideoCard(item, grid);
        const qint64 vid = item.vid;
        // Capturing the raw card pointer works because the connection ends when the card is
        // destroyed.
        connect(card, &VideoCard::playTapped, this,
                [this, card] { spawn(playVideoItem(card->item()), tag + QStringLiteral("play: ")); });
        connect(card, &VideoCard::likeTapped, this, [this, vid] { spawn(likeVideoItem(vid), tag + QStringLiteral("like: ")); });
        cards.append(card);
    }
    m_grid->append(cards);
}

// The order decides: loading hides an earlier error, and an error hides the empty view. Loading
// more does not pass through here, so the list stays in view meanwhile.
void VideoListScreen::render()
{
    if (m_loading)
        m_body->showLoading();
    else if (m_errorText) {
        m_body->showError(*m_errorText);
    } else if (m_videos.isEmpty())
        m_body->showEmpty();
    else
        m_body->showContent();
}

void VideoListScreen::onScrolled()
{
    QScrollBar *bar = m_list->verticalScrollBar();
    // Leaving the top starts the count of wheel notches over.
    if (bar->value() > bar->minimum())
        m_pull = 0;
    // A maximum of 0 means there is nothing to scroll, and without that test the second condition
    // would hold at once.
    if (bar->maximum() > 0 && bar->value() >= bar->maximum() - loadMoreDistance)
        spawn(loadMoreVideos(), tag + QStringLiteral("load more: "));
}

bool VideoListScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Pulling past the top with the wheel reloads.
    if (watched == m_list->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        QScrollBar *bar = m_list->verticalScrollBar();
        if (wheel->angleDelta().y() > 0 && bar->value() == bar->minimum()) {
            // The first notch at the top makes the count 1, the second makes it 2 and reloads. A
            // downward notch, or one turned away from the top, sets it back to 0.
            if (++m_pull >= pullSteps && !m_loading) {
                m_pull = 0;
                spawn(reloadVideos(), tag + QStringLiteral("reload: "));
            }
            return true;
        }
        m_pull = 0;
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> VideoListScreen::likeVideoItem(qint64 vid)
{
    QPointer<VideoListScreen> self(this);
    try {
        const qint64 good = co_await api().likeVideo(vid);
        if (!self)
            co_return;
        // The answer goes to the video it was for, wherever it stands now.
        for (VideoItem &item : m_videos)
            if (item.vid == vid)
                item.good = good;
        // Cards hold their own copy of the item, so both the list data and the cards are updated;
        // with m_videos left out, remade cards would show the old count.
        for (VideoCard *card : m_grid->cards())
            if (card->item().vid == vid)
                card->setGood(good);
    } catch (const std::exception &) {
        if (self)
            showAdminToast(this, QStringLiteral("点赞失败"));
    }
}

// The item is taken by value so that the coroutine owns it: a reload during the wait deletes the
// card it came from.
QCoro::Task<> VideoListScreen::playVideoItem(VideoItem item)
{
    // The tapped card's own video: a server may send no "vid", so vids need not tell videos apart.
    const QString videoId = item.videoId.value_or(QString());
    const QString title = item.title;
    if (videoId.isEmpty()) {
        showAdminToast(this, QStringLiteral("视频信息无效"));
        co_return;
    }
    // A second tap while this video's address is on its way starts nothing.
    if (m_playing.contains(videoId))
        co_return;
    m_playing.insert(videoId);
    QPointer<VideoListScreen> self(this);
    // Runs on every way out, early returns and exceptions included. If the id stayed in m_playing,
    // further taps on this video would do nothing for as long as the screen lives.
    auto done = qScopeGuard([self, videoId] {
        if (self)
            self->m_playing.remove(videoId);
    });
    showAdminToast(this, QStringLiteral("正在获取视频..."));
    try {
        const std::optional<QString> url = co_await api().getVideoUrl(videoId);
        if (!self)
            co_return;
        // No address and an empty address are handled as the same failure, with a message that
        // differs from the one for a failed request.
        if (!url || url->isEmpty()) {
            showAdminToast(this, QStringLiteral("获取视频地址失败"));
            co_return;
        }
        openVideoPlayer(AppContext::instance().get<Router>(), *url, title);
    } catch (const std::exception &) {
        if (self)
            showAdminToast(this, QStringLiteral("获取视频失败，请稍后重试"));
    }
}
