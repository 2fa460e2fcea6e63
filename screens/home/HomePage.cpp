/*
 * Runs the home page: user card, watchlist and app bar, with a floating add button. The shared
 * stores hold the data; their change signals lead to rebuild(), which copies the current state
 * into the widgets. After the first frame a timer cycle refreshes quotes and checks price alerts,
 * while the watchlist is matched with the server's codes. Subscribing and unsubscribing ask the
 * user, then the server, and change the watchlist only after the server agreed. The coroutines can
 * outlast the page, so they check a guarded pointer after a wait before using it.
 */
#include "screens/home/HomePage.h"

#include "chart/alerts/AlertListDialog.h"
#include "chart/data/ChanDataStore.h"
#include "chart/alerts/PriceAlertStore.h"
#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/Guarded.h"
#include "core/base/JsonField.h"
#include "core/ui/AppBarButton.h"
#include "core/ui/ConfirmDialog.h"
#include "core/app/ConnectionStateProvider.h"
#include "core/ui/EmptyState.h"
#include "core/base/Log.h"
#include "core/app/Router.h"
#include "core/link/ServerSettings.h"
#include "core/link/SocketService.h"
#include "core/base/Spawn.h"
#include "core/base/StockCode.h"
#include "core/ui/Theme.h"
#include "core/base/Timings.h"
#include "core/ui/Toast.h"
#include "core/session/UserSession.h"
#include "screens/broadcasts/MarketBroadcastScreen.h"
#include "screens/account/AccountSettingsPanel.h"
#include "screens/home/AlertBell.h"
#include "screens/home/ConnectionLight.h"
#include "screens/home/HomeMenu.h"
#include "screens/home/HomeUserCard.h"
#include "core/ui/LineIcon.h"
#include "screens/search/StockSearchSheet.h"
#include "core/quotes/TradingHours.h"
#include "screens/home/WatchlistNotifier.h"
#include "screens/home/WatchlistRow.h"
#include "screens/home/WatchlistTitleRow.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int appBarHeight = 56;
constexpr int addButtonSize = 56;
constexpr int addButtonMargin = 16;
// 24 × 60 × 60 × 1000 milliseconds. As a double it keeps fractions of a day in the division.
constexpr double dayMs = 86'400'000.0;
const QString tag = QStringLiteral("[index] ");

AppContext &context()
{
    return AppContext::instance();
}

// As a URI component: everything but letters, digits and -_.!~*'() is escaped.
QString uriComponent(const QString &text)
{
    // Qt leaves letters, digits and -._~ alone by itself; the second argument adds the other
    // characters to keep.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!'()*"));
}

QWidget *fixedSpace(int height, QWidget *parent)
{
    auto *space = new QWidget(parent);
    space->setFixedHeight(height);
    return space;
}
} // namespace

HomePage::HomePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("homePage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildAppBar());
    layout->addWidget(buildBody(), 1);

    // The button is in no layout: it floats over the scroll area, and resizeEvent() places it.
    m_addButton = new QToolButton(this);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setToolTip(QStringLiteral("添加"));
    m_addButton->setIcon(lineIcon(LineIcon::plus, Qt::white, 28));
    m_addButton->setIconSize(QSize(28, 28));
    m_addButton->setCursor(Qt::PointingHandCursor);
    m_addButton->setFixedSize(addButtonSize, addButtonSize);
    m_addButton->setStyleSheet(QStringLiteral("QToolButton { background-color: #2196F3; border: none; border-radius: %1px; }")
                                   .arg(addButtonSize / 2));
    connect(m_addButton, &QToolButton::clicked, this, &HomePage::openAddSheet);

    m_quoteTimer = new QTimer(this);
    // Single shot, because onQuoteTimer() chooses the next interval anew each time.
    m_quoteTimer->setSingleShot(true);
    connect(m_quoteTimer, &QTimer::timeout, this, &HomePage::onQuoteTimer);

    connect(&context().get<UserSession>(), &UserSession::changed, this, &HomePage::rebuild);
    connect(&context().get<WatchlistNotifier>(), &WatchlistNotifier::changed, this, &HomePage::rebuild);
    connect(&context().get<ConnectionStateProvider>(), &ConnectionStateProvider::changed, this, &HomePage::rebuild);
    PriceAlertStore &alerts = context().get<PriceAlertStore>();
    connect(&alerts, &PriceAlertStore::changed, this, &HomePage::rebuild);

    // The push listener is a plain callback, not a Qt connection, so it does not end with the page
    // by itself. The returned function is kept for the destructor to remove it, and the guarded
    // pointer covers a call that comes after the page has gone.
    QPointer<HomePage> self(this);
    m_removePushListener = context().get<SocketService>().addPushListener([self](const NetSocketMessage &push) {
        if (self)
            self->onPush(push);
    });
    // The first fill; the signals above report only later changes.
    rebuild();
}

