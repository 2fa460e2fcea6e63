/*
 * Runs the chart page of one stock, with one chart or two. The page's state lives in m_state:
 * handlers change it and then call rebuild, which pushes it into the widgets. After the first show
 * the page subscribes to the stock, and from then on changes of the data store reach the chart
 * controllers through reloadChartsFromStore. The second chart is created and deleted as the dual
 * view comes and goes. View settings are read in the constructor and written on a stock switch and
 * in the destructor. Coroutines check a QPointer after waiting, because the page may be closed
 * meanwhile.
 */
#include "chart/page/KLinePage.h"

#include "chart/alerts/StockAlertDialog.h"
#include "chart/data/ChanDataStore.h"
#include "chart/page/ChartHelpSheet.h"
#include "core/ui/BottomSheet.h"
#include "chart/page/KLineAlertDrag.h"
#include "chart/page/KLineAppBar.h"
#include "chart/page/KLineChartPane.h"
#include "chart/page/KLineLinkButton.h"
#include "chart/page/KLineLoadingView.h"
#include "chart/page/KLinePaneColumn.h"
#include "chart/page/KLineSplitView.h"
#include "chart/page/KLineViewSettings.h"
#include "chart/input/KLineChartView.h"
#include "chart/page/KLineOverlaySwitches.h"
#include "chart/page/KLinePalette.h"
#include "chart/page/KLinePeriod.h"
#include "chart/page/KLinePeriodBar.h"
#include "chart/page/KLineQuoteRow.h"
#include "chart/page/KLineStockSwitcher.h"
#include "chart/page/SignalPanel.h"
#include "chart/alerts/PriceAlertStore.h"
#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/Guarded.h"
#include "core/base/Log.h"
#include "core/quotes/QuoteService.h"
#include "core/app/Router.h"
#include "core/link/SocketService.h"
#include "core/base/Spawn.h"
#include "core/base/StockCode.h"
#include "core/storage/StorageService.h"
#include "core/ui/LineIcon.h"
#include "core/ui/Theme.h"
#include "core/ui/WindowOverlay.h"
#include "core/base/Timings.h"

#include <QJsonObject>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString tag = QStringLiteral("[kline] ");

QString encoded(const QString &value)
{
    // Keeps a character such as & in a name from splitting the route's query: "A&B" becomes
    // "A%26B". The result is plain ASCII, so Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The log prefix of a failed handler.
QString failed(const QString &what)
{
    return tag + what + QStringLiteral(" failed: ");
}

} // namespace

