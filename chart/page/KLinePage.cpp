#include "chart/page/KLinePage.h"

#include "chart/data/ChanDataStore.h"
#include "chart/page/KLineAppBar.h"
#include "chart/page/KLineChartPane.h"
#include "chart/input/KLineChartView.h"
#include "chart/page/KLineOverlaySwitches.h"
#include "chart/page/KLinePalette.h"
#include "chart/page/KLinePeriod.h"
#include "chart/page/KLinePeriodBar.h"
#include "chart/page/KLineQuoteRow.h"
#include "chart/page/KLineStockSwitcher.h"
#include "chart/page/KLineViewSettings.h"
#include "chart/alerts/PriceAlertStore.h"
#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/Guarded.h"
#include "core/base/Log.h"
#include "core/ui/ProgressSpinner.h"
#include "core/quotes/QuoteService.h"
#include "core/app/Router.h"
#include "core/link/SocketService.h"
#include "core/base/Spawn.h"
#include "core/base/StockCode.h"
#include "core/storage/StorageService.h"
#include "core/ui/Theme.h"
#include "core/base/Timings.h"

#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString tag = QStringLiteral("[kline] ");

QString encoded(const QString &value)
{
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
    m_mainPane = new KLineChartPane(main, m_chartArea);
    m_chartArea->addWidget(m_loadingView);
    m_chartArea->addWidget(m_mainPane);
    // Filled by the signal panel; kept in place under the chart.
    m_signalPanel = new QWidget(this);
    m_signalPanel->setObjectName(QStringLiteral("signalPanel"));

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

    KLineChartView *view = m_mainPane->chartView();
    view->onCrosshairTime = [this](std::optional<qint64> timeKey) { syncCrosshairToSecondary(timeKey); };
    view->onAlertDrag = [this](const QString &type, double price) {
        spawn(storeDraggedAlert(type, price), tag + QStringLiteral("setAlert error: "));
    };
    m_mainPane->onHelp = [this] { openChartHelp(); };
    m_mainPane->onControlsToggled = [this] {
        m_state.controlsExpanded = !m_state.controlsExpanded;
        m_mainPane->setControlsExpanded(m_state.controlsExpanded);
    };

    pushAlertsToCharts();
}

KLinePage::~KLinePage()
{
    saveViewSettings();
    if (m_state.quoteTimer)
        m_state.quoteTimer->stop();
    if (m_removeStoreListener)
        m_removeStoreListener();
    // The views and switches hold the controllers weakly and let go of them here.
    m_state.secondaryController.reset();
    m_state.mainController.reset();
}

QWidget *KLinePage::buildLoadingView()
{
    auto *view = new QWidget(m_chartArea);
    view->setObjectName(QStringLiteral("loadingView"));
    auto *column = new QVBoxLayout(view);
    column->addStretch(1);
    auto *spinner = new ProgressSpinner(32, klinePalette::accent(), view);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    auto *label = new QLabel(loadingText, view);
    label->setObjectName(QStringLiteral("loadingText"));
    label->setTextFormat(Qt::PlainText);
    Theme::applyText(label, Theme::font(13), klinePalette::secondaryText());
    column->addWidget(label, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

void KLinePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_startScheduled)
        return;
    m_startScheduled = true;
    // After the first frame, when the router has put this page on its stack.
    QTimer::singleShot(0, this, [this] {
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
    m_periodBar->setVisible(single);
    m_periodBar->setCurrentPeriod(m_state.period);
    m_overlays->setVisible(single);
    if (single)
        m_quoteRow->showQuote(m_state);
    else
        m_quoteRow->hide();
    m_chartArea->setCurrentWidget(m_state.mainLoading ? m_loadingView : m_mainPane);
}

// ---------------------------------------------------------------- start

QCoro::Task<> KLinePage::startKLinePage()
{
    QPointer<KLinePage> self(this);
    SocketService &socket = AppContext::instance().get<SocketService>();
    const QString code = m_state.code;
    m_state.store = &socket.chartStore();
    m_state.store->setCurrentStock(code);
    m_removeStoreListener = m_state.store->addChangeListener(
        [this] { guarded(failed(QStringLiteral("store listener")), [this] { reloadChartsFromStore(); }); });

    std::optional<QString> failure;
    try {
        co_await socket.subscribeStock(code);
    } catch (const std::exception &e) {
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

    reloadChartsFromStore();
    startLoadingTimeout(false);
    spawn(fetchStockInfo(), tag + QStringLiteral("fetchStockInfo error: "));
    startQuoteTimer();
    if (m_state.dualMode != DualViewMode::none && !m_state.secondaryController)
        startSecondaryChart();
}

void KLinePage::startLoadingTimeout(bool afterRefresh)
{
    QTimer::singleShot(Timings::current().klineLoadingTimeout, this, [this, afterRefresh] {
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
    if (m_state.quoteTimer)
        return;
    m_state.quoteTimer = new QTimer(this);
    m_state.quoteTimer->setInterval(Timings::current().klineQuoteInterval);
    connect(m_state.quoteTimer, &QTimer::timeout, this, [this] {
        guarded(failed(QStringLiteral("quote timer")), [this] {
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
    if (main && main->bars && !main->bars->isEmpty()) {
        m_state.mainController->setChartData(*main);
        loadingEnded = std::exchange(m_state.mainLoading, false);
    }
    if (m_state.dualMode != DualViewMode::none && m_state.secondaryController) {
        const auto second =
            m_state.store->lookupChartData(m_state.code, periodIndexOf(m_state.period2, secondaryFallbackIndex));
        if (second && second->bars && !second->bars->isEmpty()) {
            m_state.secondaryController->setChartData(*second);
            loadingEnded = std::exchange(m_state.secondaryLoading, false) || loadingEnded;
        }
    }
    if (loadingEnded)
        rebuild();
}

void KLinePage::setMainPeriod(const QString &period)
{
    if (period == m_state.period)
        return;
    m_state.period = period;
    m_state.mainController->resetOffset();
    reloadChartsFromStore();
    rebuild();
}

QCoro::Task<> KLinePage::refreshChart()
{
    QPointer<KLinePage> self(this);
    const QString code = m_state.code;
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
    const QList<PriceAlert> alerts = AppContext::instance().get<PriceAlertStore>().alertsForCode(m_state.code);
    m_state.mainController->setAlerts(alerts);
    if (m_state.secondaryController)
        m_state.secondaryController->setAlerts(alerts);
    rebuild();
}

QCoro::Task<> KLinePage::storeDraggedAlert(QString type, double price)
{
    QPointer<KLinePage> self(this);
    const QString code = m_state.code;
    co_await AppContext::instance().get<PriceAlertStore>().setAlert(code, type, price);
    if (self)
        pushAlertsToCharts();
}

// ---------------------------------------------------------------- view settings and dual view

void KLinePage::loadViewSettings()
{
    const KLineViewSettings saved = KLineViewSettings::load(StorageService::instance());
    m_state.period = saved.period;
    m_state.period2 = saved.period2;
}

// Nothing is saved until the dual view brings the rest of the settings.
void KLinePage::saveViewSettings() {}

// The dual view is not built yet: the button changes nothing.
void KLinePage::cycleDualView() {}

void KLinePage::startSecondaryChart() {}

void KLinePage::syncCrosshairToSecondary(std::optional<qint64>) {}

// The per-stock alert dialog and the help sheet open here once they exist.
void KLinePage::openStockAlertDialog() {}

void KLinePage::openChartHelp() {}
