/*
 * Shows the broadcasts page: an app bar above a body that switches between progress, error, empty
 * text and the timeline. The first show starts a load, and the retry button starts another; each
 * load writes its outcome into the state fields and then calls render(), which alone picks the
 * view. The list items are rebuilt from the received records whenever the timeline is shown. The
 * screenshot path is separate and works on the body widget. The coroutines hold a guarded pointer,
 * since the page can close while they wait.
 */
#include "screens/broadcasts/MarketBroadcastScreen.h"

#include "core/app/AppContext.h"
#include "core/app/Router.h"
#include "core/base/AppError.h"
#include "core/base/Log.h"
#include "core/base/Spawn.h"
#include "core/link/SocketService.h"
#include "core/ui/AppBarButton.h"
#include "core/ui/LineIcon.h"
#include "core/ui/LoadStateStack.h"
#include "core/ui/Theme.h"
#include "core/ui/Toast.h"
#include "core/ui/WidgetSnapshot.h"
#include "screens/broadcasts/BroadcastTimelineItem.h"
#include "screens/images/ImageGallery.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString tag = QStringLiteral("[broadcast] ");

} // namespace

MarketBroadcastScreen::MarketBroadcastScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("marketBroadcastScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Theme::background);
    setPalette(pal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildAppBar());

    m_body = new LoadStateStack(this);
    m_body->setObjectName(QStringLiteral("broadcastBody"));
    m_body->setAutoFillBackground(true);
    m_body->setPalette(pal);
    m_body->errorLabel()->setObjectName(QStringLiteral("broadcastError"));
    // A retry runs the same load as the first show.
    connect(m_body, &LoadStateStack::retryRequested, this, [this] { spawn(loadBroadcasts(), tag + QStringLiteral("load: ")); });

    m_empty = new QLabel(QStringLiteral("暂无播报信息"), m_body);
    m_empty->setObjectName(QStringLiteral("broadcastEmpty"));
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    Theme::applyText(m_empty, Theme::font(14), Theme::textSecondary);

    m_body->setViews(m_empty, buildListView());
    layout->addWidget(m_body, 1);
    // m_loading starts as true, so this first call shows the progress view before any request has
    // been made.
    render();
}

QWidget *MarketBroadcastScreen::buildAppBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("broadcastAppBar"));
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);
    m_close = appBarButton(QStringLiteral("closeButton"), LineIcon::close, QStringLiteral("关闭"), bar);
    connect(m_close, &QToolButton::clicked, this, &MarketBroadcastScreen::closeRequested);
    row->addWidget(m_close);
    auto *title = new QLabel(QStringLiteral("大盘播报"), bar);
    title->setObjectName(QStringLiteral("broadcastTitle"));
    title->setTextFormat(Qt::PlainText);
    Theme::applyTextRole(title, Theme::TextRole::titleLarge);
    row->addWidget(title, 1);
    m_camera = appBarButton(QStringLiteral("screenshotButton"), LineIcon::camera, QStringLiteral("保存截图"), bar);
    connect(m_camera, &QToolButton::clicked, this,
            [this] { spawn(saveBroadcastScreenshot(), tag + QStringLiteral("screenshot: ")); });
    row->addWidget(m_camera);
    return bar;
}

QWidget *MarketBroadcastScreen::buildListView()
{
    m_listView = new QWidget(m_body);
    auto *column = new QVBoxLayout(m_listView);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_list = new QScrollArea(m_listView);
    m_list->setObjectName(QStringLiteral("broadcastList"));
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("broadcastListContent"));
    m_listLayout = new QVBoxLayout(content);
    m_listLayout->setContentsMargins(16, 16, 16, 80);
    m_listLayout->setSpacing(0);
    // The stretch stays last and takes up spare height, so a short list keeps to the top. render()
    // inserts the items in front of it.
    m_listLayout->addStretch(1);
    m_list->setWidget(content);
    column->addWidget(m_list, 1);

    // The footer sits outside the scroll area, so it stays put while the list moves. It belongs to
    // the list view and is therefore absent from the other states.
    auto *footer = new QWidget(m_listView);
    footer->setObjectName(QStringLiteral("broadcastFooter"));
    footer->setAttribute(Qt::WA_StyledBackground);
    footer->setStyleSheet(QStringLiteral("#broadcastFooter { border-top: 1px solid %1; }").arg(Theme::divider.name()));
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(6);
    row->addStretch(1);
    row->addWidget(lineIconLabel(LineIcon::candlestick, Theme::textSecondary, 14, footer));
    m_footerText = new QLabel(QStringLiteral("Lumeron · 专业缠论分析平台"), footer);
    m_footerText->setObjectName(QStringLiteral("broadcastFooterText"));
    m_footerText->setTextFormat(Qt::PlainText);
    Theme::applyText(m_footerText, Theme::font(12), Theme::textSecondary);
    row->addWidget(m_footerText);
    row->addStretch(1);
    column->addWidget(footer);
    return m_listView;
}

void MarketBroadcastScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the page is hidden and shown, and only the first may start a
    // load.
    if (m_started)
        return;
    m_started = true;
    // The first load after the first frame.
    QPointer<MarketBroadcastScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            spawn(self->loadBroadcasts(), tag + QStringLiteral("load: "));
    });
}

QCoro::Task<> MarketBroadcastScreen::loadBroadcasts()
{
    // Each load takes a number. If load 1 is still waiting when load 2 starts, the counter is 2,
    // and the late answer of load 1 is dropped below, whether it is a list or a failure.
    const quint64 generation = ++m_loadGeneration;
    m_loading = true;
    m_errorText.reset();
    render();
    QPointer<MarketBroadcastScreen> self(this);
    // The optional tells a failed load, which leaves it unset, from a successful one with an empty
    // list, which leads to the empty text.
    std::optional<QList<MarketBroadcast>> received;
    try {
        received = co_await fetchMarketBroadcasts(AppContext::instance().get<SocketService>());
    } catch (const std::exception &e) {
        // The cause goes to the log, while the user sees a fixed text. No member is used here,
        // because the page may already be gone.
        logLine(tag + QStringLiteral("load failed: ") + ::errorText(e));
    }
    // A load that a newer one (by "重试") replaced changes nothing.
    if (!self || generation != m_loadGeneration)
        co_return;
    // After a failure the earlier list is kept but not seen, since render() looks at the error
    // first.
    if (received)
        m_broadcasts = *received;
    else
        m_errorText = QStringLiteral("加载失败，请稍后重试");
    m_loading = false;
    render();
}

// The order of the checks sets the priority: loading hides an error, and an error hides the list.
// The first three cases return early and leave the old items as they are.
void MarketBroadcastScreen::render()
{
    if (m_loading) {
        m_body->showLoading();
        return;
    }
    if (m_errorText) {
        m_body->showError(*m_errorText);
        return;
    }
    if (m_broadcasts.isEmpty()) {
        m_body->showEmpty();
        return;
    }
    // Deleting a widget also takes it out of its layout, so only the stretch remains and position
    // i in the layout matches position i in m_items.
    qDeleteAll(m_items);
    m_items.clear();
    QWidget *content = m_list->widget();
    for (int i = 0; i < m_broadcasts.size(); ++i) {
        // The callback keeps the item's position, not a pointer to it, and openImages() looks the
        // item up again. The last record gets no connector.
        auto *item = new BroadcastTimelineItem(
            m_broadcasts.at(i), i == m_broadcasts.size() - 1, [this, i](int image) { openImages(i, image); }, content);
        m_listLayout->insertWidget(i, item);
        m_items.append(item);
    }
    m_body->showContent();
}

void MarketBroadcastScreen::openImages(int itemIndex, int imageIndex)
{
    // Guards the lookup against a position that no longer exists; imageIndex is passed on
    // unchecked.
    if (itemIndex < 0 || itemIndex >= m_items.size())
        return;
    openImageGallery(AppContext::instance().get<Router>(), m_items.at(itemIndex)->record().imageUrls, imageIndex);
}

QCoro::Task<> MarketBroadcastScreen::saveBroadcastScreenshot()
{
    QPointer<MarketBroadcastScreen> self(this);
    QWidget *region = screenshotRegion();
    if (!region || region->size().isEmpty()) {
        showAdminToast(this, QStringLiteral("截图失败"));
        co_return;
    }
    showAdminToast(this, QStringLiteral("正在生成截图..."));
    try {
        // Widgets have to be painted on the GUI thread, so the picture is taken here, before the
        // first wait. Only the encoding is awaited, and it works on the finished image.
        const QImage image = renderWidget(region, screenshotPixelRatio);
        const QByteArray png = co_await encodePngInBackground(image);
        if (!self)
            co_return;
        if (png.isEmpty()) {
            showAdminToast(this, QStringLiteral("截图失败"));
            co_return;
        }
        // The time in milliseconds gives successive pictures different names.
        const QString name = QStringLiteral("market_broadcast_") + QString::number(QDateTime::currentMSecsSinceEpoch());
        co_await saveToPhotoAlbum(png, name);
        // Saving goes on if the page closes meanwhile; only the message is skipped.
        if (self)
            showAdminToast(this, QStringLiteral("已保存到相册，可以立即去分享了"));
    } catch (const std::exception &e) {
        if (self)
            showAdminToast(this, QStringLiteral("截图失败: ") + ::errorText(e));
    }
}

MarketBroadcastScreen *openMarketBroadcasts(Router &router)
{
    auto *screen = new MarketBroadcastScreen;
    QObject::connect(screen, &MarketBroadcastScreen::closeRequested, &router, [&router, screen] {
        // Pops only while this screen is on top, so a close request that comes late or twice does
        // not remove another page.
        if (router.currentPage() == screen)
            router.pop();
    });
    router.pushPage(screen);
    return screen;
}