KLinePage::KLinePage(QString code, QString name, KLinePageSources sources, QWidget *parent)
    : QWidget(parent), m_sources(std::move(sources))
{
    setObjectName(QStringLiteral("klinePage"));
    m_state.code = std::move(code);
    m_state.name = std::move(name);
    // The name as the page was opened. m_state.name may be filled later from a quote, while the
    // alert dialog goes on using this one.
    m_routeName = m_state.name;
    // Touches just m_state and the main controller, so it can run before there are widgets; the
    // widgets then start from the saved values.
    loadViewSettings();

    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Theme::background);
    setPalette(pal);

    ChartViewController *main = m_state.mainController.get();
    m_appBar = new KLineAppBar(this);
    m_periodBar = new KLinePeriodBar(this);
    m_overlays = new KLineOverlaySwitches(main, this);
    m_quoteRow = new KLineQuoteRow(this);
    m_chartArea = new QStackedWidget(this);
    m_loadingView = buildLoadingView();
    // The main pane stays this one widget in both layouts: its crosshair mode and focus survive.
    m_mainPane = new KLineChartPane(main);
    m_mainColumn = new KLinePaneColumn(main, m_mainPane);
    m_split = new KLineSplitView(m_mainColumn, m_chartArea);
    m_chartArea->addWidget(m_loadingView);
    m_chartArea->addWidget(m_split);
    m_signalPanel = new SignalPanel(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_appBar);
    column->addWidget(m_periodBar);
    column->addWidget(m_overlays);
    column->addWidget(m_quoteRow);
    column->addWidget(m_chartArea, 1);
    column->addWidget(m_signalPanel);

    KLineStockSwitcher *switcher = m_appBar->stockSwitcher();
    switcher->watchlist = m_sources.watchlist;
    switcher->currentCode = m_state.code;
    connect(switcher, &KLineStockSwitcher::stockChosen, this,
            [this](const QString &chosen) { guarded(failed(QStringLiteral("switchStock")), [&] { switchStock(chosen); }); });
    connect(m_appBar, &KLineAppBar::backPressed, this, [this] {
        guarded(failed(QStringLiteral("back")), [] { AppContext::instance().get<Router>().pop(); });
    });
    connect(m_appBar, &KLineAppBar::refreshPressed, this, [this] { spawn(refreshChart(), tag + QStringLiteral("refresh error: ")); });
    connect(m_appBar, &KLineAppBar::dualViewPressed, this, [this] { guarded(failed(QStringLiteral("dual view")), [this] { cycleDualView(); }); });
    connect(m_appBar, &KLineAppBar::aiPressed, this, [this] { guarded(failed(QStringLiteral("AI page")), [this] { openAiPage(); }); });
    connect(m_periodBar, &KLinePeriodBar::periodChosen, this,
            [this](const QString &period) { guarded(failed(QStringLiteral("setMainPeriod")), [&] { setMainPeriod(period); }); });
    m_overlays->onAlertSwitch = [this] { openStockAlertDialog(); };
    connect(m_signalPanel, &SignalPanel::aiPressed, this, [this] { guarded(failed(QStringLiteral("AI page")), [this] { openAiPage(); }); });
    connect(m_signalPanel, &SignalPanel::broadcastsPressed, this, [this] {
        guarded(failed(QStringLiteral("broadcasts")), [this] { m_sources.openMarketBroadcasts(); });
    });

    m_alertDrag = new KLineAlertDrag(
        [this](const QString &type, double price) {
            spawn(storeDraggedAlert(type, price), tag + QStringLiteral("setAlert error: "));
        },
        this);
    wirePane(m_mainPane, true);
    wireColumn(m_mainColumn);
    connect(m_mainColumn->periodBar(), &KLinePeriodBar::periodChosen, this,
            [this](const QString &period) { guarded(failed(QStringLiteral("setMainPeriod")), [&] { setMainPeriod(period); }); });
    // Kept in the state so that the next rebuild hands the same ratio back and saveViewSettings
    // can store it.
    connect(m_split, &KLineSplitView::ratioDragged, this, [this](double ratio) { m_state.splitRatio = ratio; });
    // An alert deleted or set elsewhere (the list dialog over this page) is drawn as stored.
    connect(&AppContext::instance().get<PriceAlertStore>(), &PriceAlertStore::changed, this,
            [this] { guarded(failed(QStringLiteral("alerts changed")), [this] { pushAlertsToCharts(); }); });

    // Has to come last: it ends in the first rebuild, which uses the bars, the split view and the
    // signal panel made above.
    pushAlertsToCharts();
}

KLinePage::~KLinePage()
{
    // The overlay goes first, while the controllers still exist. Cutting its connections before
    // dismissing it keeps its signals from reaching a page that is being torn down.
    if (m_overlay) {
        disconnect(m_overlay, nullptr, this, nullptr);
        m_overlay->dismiss();
    }
    // Reads the options and the visible count from the main controller, so it must run before the
    // controllers are reset below.
    saveViewSettings();
    if (m_state.quoteTimer)
        m_state.quoteTimer->stop();
    // The listener captures this page, and the store belongs to the socket service; left
    // registered, it would be called on a deleted page.
    if (m_removeStoreListener)
        m_removeStoreListener();
    // The views and switches hold the controllers weakly and let go of them here.
    m_state.secondaryController.reset();
    m_state.mainController.reset();
}