HomePage::~HomePage()
{
    // The alert list goes with the page that opened it, without calling back.
    if (m_alertList) {
        // This has to come before dismiss(): the closed signal would otherwise run checkAlerts()
        // on a page that is being destroyed.
        disconnect(m_alertList, nullptr, this, nullptr);
        m_alertList->dismiss();
    }
    m_quoteTimer->stop();
    if (m_removePushListener)
        m_removePushListener();
}

QWidget *HomePage::buildAppBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("homeAppBar"));
    bar->setFixedHeight(appBarHeight);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 8, 0);
    row->setSpacing(4);

    auto *title = new QLabel(QStringLiteral("Lumeron"), bar);
    title->setObjectName(QStringLiteral("homeTitle"));
    title->setTextFormat(Qt::PlainText);
    Theme::applyTextRole(title, Theme::TextRole::titleLarge);
    row->addWidget(title, 1);

    m_light = new ConnectionLight(bar);
    m_light->setObjectName(QStringLiteral("connectionLight"));
    row->addWidget(m_light);
    row->addSpacing(4);

    m_refresh = appBarButton(QStringLiteral("refreshButton"), LineIcon::refresh, QStringLiteral("刷新"), bar);
    connect(m_refresh, &QToolButton::clicked, this, [this] { spawn(refreshAndCheck(), tag + QStringLiteral("refresh: ")); });
    row->addWidget(m_refresh);

    m_bell = new AlertBell(bar);
    // False marks a list opened by hand, as opposed to one that checkAlerts() opens for a
    // triggered alert.
    connect(m_bell, &QToolButton::clicked, this, [this] { showAlertListDialog(false); });
    row->addWidget(m_bell);

    m_menuButton = appBarButton(QStringLiteral("menuButton"), LineIcon::more, QStringLiteral("菜单"), bar);
    connect(m_menuButton, &QToolButton::clicked, this, &HomePage::openMenu);
    row->addWidget(m_menuButton);
    return bar;
}