QWidget *KLinePage::buildLoadingView()
{
    return makeKLineLoadingView(loadingText, m_chartArea);
}

void KLinePage::wirePane(KLineChartPane *pane, bool main)
{
    // Each pane reports its crosshair to the other chart's controller. The alert and help
    // callbacks are the same for both panes.
    KLineChartView *view = pane->chartView();
    if (main)
        view->onCrosshairTime = [this](std::optional<qint64> timeKey) { syncCrosshairToSecondary(timeKey); };
    else
        view->onCrosshairTime = [this](std::optional<qint64> timeKey) { syncCrosshairToMain(timeKey); };
    view->onAlertDrag = [this](const QString &type, double price) { alertLineDragged(type, price); };
    view->onAlertDragEnd = [this](const QString &) { m_alertDrag->end(); };
    pane->onHelp = [this] { openChartHelp(); };
    pane->onControlsToggled = [this] {
        // One flag serves both panes, so opening or closing the controls in one does the same in
        // the other.
        m_state.controlsExpanded = !m_state.controlsExpanded;
        m_mainPane->setControlsExpanded(m_state.controlsExpanded);
        if (m_secondaryPane)
            m_secondaryPane->setControlsExpanded(m_state.controlsExpanded);
    };
    // A second pane made later starts with the state the main pane already has.
    pane->setControlsExpanded(m_state.controlsExpanded);
}

void KLinePage::wireColumn(KLinePaneColumn *column)
{
    column->overlaySwitches()->onAlertSwitch = [this] { openStockAlertDialog(); };
}

void KLinePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A page is shown again whenever it returns from being hidden; the flag lets the start run
    // once. It is set before the timer fires, so a quick second show schedules nothing.
    if (m_startScheduled)
        return;
    m_startScheduled = true;
    // After the first frame, when the router has put this page on its stack.
    QTimer::singleShot(0, this, [this] {
        // Guarded apart from the start, so that a failure over the back button does not stop the
        // data from loading.
        guarded(failed(QStringLiteral("start")), [this] { m_appBar->setBackVisible(AppContext::instance().get<Router>().canPop()); });
        spawn(startKLinePage(), tag + QStringLiteral("start error: "));
    });
}

void KLinePage::rebuild()
{
    const bool single = m_state.dualMode == DualViewMode::none;
    m_appBar->setTitle(m_state.name, m_state.code);
    m_appBar->setPrice(m_state.price, m_state.change, m_state.changePct);
    m_appBar->setDualMode(m_state.dualMode);
    // With one chart the page's own period bar, switches and quote row show. With two they are
    // hidden, and each column shows its own bars instead.
    m_periodBar->setVisible(single);
    m_periodBar->setCurrentPeriod(m_state.period);
    m_overlays->setVisible(single);
    if (single)
        m_quoteRow->showQuote(m_state);
    else
        m_quoteRow->hide();
    m_mainColumn->setBarsVisible(!single);
    m_mainColumn->periodBar()->setCurrentPeriod(m_state.period);
    // The column, its stack, its pane and its link button are made and dropped together, so this
    // one check covers them all.
    if (m_secondaryColumn) {
        m_secondaryColumn->periodBar()->setCurrentPeriod(m_state.period2);
        m_secondaryArea->setCurrentWidget(m_state.secondaryLoading ? m_secondaryLoadingView : m_secondaryPane);
        m_linkButton->setLinked(m_state.crosshairLinked);
    }
    // Until the second chart exists (a saved mode before the start ends) the main pane fills the area.
    m_split->setMode(m_secondaryColumn ? m_state.dualMode : DualViewMode::none);
    m_split->setRatio(m_state.splitRatio);
    m_chartArea->setCurrentWidget(m_state.mainLoading ? m_loadingView : m_split);
    refreshSignalPanel();
}

void KLinePage::refreshSignalPanel()
{
    // By the key worked out at start: this runs at every change of the store.
    static const QList<ChanSignal> none;
    // The store is null until the start, and the entry or its signal list may be missing; the
    // panel then gets the empty list.
    const ChanDataEntry *signalEntry = m_state.store ? m_state.store->entry(m_signalsKey) : nullptr;
    m_signalPanel->showFor(m_state.mainController->snapshot(),
                           signalEntry && signalEntry->signalList ? *signalEntry->signalList : none);
}

// ---------------------------------------------------------------- start

QCoro::Task<> KLinePage::startKLinePage()
{
    QPointer<KLinePage> self(this);
    SocketService &socket = AppContext::instance().get<SocketService>();
    // A copy, because the code is still needed after the wait, when the page and its state may be
    // gone. The socket is a service outside the page for the same reason.
    const QString code = m_state.code;
    m_state.store = &socket.chartStore();
    m_state.store->setCurrentStock(code);
    m_signalsKey = m_state.store->chartDataKey(code, QStringLiteral("signals"));
    // Registered before the subscription is awaited, so that data arriving during the wait is not
    // missed.
    m_removeStoreListener = m_state.store->addChangeListener(
        [this] { guarded(failed(QStringLiteral("store listener")), [this] { reloadChartsFromStore(); }); });

    std::optional<QString> failure;
    try {
        co_await socket.subscribeStock(code);
    } catch (const std::exception &e) {
        // Kept as text so that the choice between logging and focusing is made in one place after
        // the wait. An error that says the stock is already subscribed leads to the focus like a
        // success.
        failure = errorText(e);
    }
    // A stock that the server already holds for this user is as good as subscribed.
    // The subscription and the focus hold even when the page was closed meanwhile.
    if (failure && !failure->contains(QStringLiteral("已经订阅过")))
        logLine(tag + QStringLiteral("subscribe error: ") + *failure);
    else
        socket.focusCodeDebounced(code);
    if (!self)
        co_return;

    // Also reached after a failed subscription: bars already in the store are still shown, the
    // timeout still ends the loading view, and quotes are fetched.
    reloadChartsFromStore();
    startLoadingTimeout(false);
    spawn(fetchStockInfo(), tag + QStringLiteral("fetchStockInfo error: "));
    startQuoteTimer();
    // Loading the settings restores just the mode, so the second chart is made here. Both
    // conditions are read after the wait, because a tap may have left the dual view or already
    // created the chart in the meantime.
    if (m_state.dualMode != DualViewMode::none && !m_state.secondaryController)
        startSecondaryChart();
}

void KLinePage::startLoadingTimeout(bool afterRefresh)
{
    QTimer::singleShot(Timings::current().klineLoadingTimeout, this, [this, afterRefresh] {
        // The shot is not cancelled when data arrives; it finds the loading over and does nothing.
        // With the page as its context it is dropped when the page is deleted.
        if (!m_state.mainLoading)
            return;
        if (afterRefresh) {
            logLine(tag + QStringLiteral("refresh loading timeout, forcing hide"));
            m_state.secondaryLoading = false;
        } else {
            logLine(tag + QStringLiteral("loading timeout, forcing hide"));
        }
        m_state.mainLoading = false;
        guarded(failed(QStringLiteral("loading timeout")), [this] { rebuild(); });
    });
}

void KLinePage::startQuoteTimer()
{
    // A second call keeps the running timer, so quotes are not fetched twice per interval.
    if (m_state.quoteTimer)
        return;
    m_state.quoteTimer = new QTimer(this);
    m_state.quoteTimer->setInterval(Timings::current().klineQuoteInterval);
    connect(m_state.quoteTimer, &QTimer::timeout, this, [this] {
        guarded(failed(QStringLiteral("quote timer")), [this] {
            // Asked at each tick, so the timer runs on outside trading hours without fetching.
            // Without an isTradingHours function there are no periodic fetches; the one fetch at
            // the start does not depend on it.
            if (m_sources.isTradingHours && m_sources.isTradingHours())
                spawn(fetchStockInfo(), tag + QStringLiteral("fetchStockInfo error: "));
        });
    });
    m_state.quoteTimer->start();
}