QWidget *HomePage::buildBody()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("homeContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_userCard = new HomeUserCard({.openMessages = [this] { openMessages(); },
                                   .openBroadcasts = [this] { openMarketBroadcasts(); },
                                   .openRanking = [this] { open(QStringLiteral("/ranking")); }},
                                  content);
    column->addWidget(m_userCard);

    // The gap and the empty text share the column with the title row, the rows and the bottom
    // space; rebuild() shows one group or the other.
    m_emptyGap = fixedSpace(40, content);
    column->addWidget(m_emptyGap);
    m_emptyState = new EmptyState(lineIcon(LineIcon::starOutline, Theme::textDim, EmptyState::iconSize),
                                  QStringLiteral("还没有订阅股票\n点击右下角 + 添加"), content);
    column->addWidget(m_emptyState);

    m_titleRow = new WatchlistTitleRow([this] { setEditMode(!m_editMode); }, content);
    column->addWidget(m_titleRow);
    // The rows have a box of their own, so new ones can be appended without disturbing the bottom
    // space and the stretch after it.
    m_rowsBox = new QWidget(content);
    auto *rows = new QVBoxLayout(m_rowsBox);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    column->addWidget(m_rowsBox);
    // Room below the last row for the add button.
    m_bottomSpace = fixedSpace(80, content);
    column->addWidget(m_bottomSpace);
    column->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("homeScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // With both fills off, the page's own background shows through behind the content.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

// Copies the whole state into the widgets and may be called at any time after the constructor has
// built them. Code that changes a field of the page sets it first and then calls this.
void HomePage::rebuild()
{
    m_light->setConnected(context().get<ConnectionStateProvider>().state().connected);
    m_bell->setCount(m_triggeredAlertCount);
    m_userCard->setUser(context().get<UserSession>().user(), m_hasNewReply);

    const QList<WatchStock> &stocks = context().get<WatchlistNotifier>().rows();
    const bool empty = stocks.isEmpty();
    m_emptyGap->setVisible(empty);
    m_emptyState->setVisible(empty);
    m_titleRow->setVisible(!empty);
    m_rowsBox->setVisible(!empty);
    m_bottomSpace->setVisible(!empty);
    m_titleRow->setState(int(stocks.size()), m_editMode);

    // Row widgets are reused by position; only their number follows the list.
    const WatchlistRow::Actions actions{
        .open = [this](const WatchStock &stock) { openStock(stock); },
        .remove = [this](const WatchStock &stock) { spawn(unsubscribeStock(stock), tag + QStringLiteral("unsubscribe: ")); },
        .moveUp = [](const QString &code) { context().get<WatchlistNotifier>().moveUp(code); },
        .moveDown = [](const QString &code) { context().get<WatchlistNotifier>().moveDown(code); },
    };
    // The actions are handed over once, when a row is created. They take the stock or code as an
    // argument instead of capturing it, because the same row shows another stock after a move or a
    // removal. Going from 3 stocks to 5 adds two rows.
    while (m_rows.size() < stocks.size()) {
        auto *row = new WatchlistRow(actions, m_rowsBox);
        m_rowsBox->layout()->addWidget(row);
        m_rows.append(row);
    }
    // Going from 3 stocks to 2 drops the last row, whichever stock was removed, and the loop below
    // refills the others. deleteLater() leaves the deletion to the event loop, so a row whose
    // handler is still running is not destroyed under it.
    while (m_rows.size() > stocks.size())
        m_rows.takeLast()->deleteLater();
    for (int i = 0; i < stocks.size(); ++i)
        m_rows[i]->setRow(stocks[i], m_editMode, i, int(stocks.size()));
}

void HomePage::setEditMode(bool on)
{
    m_editMode = on;
    rebuild();
}

void HomePage::setHasNewReply(bool on)
{
    m_hasNewReply = on;
    rebuild();
}

void HomePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The page is shown again on each return to it, but the quote cycle and the sync must start
    // only once.
    if (m_started)
        return;
    m_started = true;
    // The first frame is drawn in this turn of the event loop; the data comes after it.
    QTimer::singleShot(0, this, &HomePage::afterFirstFrame);
}

void HomePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps the button 16 px from the right and bottom edges: on a page of 400 × 800 it goes to
    // (328, 728). Raising it keeps it above the scroll area.
    m_addButton->move(width() - addButtonSize - addButtonMargin, height() - addButtonSize - addButtonMargin);
    m_addButton->raise();
}

// ---------------------------------------------------------------- quotes and sync

void HomePage::afterFirstFrame()
{
    // The refresh is only started here, so the sync does not depend on its result.
    startQuoteCycle();
    syncWatchlist();
}

void HomePage::startQuoteCycle()
{
    spawn(refreshAndCheck(), tag + QStringLiteral("refresh: "));
    // The first interval is the trading one at any hour; onQuoteTimer() looks at the clock from
    // the next round on.
    m_quoteTimer->start(Timings::current().homeQuoteTrading);
}

void HomePage::onQuoteTimer()
{
    spawn(refreshAndCheck(), tag + QStringLiteral("refresh: "));
    const Timings &timings = Timings::current();
    // The timer is restarted without awaiting the refresh, so a failed refresh does not end the
    // cycle.
    m_quoteTimer->start(isTradingHours() ? timings.homeQuoteTrading : timings.homeQuoteIdle);
}

QCoro::Task<> HomePage::refreshAndCheck()
{
    QPointer<HomePage> self(this);
    WatchlistNotifier &watchlist = context().get<WatchlistNotifier>();
    co_await watchlist.refreshQuotes();
    // The page may have closed during the refresh, and checkAlerts() uses its members.
    if (!self)
        co_return;
    checkAlerts();
}

// Compares the current rows with the stored alerts. The page is rebuilt only when the number of
// triggered alerts differs from the one shown, and the list opens by itself only for a new
// notification while no list is open. Closing the list runs this check again.
void HomePage::checkAlerts()
{
    const PriceAlertStore::AlertCheck check =
        context().get<PriceAlertStore>().checkAlerts(context().get<WatchlistNotifier>().rows());
    if (check.triggeredCount != m_triggeredAlertCount) {
        m_triggeredAlertCount = check.triggeredCount;
        rebuild();
    }
    if (check.newlyNotified && !m_alertDialogOpen)
        showAlertListDialog(true);
}