// ---------------------------------------------------------------- chart data

void KLinePage::reloadChartsFromStore()
{
    if (!m_state.store)
        return;
    bool loadingEnded = false;
    const auto main = m_state.store->lookupChartData(m_state.code, periodIndexOf(m_state.period, mainFallbackIndex));
    // Missing or empty bars leave the chart and the loading flag as they are, until a later change
    // of the store.
    if (main && main->bars && !main->bars->isEmpty()) {
        m_state.mainController->setChartData(*main);
        // exchange clears the flag and tells whether it was set. The first bars give true and lead
        // to the rebuild below; later pushes give false and refresh just the signal panel, sparing
        // a full rebuild.
        loadingEnded = std::exchange(m_state.mainLoading, false);
        // The points and the hint come in pushes after the bars that end the loading.
        if (!loadingEnded)
            refreshSignalPanel();
    }
    // The exchange stands left of the || on purpose: the other way round, a main chart that has
    // just finished loading would skip it and leave the second chart's loading flag set.
    if (m_state.dualMode != DualViewMode::none && showSecondaryFromStore())
        loadingEnded = std::exchange(m_state.secondaryLoading, false) || loadingEnded;
    if (loadingEnded)
        rebuild();
}

void KLinePage::setMainPeriod(const QString &period)
{
    if (period == m_state.period)
        return;
    // Set before the reload, which looks the data up by this period.
    m_state.period = period;
    m_state.mainController->resetOffset();
    reloadChartsFromStore();
    // The reload rebuilds just when a loading ends, so the period bars would otherwise keep
    // showing the old choice.
    rebuild();
}

QCoro::Task<> KLinePage::refreshChart()
{
    QPointer<KLinePage> self(this);
    const QString code = m_state.code;
    // With the old bars left in the store, the next change would find them and end the loading at
    // once, before fresh data came.
    if (m_state.store)
        m_state.store->removeChartDataForCode(code);
    m_state.mainLoading = true;
    if (m_state.dualMode != DualViewMode::none)
        m_state.secondaryLoading = true;
    rebuild();
    try {
        co_await AppContext::instance().get<SocketService>().focusCodeForced(code);
    } catch (const std::exception &e) {
        logLine(tag + QStringLiteral("refresh error: ") + errorText(e));
    }
    if (!self)
        co_return;
    // Started after a failed request as well, so that the loading view does not stay up for good.
    startLoadingTimeout(true);
}

// ---------------------------------------------------------------- quote

QCoro::Task<> KLinePage::fetchStockInfo()
{
    QPointer<KLinePage> self(this);
    try {
        const QString serverCode = toServerCode(m_state.code);
        const QStringList codes(serverCode);
        const QHash<QString, WatchStock> quotes = co_await AppContext::instance().get<QuoteService>().fetchQuotes(codes);
        if (!self)
            co_return;
        // The result is looked up by the lower-case server code. A stock missing from it leaves
        // the last quote on the page.
        const auto it = quotes.constFind(serverCode.toLower());
        if (it != quotes.constEnd())
            applyStockInfo(*it);
    } catch (const std::exception &e) {
        if (self)
            logLine(tag + QStringLiteral("fetchStockInfo error: ") + errorText(e));
    }
}

void KLinePage::applyStockInfo(const WatchStock &quote)
{
    // A name given by the route wins. After a stock switch the route carries none, and the first
    // quote fills it in.
    if (m_state.name.isEmpty())
        m_state.name = quote.name;
    m_state.price = quote.price;
    m_state.change = quote.change;
    m_state.changePct = quote.changePct;
    m_state.open = quote.open;
    m_state.high = quote.high;
    m_state.low = quote.low;
    m_state.turnoverRate = quote.turnoverRate;
    rebuild();
}

// ---------------------------------------------------------------- navigation

void KLinePage::switchStock(const QString &code)
{
    if (code == m_state.code)
        return;
    // Saved before the replace, because the new page reads the same settings key in its
    // constructor.
    saveViewSettings();
    // The new page takes the name from its first quote.
    AppContext::instance().get<Router>().replace(QStringLiteral("/kline?code=") + encoded(code));
}

void KLinePage::openAiPage()
{
    AppContext::instance().get<Router>().push(QStringLiteral("/ai?code=") + encoded(m_state.code)
                                              + QStringLiteral("&name=") + encoded(m_state.name));
}

// ---------------------------------------------------------------- alerts

void KLinePage::pushAlertsToCharts()
{
    // A line being dragged stays where it is drawn while older writes come back.
    QList<PriceAlert> alerts = AppContext::instance().get<PriceAlertStore>().alertsForCode(m_state.code);
    if (m_alertDrag)
        alerts = m_alertDrag->drawn(std::move(alerts));
    m_state.mainController->setAlerts(alerts);
    if (m_state.secondaryController)
        m_state.secondaryController->setAlerts(alerts);
    rebuild();
}

void KLinePage::alertLineDragged(const QString &type, double price)
{
    // The move comes first, so that the lists drawn next hold the new price. Both charts follow
    // the drag from their own current alerts, without a read of the store or a rebuild at each
    // step; storing the price is left to the callback given to m_alertDrag.
    m_alertDrag->move(type, price);
    m_state.mainController->setAlerts(m_alertDrag->drawn(m_state.mainController->alerts()));
    if (m_state.secondaryController)
        m_state.secondaryController->setAlerts(m_alertDrag->drawn(m_state.secondaryController->alerts()));
}

// The type is taken by value: the caller's reference may be gone when the coroutine resumes after
// the wait.
QCoro::Task<> KLinePage::storeDraggedAlert(QString type, double price)
{
    QPointer<KLinePage> self(this);
    const QString code = m_state.code;
    co_await AppContext::instance().get<PriceAlertStore>().setAlert(code, type, price);
    // Not reached when setAlert throws; spawn was given the log prefix for that case.
    if (self)
        pushAlertsToCharts();
}

// ---------------------------------------------------------------- view settings and dual view

void KLinePage::loadViewSettings()
{
    const std::optional<QJsonObject> saved = StorageService::instance().getJson(viewSettingsKey);
    // Nothing saved yet: the defaults of the state and the controller stand.
    if (!saved)
        return;
    const KLineViewSettings settings = KLineViewSettings::fromJson(*saved);
    m_state.period = settings.period;
    // Sets the mode alone. The second chart follows in startKLinePage, and until then rebuild lets
    // the main pane fill the area.
    m_state.dualMode = settings.dualViewMode;
    m_state.period2 = settings.period2;
    m_state.crosshairLinked = settings.crosshairLinked;
    m_state.splitRatio = settings.splitRatio;
    ChartViewController &main = *m_state.mainController;
    // Each with-call changes one option and passes the rest on, so options not named here, such as
    // the moving averages, keep their current values.
    main.setOptions(main.options()
                        .withShowBi(settings.showBi)
                        .withShowZhongShu(settings.showZhongShu)
                        .withShowGap(settings.showGap)
                        .withSubIndicator(settings.subIndicator));
    if (settings.visibleCount)
        main.setVisibleCount(*settings.visibleCount);
}