AlertListDialog *HomePage::alertListDialog() const
{
    // A list that has been closed but not yet deleted counts as none.
    return m_alertList && !m_alertList->isClosed() ? m_alertList.data() : nullptr;
}

void HomePage::syncWatchlist()
{
    // Once the server's codes have been taken over, later calls do nothing.
    if (m_synced)
        return;
    SocketService &socket = context().get<SocketService>();
    const QString serverCodes = socket.serverCodes();
    // An empty text is taken as the server's codes not having arrived yet. That leads to a retry
    // below and leaves the local list untouched.
    if (!serverCodes.isEmpty()) {
        // Empty parts are skipped, so "sh600519,,sz000001" gives two codes.
        const QStringList parts = serverCodes.split(u',', Qt::SkipEmptyParts);
        context().get<WatchlistNotifier>().syncFromServer(parts, socket.stockNames());
        spawn(socket.restoreSubscriptions(), std::function<void(const QString &)>());
        m_synced = true;
        logLine(tag + QStringLiteral("syncWatchlist 成功: %1 只股票").arg(parts.size()));
        return;
    }
    const int maxAttempts = Timings::current().watchlistSyncMaxRetries;
    ++m_syncAttempts;
    // With a maximum of 3, the first and second call without codes schedule a retry and the third
    // gives up. The cached list then stays in use, its subscriptions are restored, and m_synced
    // remains false.
    if (m_syncAttempts >= maxAttempts) {
        logLine(tag + QStringLiteral("等待 relogin 超时, 使用本地缓存"));
        spawn(socket.restoreSubscriptions(), std::function<void(const QString &)>());
        return;
    }
    logLine(tag + QStringLiteral("lastServerCodes 为空, 等待 relogin... (%1/%2)").arg(m_syncAttempts).arg(maxAttempts));
    // Bound to the page: a page that is gone retries nothing.
    QTimer::singleShot(Timings::current().watchlistSyncRetry, this, &HomePage::syncWatchlist);
}

void HomePage::onPush(const NetSocketMessage &push)
{
    // Only raises the mark for a new reply, on the user card and in the menu; openMessages() takes
    // it down again.
    if (push.DoAction == QLatin1String("NewReplyNotification"))
        setHasNewReply(true);
}

// ---------------------------------------------------------------- add and remove

void HomePage::openAddSheet()
{
    // The sheet may report its choice after the page has closed, and then the choice is dropped.
    QPointer<HomePage> self(this);
    StockSearchSheet::open(this, [self](const StockRef &picked) {
        if (self)
            spawn(self->subscribeAndAdd(picked), tag + QStringLiteral("subscribe: "));
    });
}

// Checks the limit, asks the user, asks the server and only then adds the stock. A step that fails
// or is declined ends the coroutine with the watchlist unchanged. The stock is taken by value,
// since a reference could dangle across the waits.
QCoro::Task<> HomePage::subscribeAndAdd(StockRef picked)
{
    QPointer<HomePage> self(this);
    // A known market goes in front of the code, so "sh" and "600519" give "sh600519". Without one
    // the code is only brought into the server's form.
    const QString code = picked.market.isEmpty() ? toServerCode(picked.code) : picked.market + picked.code;

    const std::optional<UserInfo> &user = context().get<UserSession>().user();
    // Without a user the limit is 1. A limit below 1 switches the check off, while a limit of 3
    // refuses the fourth stock.
    const qint64 limit = user ? user->maxCodeCount : 1;
    WatchlistNotifier &watchlist = context().get<WatchlistNotifier>();
    if (limit >= 1 && watchlist.rows().size() >= limit) {
        showToast(this, QStringLiteral("已达订阅上限(%1只)，请先删除不需要的股票后再订阅").arg(limit));
        co_return;
    }

    // Below one day there is no waiting period, so the question does not mention one.
    const int cooldown = ServerSettings::current().subscriptionDeleteCooldownDays;
    const QString question = cooldown < 1 ? QStringLiteral("确定订阅该股票吗？")
                                          : QStringLiteral("订阅后需等待%1天才能删除或换股，确定添加吗？").arg(cooldown);
    // Named, not a temporary of the co_await: GCC 12 may destroy such temporaries twice.
    const ConfirmDialogTexts texts{.title = QStringLiteral("确认订阅"),
                                   .text = question,
                                   .cancelLabel = QStringLiteral("取消"),
                                   .confirmLabel = QStringLiteral("确认订阅")};
    const bool confirmed = co_await confirmDialog(this, texts);
    // If the page closed while the question was open, no request is sent, even after a yes.
    if (!confirmed || !self)
        co_return;

    // The branch that joins market and code has not been through toServerCode() yet. The request
    // and the watchlist entry then use the very same text.
    const QString serverCode = toServerCode(code);
    QCoro::Task<NetSocketMessage> request = context().get<SocketService>().subscribeStock(serverCode);
    // What the server confirmed goes into the watchlist, which outlives the page;
    // only the page's own feedback is skipped once it has closed.
    if (!co_await serverConfirms(std::move(request)))
        co_return;
    watchlist.addOrUpdate(WatchStock{.code = serverCode, .name = picked.name});
    if (self)
        showToast(this, QStringLiteral("订阅成功"));
}