void KLinePage::saveViewSettings()
{
    const ChartViewController &main = *m_state.mainController;
    KLineViewSettings settings;
    settings.period = m_state.period;
    settings.dualViewMode = m_state.dualMode;
    settings.period2 = m_state.period2;
    settings.crosshairLinked = m_state.crosshairLinked;
    settings.splitRatio = m_state.splitRatio;
    // The options and the visible count come from the main chart; of the second chart just its
    // period is saved.
    settings.showGap = main.options().showGap();
    settings.showBi = main.options().showBi();
    settings.showZhongShu = main.options().showZhongShu();
    settings.subIndicator = main.options().subIndicator();
    settings.visibleCount = main.visibleCount();
    spawn(StorageService::instance().set(viewSettingsKey, settings.toJson()), tag + QStringLiteral("saveViewSettings error: "));
}

void KLinePage::cycleDualView()
{
    switch (m_state.dualMode) {
    case DualViewMode::none: {
        // The modes go round none, horizontal, vertical and back to none. The second chart is made
        // on leaving none and deleted on returning to it; the step from horizontal to vertical
        // keeps it and changes just the split.
        m_state.dualMode = DualViewMode::horizontal;
        createSecondaryChart();
        // Has to precede the lookup in the next line, which goes by period2.
        m_state.period2 = pairedPeriod(m_state.period);
        m_state.secondaryLoading = !showSecondaryFromStore();
        m_state.secondaryController->setAlerts(m_state.mainController->alerts());
        // A dual view opened by hand starts with equal halves and unlinked crosshairs; one
        // restored at the start keeps its saved ratio and link.
        m_state.splitRatio = 0.5;
        m_state.crosshairLinked = false;
        break;
    }
    case DualViewMode::horizontal:
        m_state.dualMode = DualViewMode::vertical;
        break;
    case DualViewMode::vertical:
        m_state.dualMode = DualViewMode::none;
        disposeSecondaryChart();
        break;
    }
    rebuild();
}

void KLinePage::startSecondaryChart()
{
    createSecondaryChart();
    m_state.period2 = pairedPeriod(m_state.period);
    // Data already at hand shows at once: with nothing new the server may push
    // nothing, and the pane would stay empty. Without it the pane waits for the
    // store, showing no loading text.
    showSecondaryFromStore();
    m_state.secondaryController->setAlerts(m_state.mainController->alerts());
    rebuild();
}

bool KLinePage::showSecondaryFromStore()
{
    // Both the test and the action: true means the second chart has been given bars that are not
    // empty. Callers derive the loading flag from the result.
    if (!m_state.store || !m_state.secondaryController)
        return false;
    const auto entry = m_state.store->lookupChartData(m_state.code, periodIndexOf(m_state.period2, secondaryFallbackIndex));
    if (!entry || !entry->bars || entry->bars->isEmpty())
        return false;
    m_state.secondaryController->setChartData(*entry);
    return true;
}

// A fresh controller with the default options (strokes and pivot zones, no
// gaps, MACD, no moving averages) and its pane column.
void KLinePage::createSecondaryChart()
{
    if (!m_state.secondaryController)
        m_state.secondaryController = std::make_unique<ChartViewController>();
    m_state.secondaryController->setOptions(ChartViewOptions());
    // The controller gets fresh options in either case, but an existing column is kept, so its
    // signals are not connected twice.
    if (m_secondaryColumn)
        return;
    ChartViewController *second = m_state.secondaryController.get();
    m_secondaryArea = new QStackedWidget;
    m_secondaryLoadingView = makeKLineLoadingView(secondaryLoadingText, m_secondaryArea);
    m_secondaryLoadingView->setObjectName(QStringLiteral("secondaryLoadingView"));
    m_secondaryPane = new KLineChartPane(second, m_secondaryArea);
    m_secondaryPane->setObjectName(QStringLiteral("secondaryPane"));
    m_secondaryArea->addWidget(m_secondaryLoadingView);
    m_secondaryArea->addWidget(m_secondaryPane);
    m_linkButton = new KLineLinkButton;
    m_secondaryPane->setCornerWidget(m_linkButton);
    connect(m_linkButton, &QAbstractButton::clicked, this, [this] {
        // The button does not flip itself, so the state is changed here and then shown. No
        // crosshair moves at the click; the flag is read at the next crosshair change.
        m_state.crosshairLinked = !m_state.crosshairLinked;
        m_linkButton->setLinked(m_state.crosshairLinked);
    });
    m_secondaryColumn = new KLinePaneColumn(second, m_secondaryArea);
    m_secondaryColumn->setObjectName(QStringLiteral("secondaryColumn"));
    wirePane(m_secondaryPane, false);
    wireColumn(m_secondaryColumn);
    connect(m_secondaryColumn->periodBar(), &KLinePeriodBar::periodChosen, this, [this](const QString &period) {
        guarded(failed(QStringLiteral("setSecondaryPeriod")), [&] { setSecondaryPeriod(period); });
    });
    m_split->setSecond(m_secondaryColumn);
}

void KLinePage::disposeSecondaryChart()
{
    m_split->setSecond(nullptr); // deletes the column with its pane and link button
    // These pointers dangle once the column is deleted. rebuild and the controls handler test them
    // for null to tell whether there is a second chart.
    m_secondaryColumn = nullptr;
    m_secondaryPane = nullptr;
    m_secondaryArea = nullptr;
    m_secondaryLoadingView = nullptr;
    m_linkButton = nullptr;
    m_state.secondaryController.reset();
    m_state.secondaryLoading = false;
}

void KLinePage::setSecondaryPeriod(const QString &period)
{
    if (period == m_state.period2)
        return;
    m_state.period2 = period;
    if (m_state.secondaryController)
        m_state.secondaryController->resetOffset();
    // Without bars for the new period the loading text shows, until reloadChartsFromStore finds
    // some and clears the flag.
    m_state.secondaryLoading = !showSecondaryFromStore();
    rebuild();
}

void KLinePage::syncCrosshairToSecondary(std::optional<qint64> timeKey)
{
    if (m_state.dualMode == DualViewMode::none || !m_state.crosshairLinked || m_state.syncingCrosshair
        || !m_state.secondaryController)
        return;
    // Both directions share this flag. If moving the second chart's crosshair makes its view
    // report a time, syncCrosshairToMain returns at once instead of sending it back in a loop. The
    // scope guard clears the flag even when a call throws.
    m_state.syncingCrosshair = true;
    const auto done = qScopeGuard([this] { m_state.syncingCrosshair = false; });
    // No time means that the crosshair has left the chart, so the other one is hidden too.
    if (timeKey)
        m_state.secondaryController->showCrosshairAtTime(*timeKey);
    else
        m_state.secondaryController->hideCrosshair();
}

void KLinePage::syncCrosshairToMain(std::optional<qint64> timeKey)
{
    // Unlike the other direction this needs no check of the controller: the main one lives until
    // the destructor resets it.
    if (m_state.dualMode == DualViewMode::none || !m_state.crosshairLinked || m_state.syncingCrosshair)
        return;
    m_state.syncingCrosshair = true;
    const auto done = qScopeGuard([this] { m_state.syncingCrosshair = false; });
    if (timeKey)
        m_state.mainController->showCrosshairAtTime(*timeKey);
    else
        m_state.mainController->hideCrosshair();
}

void KLinePage::openStockAlertDialog()
{
    QPointer<KLinePage> self(this);
    // A page opened without a name shows the code in its place. The callback holds the page
    // weakly, as the dialog may report after the page is gone.
    m_overlay = StockAlertDialog::show(this, m_state.code, m_routeName.isEmpty() ? m_state.code : m_routeName, m_state.price,
                                       [self] {
                                           if (self)
                                               self->pushAlertsToCharts();
                                       });
}

void KLinePage::openChartHelp()
{
    m_overlay = ChartHelpSheet::show(this);
}

WindowOverlay *KLinePage::openOverlay() const
{
    // An overlay may be closed but not yet deleted, so a pointer that is still set is not enough
    // to call it open.
    return m_overlay && !m_overlay->isClosed() ? m_overlay.data() : nullptr;
}