// Waits for a request and turns its outcome into a bool: an exception gives false, and its text is
// shown if the page still exists. Both the subscribe and the unsubscribe path use it. The task is
// taken by value, so it lives in this coroutine's frame for the whole wait.
QCoro::Task<bool> HomePage::serverConfirms(QCoro::Task<NetSocketMessage> request)
{
    QPointer<HomePage> self(this);
    // The text is copied out while the exception exists; the exception is gone once the catch
    // block ends.
    std::optional<QString> failure;
    try {
        co_await std::move(request);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (failure) {
        // The caller gets false whether or not the message could be shown.
        if (self)
            showToast(this, withoutExceptionPrefix(*failure));
        co_return false;
    }
    co_return true;
}

// The row is a copy, because the watchlist can change during the waits and a reference into it
// could dangle. The order is waiting period, question, server, then local removal.
QCoro::Task<> HomePage::unsubscribeStock(WatchStock row)
{
    QPointer<HomePage> self(this);
    const int cooldown = ServerSettings::current().subscriptionDeleteCooldownDays;
    if (cooldown >= 1) {
        // With a period of 3 days and a stock added 1.25 days ago, 1.75 days remain and the
        // message says 2. Once the full 3 days have passed, removal is allowed.
        const double elapsed = double(QDateTime::currentMSecsSinceEpoch() - row.addedAt) / dayMs;
        if (elapsed < cooldown) {
            const int wait = jsonField::saturatedInteger<int>(std::ceil(cooldown - elapsed));
            showToast(this, QStringLiteral("订阅未满%1天，还需等待%2天才能删除换股").arg(cooldown).arg(wait));
            co_return;
        }
    }

    // A stock without a name is shown by its code, so the question still says which one is meant.
    const QString shownName = row.name.isEmpty() ? row.code : row.name;
    const ConfirmDialogTexts texts{.title = QStringLiteral("取消订阅"),
                                   .text = QStringLiteral("确认取消订阅 ") + shownName + QStringLiteral(" 吗？"),
                                   .cancelLabel = QStringLiteral("取消"),
                                   .confirmLabel = QStringLiteral("确认"),
                                   .destructive = true};
    const bool confirmed = co_await confirmDialog(this, texts);
    if (!confirmed || !self)
        co_return;

    SocketService &socket = context().get<SocketService>();
    WatchlistNotifier &watchlist = context().get<WatchlistNotifier>();
    QCoro::Task<NetSocketMessage> request = socket.deleteCode(row.code);
    if (!co_await serverConfirms(std::move(request)))
        co_return;
    // Reached only after the server confirmed. The stored chart data of the code goes together
    // with its row, even if the page has closed by now.
    watchlist.removeStock(row.code);
    socket.chartStore().removeChartDataForCode(row.code);
    if (self)
        showToast(this, QStringLiteral("已取消订阅"));
}

// ---------------------------------------------------------------- navigation and menu

QString HomePage::klineLocation(const WatchStock &stock)
{
    // Both values are escaped, so a name such as "A&B" travels as "A%26B" and does not start
    // another parameter.
    return QStringLiteral("/kline?code=") + uriComponent(stock.code) + QStringLiteral("&name=") + uriComponent(stock.name);
}

void HomePage::openStock(const WatchStock &stock)
{
    open(klineLocation(stock));
}

void HomePage::open(const QString &location)
{
    context().get<Router>().push(location);
}

void HomePage::openMessages()
{
    // Opening the messages counts as having seen the reply, so the mark is cleared before the page
    // changes.
    setHasNewReply(false);
    open(QStringLiteral("/message"));
}

void HomePage::openMenu()
{
    const std::optional<UserInfo> &user = context().get<UserSession>().user();
    // The third field of an entry is its badge; here it appears while a new reply is waiting.
    QList<HomeMenu::Entry> entries{{QStringLiteral("message"), QStringLiteral("我要留言"), m_hasNewReply},
                                   {QStringLiteral("video"), QStringLiteral("查看视频")}};
    // The ranking entry needs a user whose yaoqin is exactly 1; without a user it is left out.
    if (user && user->yaoqin == 1)
        entries.append({QStringLiteral("ranking"), QStringLiteral("邀请排行榜")});
    entries.append({QStringLiteral("settings"), QStringLiteral("账号设置")});
    entries.append({QStringLiteral("logout"), QStringLiteral("退出登录")});

    // Closes a menu that is still open, so that two never show at once.
    if (m_menu)
        m_menu->close();
    QPointer<HomePage> self(this);
    m_menu = new HomeMenu(entries, [self](const QString &value) {
        if (self)
            self->onMenuSelected(value);
    }, this);
    // The button's lower right corner in global coordinates becomes the menu's upper right corner,
    // so the menu hangs below the button and extends to the left.
    m_menu->popupAt(m_menuButton->mapToGlobal(QPoint(m_menuButton->width(), m_menuButton->height())));
}

void HomePage::onMenuSelected(const QString &value)
{
    // The texts must match the values given in openMenu(); one that matches none does nothing.
    if (value == QLatin1String("message"))
        openMessages();
    else if (value == QLatin1String("video"))
        open(QStringLiteral("/video"));
    else if (value == QLatin1String("ranking"))
        open(QStringLiteral("/ranking"));
    else if (value == QLatin1String("settings"))
        openAccountSettings();
    else if (value == QLatin1String("logout"))
        spawn(confirmLogout(), tag + QStringLiteral("logout: "));
}

QCoro::Task<> HomePage::confirmLogout()
{
    QPointer<HomePage> self(this);
    const ConfirmDialogTexts texts{.title = QStringLiteral("提示"),
                                   .text = QStringLiteral("确定要退出登录吗？"),
                                   .cancelLabel = QStringLiteral("取消"),
                                   .confirmLabel = QStringLiteral("确认")};
    const bool confirmed = co_await confirmDialog(this, texts);
    if (!confirmed || !self)
        co_return;
    // The session ends before the login page is requested. resetTo() comes last because it may
    // take this page away, and nothing of the page is used after it.
    context().get<UserSession>().logout();
    context().get<Router>().resetTo(QStringLiteral("/login"));
}

// ---------------------------------------------------------------- hooks of later screens

void HomePage::showAlertListDialog(bool triggered)
{
    // Set before the list appears, so that a check running meanwhile does not open a second one.
    m_alertDialogOpen = true;
    QHash<QString, double> prices;
    QHash<QString, QString> names;
    // Prices and names are copies keyed by code, taken at the moment of opening.
    for (const WatchStock &stock : context().get<WatchlistNotifier>().rows()) {
        prices.insert(stock.code, stock.price);
        names.insert(stock.code, stock.name);
    }
    m_alertList = AlertListDialog::show(this, context().get<PriceAlertStore>().loadAlerts(), prices, names, triggered);
    connect(m_alertList, &WindowOverlay::closed, this, [this] {
        guarded(tag + QStringLiteral("alert list closed: "), [this] {
            // The flag must fall before the check, which would otherwise still regard the list as
            // open and could not show a new alert.
            m_alertDialogOpen = false;
            // The alerts may have changed while the list was open, so the badge count is brought
            // up to date.
            checkAlerts();
        });
    });
}

void HomePage::openAccountSettings()
{
    AccountSettingsPanel::open(this);
}

// The leading :: in the body reaches the free function; without it the name would mean this
// method, which takes no router.
void HomePage::openMarketBroadcasts()
{
    ::openMarketBroadcasts(context().get<Router>());
}
