#include "chart/data/ChanDataStore.h"
#include "chart/view/ChartViewController.h"
#include "chart/page/KLineAppBar.h"
#include "chart/page/KLineChartPane.h"
#include "chart/input/KLineChartView.h"
#include "chart/page/KLineChipButton.h"
#include "chart/page/KLineControlRow.h"
#include "chart/page/KLineCrosshairInfoBar.h"
#include "chart/page/KLineOverlaySwitches.h"
#include "chart/page/KLinePage.h"
#include "chart/page/KLinePeriodBar.h"
#include "chart/page/KLineQuoteRow.h"
#include "chart/page/KLineStockSwitcher.h"
#include "chart/alerts/PriceAlertStore.h"
#include "core/app/AppContext.h"
#include "core/base/Log.h"
#include "core/app/Router.h"
#include "core/base/Settings.h"
#include "core/link/SocketService.h"
#include "core/storage/StorageService.h"
#include "core/base/Timings.h"
#include "devserver/ChartPushWriter.h"
#include "devserver/DevCaptcha.h"
#include "devserver/DevServer.h"
#include "devserver/QuoteHttpServer.h"
#include "screens/UserScreens.h"
#include "tests/core/SocketFixture.h"
#include "screens/home/WatchlistNotifier.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;

namespace {

const QString pufa = QStringLiteral("浦发银行");
const QString pufaLocation = QStringLiteral("/kline?code=sh600000&name=%E6%B5%A6%E5%8F%91%E9%93%B6%E8%A1%8C");

ChanBar barOf(double open, double close, const QString &time = QStringLiteral("2024-01-05"))
{
    ChanBar b;
    b.B.setTime(time);
    b.B.O = open;
    b.B.C = close;
    b.B.H = std::max(open, close) + 0.5;
    b.B.L = std::min(open, close) - 0.5;
    b.B.Vl = 123456789;
    return b;
}

} // namespace

class TestKLinePage : public QObject {
    Q_OBJECT

    std::unique_ptr<SocketFixture> m_fixture;
    DevServer *m_server = nullptr;
    AppContext *m_context = nullptr;
    std::unique_ptr<QuoteHttpServer> m_quotes;
    std::unique_ptr<QMainWindow> m_window;

    Router &router() { return m_context->get<Router>(); }
    SocketService &socket() { return m_context->get<SocketService>(); }
    ChanDataStore &store() { return socket().chartStore(); }
    KLinePage *currentPage() { return qobject_cast<KLinePage *>(router().currentPage()); }

    void logIn()
    {
        const auto outcome = outcomeOf(socket().login(QStringLiteral("13800000000"), QStringLiteral("123456"), devCaptchaAnswer));
        QVERIFY2(outcome.ok(), qPrintable(outcome.error.value_or(QString())));
    }

    // The codes of the requests with this DoAction that the client sent on its control channels.
    QStringList sentCodes(const QString &action) const
    {
        QStringList out;
        for (const NetSocketMessage &m : m_server->receivedRequests(QStringLiteral("/ws"), action))
            out.append(m.Code.value_or(QString()));
        return out;
    }

    DevConnection *chartChannel()
    {
        const DevSessions::Session *s = m_server->sessions().session(m_server->lastConnection(QStringLiteral("/ws")));
        return s ? m_server->sessions().chartChannel(*s) : nullptr;
    }

    // Answers the focus without pushing anything, or with only the pushes the filter keeps.
    void focusPushesOnly(const std::function<bool(const QString &name)> &keep)
    {
        m_server->setHandler(QStringLiteral("FocusCode"), [this, keep](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, true, QJsonValue(QStringLiteral("ok")));
            const QString code = m.Code.value_or(QString());
            for (const NetSocketMessage &push : m_server->sessions().charts().fullPushes(code))
                if (keep(push.DoAction))
                    c.push(push);
        });
    }

    KLinePage *open(const QString &location)
    {
        router().push(location);
        return currentPage();
    }

    // Opens the page and waits until its chart shows the daily bars.
    KLinePage *openFilled(const QString &location = pufaLocation)
    {
        KLinePage *page = open(location);
        if (!page || !waitUntil([&] { return !page->state().mainLoading && page->state().mainController->barCount() > 0; }))
            return nullptr;
        return page;
    }

    static bool showsLoading(KLinePage *page)
    {
        auto *area = qobject_cast<QStackedWidget *>(page->loadingView()->parentWidget());
        return area && area->currentWidget() == page->loadingView() && page->loadingView()->isVisible();
    }

    static QString loadingLabel(KLinePage *page)
    {
        auto *label = page->loadingView()->findChild<QLabel *>(QStringLiteral("loadingText"));
        return label ? label->text() : QString();
    }

    static QList<QString> litPeriods(KLinePage *page)
    {
        QList<QString> out;
        for (const QString &code : {QStringLiteral("1m"), QStringLiteral("5m"), QStringLiteral("30m"), QStringLiteral("1d")})
            if (page->periodBar()->button(code)->isLit())
                out.append(code);
        return out;
    }

    qsizetype seriesLength(const QString &code, int level)
    {
        return m_server->sessions().charts().series(code, level).bars().size();
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<SocketFixture>();
        m_server = m_fixture->server.get();
        m_context = m_fixture->context.get();
        m_server->installDefaultHandlers();
        Timings::current().loginBeforeSend = 0ms;
        Timings::current().dataConnectAfterLogin = 60s; // chart pushes stay on the control channel
        Timings::current().focusDebounce = 10ms;
        Timings::current().mergerFlush = 20ms;
        m_quotes = std::make_unique<QuoteHttpServer>();
        QVERIFY(m_quotes->listen());
        Settings::current().quoteUrl = m_quotes->url();

        router().isUserLoggedIn = [] { return true; };
        registerUserScreens(router());
        m_window = std::make_unique<QMainWindow>();
        m_window->setCentralWidget(router().view());
        m_window->resize(900, 820);
        m_window->show();
        router().go(QStringLiteral("/"));
    }

    void cleanup()
    {
        m_window.reset();
        m_fixture.reset();
        m_quotes.reset();
    }

    void opensSubscribesAndFillsFromPushes()
    {
        logIn();
        LogCapture log;
        KLinePage *page = open(pufaLocation);
        QVERIFY(page);
        QVERIFY(page->state().mainLoading);
        QVERIFY(waitUntil([&] { return showsLoading(page); }));
        QCOMPARE(loadingLabel(page), QStringLiteral("正在加载数据，请稍后..."));

        QVERIFY(waitUntil([&] { return !page->state().mainController->pivotBoxes().isEmpty(); }));
        QVERIFY(!page->state().mainLoading);
        QVERIFY(!showsLoading(page));
        QVERIFY(page->mainPane()->isVisible());
        QCOMPARE(page->state().mainController->barCount(), seriesLength(QStringLiteral("sh600000"), 3));
        QVERIFY(!page->state().mainController->strokeVertices().isEmpty());
        QCOMPARE(store().currentCode(), QStringLiteral("sh600000"));
        QVERIFY(log.contains(QStringLiteral("[chanData] 设置当前查看股票: sh600000 (多股票缓冲区保留所有数据)")));
        // The account holds the stock already: the refusal counts as subscribed and the focus goes out.
        QCOMPARE(sentCodes(QStringLiteral("InitCode")), QStringList{QStringLiteral("sh600000")});
        QCOMPARE(sentCodes(QStringLiteral("FocusCode")), QStringList{QStringLiteral("sh600000")});
        QCOMPARE(log.count(QStringLiteral("[kline] subscribe error: ")), 0);
        QCOMPARE(litPeriods(page), QList<QString>{QStringLiteral("1d")});

        // The quote fills the price row and the quote row.
        QVERIFY(waitUntil([&] { return page->state().price > 0; }));
        QVERIFY(page->appBar()->priceRow()->isVisible());
        QVERIFY(page->appBar()->priceRow()->text().startsWith(QString::number(page->state().price, 'f', 2)));
        QVERIFY(page->quoteRow()->isVisible());
        QVERIFY(page->quoteRow()->text().startsWith(QStringLiteral("开 ")));

        // Back to the watchlist page.
        QVERIFY(page->appBar()->backButton()->isVisible());
        QPointer<KLinePage> gone(page);
        QTest::mouseClick(page->appBar()->backButton(), Qt::LeftButton);
        QCOMPARE(router().depth(), 1);
        QVERIFY(waitUntil([&] { return !gone; }));
    }

    void titleRules_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("route name kept") << QStringLiteral("/kline?code=sh600000&name=%E6%88%91%E7%9A%84%E6%B5%A6%E5%8F%91")
                                         << QStringLiteral("我的浦发 sh600000") << QStringLiteral("我的浦发 sh600000");
        QTest::newRow("no name: code, then the quote's") << QStringLiteral("/kline?code=sz000001")
                                                        << QStringLiteral("sz000001") << QStringLiteral("平安银行 sz000001");
    }
    void titleRules()
    {
        QFETCH(QString, location);
        QFETCH(QString, before);
        QFETCH(QString, after);
        m_quotes->setResponseDelay(150);
        KLinePage *page = open(location);
        QVERIFY(page);
        QCOMPARE(page->appBar()->title()->text(), before);
        QVERIFY(waitUntil([&] { return page->state().price > 0; }));
        QCOMPARE(page->appBar()->title()->text(), after);
    }

    void periodSwitchShowsCachedEntryAtOnce()
    {
        logIn();
        KLinePage *page = openFilled();
        QVERIFY(page);
        QTest::mouseClick(page->periodBar()->button(QStringLiteral("5m")), Qt::LeftButton);
        QCOMPARE(page->state().period, QStringLiteral("5m"));
        QCOMPARE(page->state().mainController->barCount(), seriesLength(QStringLiteral("sh600000"), 1));
        QCOMPARE(litPeriods(page), QList<QString>{QStringLiteral("5m")});
        QVERIFY(!showsLoading(page));
        // Nothing is asked of the server for a period change.
        QCOMPARE(sentCodes(QStringLiteral("FocusCode")).size(), 1);
    }

    void periodWithoutDataKeepsTheOldBars()
    {
        logIn();
        focusPushesOnly([](const QString &name) { return name.endsWith(QStringLiteral("-3")); });
        KLinePage *page = openFilled();
        QVERIFY(page);
        const ChanBar lastDaily = page->state().mainController->bars().last();
        QTest::mouseClick(page->periodBar()->button(QStringLiteral("1m")), Qt::LeftButton);
        QCOMPARE(litPeriods(page), QList<QString>{QStringLiteral("1m")});
        QCOMPARE(page->state().mainController->barCount(), seriesLength(QStringLiteral("sh600000"), 3));
        QCOMPARE(page->state().mainController->bars().last().B.I, lastDaily.B.I);
        QVERIFY(!showsLoading(page));

        // The minute bars arrive: the chart takes them.
        for (const NetSocketMessage &push : m_server->sessions().charts().fullPushes(QStringLiteral("sh600000")))
            if (push.DoAction == QLatin1String("AllChanBars-0"))
                chartChannel()->push(push);
        QVERIFY(waitUntil([&] { return page->state().mainController->barCount() == seriesLength(QStringLiteral("sh600000"), 0); }));
    }

    void savedPeriod_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("level");
        QTest::addColumn<QList<QString>>("lit");
        QTest::newRow("a code") << QStringLiteral("{\"period\":\"5m\",\"period2\":\"1d\"}") << QStringLiteral("5m") << 1
                                << QList<QString>{QStringLiteral("5m")};
        QTest::newRow("not a code") << QStringLiteral("{\"period\":\"2h\"}") << QStringLiteral("2h") << 3 << QList<QString>{};
        QTest::newRow("null") << QStringLiteral("{\"period\":null}") << QStringLiteral("1d") << 3
                              << QList<QString>{QStringLiteral("1d")};
    }
    void savedPeriod()
    {
        QFETCH(QString, saved);
        QFETCH(QString, period);
        QFETCH(int, level);
        QFETCH(QList<QString>, lit);
        QCoro::waitFor(StorageService::instance().set(KLinePage::viewSettingsKey, QVariant(saved)));
        logIn();
        KLinePage *page = openFilled();
        QVERIFY(page);
        QCOMPARE(page->state().period, period);
        QCOMPARE(page->state().mainController->barCount(), seriesLength(QStringLiteral("sh600000"), level));
        QCOMPARE(litPeriods(page), lit);
    }

    void refreshClearsAndReloads()
    {
        logIn();
        KLinePage *page = openFilled();
        QVERIFY(page);
        QVERIFY(waitUntil([&] { return sentCodes(QStringLiteral("FocusCode")).size() == 1; }));
        QTest::mouseClick(page->appBar()->refreshButton(), Qt::LeftButton);
        // Every period of the stock left the cache; the loading text shows.
        for (const QString &level : {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})
            QVERIFY(!store().lookupChartData(QStringLiteral("sh600000"), level));
        QVERIFY(page->state().mainLoading);
        QVERIFY(showsLoading(page));
        QCOMPARE(loadingLabel(page), QStringLiteral("正在加载数据，请稍后..."));

        QVERIFY(waitUntil([&] { return !page->state().mainLoading; }));
        QVERIFY(!showsLoading(page));
        QCOMPARE(page->state().mainController->barCount(), seriesLength(QStringLiteral("sh600000"), 3));
        // The refresh asked for everything again: a second focus, without a checkpoint.
        const DevConnection *control = m_server->lastConnection(QStringLiteral("/ws"));
        QList<NetSocketMessage> focuses;
        for (const NetSocketMessage &m : control->received())
            if (m.DoAction == QLatin1String("FocusCode"))
                focuses.append(m);
        QCOMPARE(focuses.size(), 2);
        QCOMPARE(focuses.last().Code, std::optional<QString>(QStringLiteral("sh600000")));
        QCOMPARE(decodeBody(focuses.last().Body.value_or(QJsonValue())).toString(), QString());
    }

    void loadingTimeoutEndsLoading_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("refresh");
        QTest::addColumn<QString>("logged");
        QTest::newRow("no link at start") << false << false << QStringLiteral("[kline] loading timeout, forcing hide");
        QTest::newRow("no data at start") << true << false << QStringLiteral("[kline] loading timeout, forcing hide");
        QTest::newRow("no data after refresh") << true << true << QStringLiteral("[kline] refresh loading timeout, forcing hide");
    }
    void loadingTimeoutEndsLoading()
    {
        QFETCH(bool, loggedIn);
        QFETCH(bool, refresh);
        QFETCH(QString, logged);
        if (loggedIn)
            logIn();
        LogCapture log;
        KLinePage *page = nullptr;
        if (refresh) {
            page = openFilled();
            QVERIFY(page);
            focusPushesOnly([](const QString &) { return false; });
            Timings::current().klineLoadingTimeout = 50ms;
            QTest::mouseClick(page->appBar()->refreshButton(), Qt::LeftButton);
        } else {
            if (loggedIn)
                focusPushesOnly([](const QString &) { return false; });
            Timings::current().klineLoadingTimeout = 50ms;
            page = open(pufaLocation);
        }
        QVERIFY(page);
        QVERIFY(waitUntil([&] { return showsLoading(page); }));
        QVERIFY(waitUntil([&] { return log.count(logged) == 1; }));
        QVERIFY(!page->state().mainLoading);
        QVERIFY(!showsLoading(page));
        QVERIFY(page->mainPane()->isVisible());
        QCOMPARE(log.count(QStringLiteral("[kline] subscribe error: ")), loggedIn ? 0 : 1);
        if (!loggedIn) {
            QVERIFY(log.contains(QStringLiteral("[kline] subscribe error: 未连接")));
            QVERIFY(sentCodes(QStringLiteral("FocusCode")).isEmpty());
        }
    }

    void switcherMovesToTheChosenStock()
    {
        logIn();
        WatchlistNotifier &watchlist = m_context->get<WatchlistNotifier>();
        watchlist.addOrUpdate(WatchStock{.code = QStringLiteral("sh600000"), .name = pufa, .price = 7.9, .change = 0.1, .changePct = 1.2});
        watchlist.addOrUpdate(WatchStock{.code = QStringLiteral("sz000001"), .name = QStringLiteral("平安银行")});
        KLinePage *page = openFilled();
        QVERIFY(page);
        const int depth = router().depth();
        KLineStockSwitcher *switcher = page->appBar()->stockSwitcher();
        QCOMPARE(switcher->toolTip(), QStringLiteral("切换股票"));

        // The page's own stock changes nothing.
        QTest::mouseClick(switcher, Qt::LeftButton);
        QVERIFY(switcher->menu());
        QWidget *own = switcher->menu()->findChild<QWidget *>(QStringLiteral("switcherItem_sh600000"));
        QVERIFY(own);
        QTest::mouseClick(own, Qt::LeftButton);
        QCOMPARE(currentPage(), page);

        QTest::mouseClick(switcher, Qt::LeftButton);
        QWidget *next = switcher->menu()->findChild<QWidget *>(QStringLiteral("switcherItem_sz000001"));
        QVERIFY(next);
        QPointer<KLinePage> old(page);
        QTest::mouseClick(next, Qt::LeftButton);
        KLinePage *moved = currentPage();
        QVERIFY(moved && moved != page);
        QCOMPARE(router().depth(), depth);
        QCOMPARE(router().currentLocation().toString(), QStringLiteral("/kline?code=sz000001"));
        QCOMPARE(moved->appBar()->title()->text(), QStringLiteral("sz000001"));
        QVERIFY(waitUntil([&] { return !old; }));
        QVERIFY(waitUntil([&] { return sentCodes(QStringLiteral("FocusCode")).contains(QStringLiteral("sz000001")); }));
        QVERIFY(waitUntil([&] { return !moved->state().mainLoading; }));
        QCOMPARE(store().currentCode(), QStringLiteral("sz000001"));
        QCOMPARE(moved->state().mainController->barCount(), seriesLength(QStringLiteral("sz000001"), 3));
        QVERIFY(waitUntil([&] { return moved->appBar()->title()->text() == QStringLiteral("平安银行 sz000001"); }));
    }

    void switcherWithEmptyWatchlist()
    {
        KLinePage *page = open(pufaLocation);
        QVERIFY(page);
        KLineStockSwitcher *switcher = page->appBar()->stockSwitcher();
        QTest::mouseClick(switcher, Qt::LeftButton);
        QVERIFY(switcher->menu());
        const QList<QAction *> actions = switcher->menu()->actions();
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.first()->text(), QStringLiteral("暂无自选股"));
        QVERIFY(!actions.first()->isEnabled());
    }

    void incrementChangesTheLastCandle()
    {
        logIn();
        KLinePage *page = openFilled();
        QVERIFY(page);
        KLineChartView *view = page->mainPane()->chartView();
        QVERIFY(waitUntil([&] { return view->isVisible(); }));
        const QImage before = view->grab().toImage();
        const ChanBar last = page->state().mainController->bars().last();
        const qsizetype count = page->state().mainController->barCount();
        const int allBarsBefore = m_server->lastConnection(QStringLiteral("/ws"))->received().size();

        ChanBar moved = last;
        moved.B.C = last.B.C * 1.05;
        moved.B.H = std::max(moved.B.H, moved.B.C);
        moved.H = moved.B.H;
        NetSocketMessage push;
        push.DoAction = QStringLiteral("LastChangedKLine-3");
        push.Code = QStringLiteral("sh600000");
        push.Body = QString::fromUtf8(chartPushWriter::bars({moved}));
        chartChannel()->push(push);

        QVERIFY(waitUntil([&] { return page->state().mainController->bars().last().B.C == moved.B.C; }));
        QCOMPARE(page->state().mainController->barCount(), count);
        QVERIFY(waitUntil([&] { return view->grab().toImage() != before; }));
        // Drawn from the increment alone: the client asked for nothing.
        QCOMPARE(m_server->lastConnection(QStringLiteral("/ws"))->received().size(), allBarsBefore);
    }

    void liveIncrementsReachTheChart()
    {
        logIn();
        KLinePage *page = openFilled();
        QVERIFY(page);
        const qint64 lastIndex = page->state().mainController->bars().last().I;
        const double lastClose = page->state().mainController->bars().last().B.C;
        m_server->sessions().setIncrementInterval(10);
        QVERIFY(waitUntil([&] {
            const ChanBar &now = page->state().mainController->bars().last();
            return now.I != lastIndex || now.B.C != lastClose;
        }));
        QVERIFY(!page->state().mainLoading);
    }

    void changesOfAnyStockReSetTheShownEntry()
    {
        logIn();
        KLinePage *page = openFilled();
        QVERIFY(page);
        QSignalSpy resets(page->state().mainController.get(), &ChartViewController::changed);
        const QString otherBars = QString::fromUtf8(chartPushWriter::bars(m_server->sessions().charts().series(QStringLiteral("sz000001"), 3).bars()));
        // Another stock's data: the shown entry is set again and stays what it was.
        store().applyChartPush(QStringLiteral("AllChanBars-3"), otherBars, QStringLiteral("sz000001"));
        QVERIFY(resets.count() > 0);
        QCOMPARE(page->state().mainController->barCount(), seriesLength(QStringLiteral("sh600000"), 3));
        store().applyChartPush(QStringLiteral("AllChanBars-3"), otherBars, QStringLiteral("sh600000"));
        QCOMPARE(page->state().mainController->barCount(), seriesLength(QStringLiteral("sz000001"), 3));
    }

    void quoteRefreshFollowsTradingHours_data()
    {
        QTest::addColumn<bool>("trading");
        QTest::newRow("trading") << true;
        QTest::newRow("closed") << false;
    }
    void quoteRefreshFollowsTradingHours()
    {
        QFETCH(bool, trading);
        Timings::current().klineQuoteInterval = 20ms;
        router().setPageFactory(QStringLiteral("/kline"), [trading](const RouteLocation &location) {
            KLinePageSources sources;
            sources.isTradingHours = [trading] { return trading; };
            return new KLinePage(location.parameter(QStringLiteral("code")), QString(), sources);
        });
        KLinePage *page = open(pufaLocation);
        QVERIFY(page);
        QVERIFY(waitUntil([&] { return page->state().price > 0; }));
        if (trading) {
            QVERIFY(waitUntil([&] { return m_quotes->requestPaths().size() >= 4; }));
        } else {
            QTest::qWait(200); // ten quote intervals
            QCOMPARE(m_quotes->requestPaths().size(), 1);
        }
        QCOMPARE(m_quotes->requestPaths().first(), QStringLiteral("/q=sh600000"));
    }

    void pageRemovedDuringStartStartsNoTimers_data()
    {
        QTest::addColumn<QString>("refusal"); // empty: no answer before the time-out
        QTest::addColumn<bool>("focused");
        QTest::newRow("time-out") << QString() << false;
        QTest::newRow("already subscribed") << QStringLiteral("该股票已经订阅过") << true;
    }
    void pageRemovedDuringStartStartsNoTimers()
    {
        QFETCH(QString, refusal);
        QFETCH(bool, focused);
        logIn();
        // The refusal must come in before the request gives up.
        Timings::current().requestTimeout = refusal.isEmpty() ? 100ms : 5000ms;
        QList<NetSocketMessage> held;
        m_server->setHandler(QStringLiteral("InitCode"), [&](DevConnection &, const NetSocketMessage &m) { held.append(m); });
        LogCapture log;
        QPointer<KLinePage> page = open(pufaLocation);
        QVERIFY(waitUntil([&] { return held.size() == 1; }));
        router().pop();
        QVERIFY(waitUntil([&] { return !page; }));
        if (!refusal.isEmpty())
            m_server->lastConnection(QStringLiteral("/ws"))->reply(held.first(), false, refusal);
        QTest::qWait(250); // past the request time-out and the focus pause
        // The start goes on past its wait: a failure is still logged, the focus follows the subscription.
        QCOMPARE(log.count(QStringLiteral("[kline] ")), focused ? 0 : 1);
        QCOMPARE(log.count(QStringLiteral("[kline] subscribe error: ")), focused ? 0 : 1);
        QCOMPARE(sentCodes(QStringLiteral("FocusCode")), focused ? QStringList{QStringLiteral("sh600000")} : QStringList());
        QVERIFY(m_quotes->requestPaths().isEmpty());
        // The store no longer calls the page.
        store().applyChartPush(QStringLiteral("AllChanBars-3"), fixturesBars(), QStringLiteral("sh600000"));
    }

    void overlaySwitchesAndChartControls_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("expected");
        QTest::newRow("80 in") << 80 << QStringLiteral("zoomIn") << 67;
        QTest::newRow("80 out") << 80 << QStringLiteral("zoomOut") << 100;
        QTest::newRow("20 in") << 20 << QStringLiteral("zoomIn") << 20;
        QTest::newRow("300 out") << 300 << QStringLiteral("zoomOut") << 300;
    }
    void overlaySwitchesAndChartControls()
    {
        QFETCH(int, count);
        QFETCH(QString, button);
        QFETCH(int, expected);
        Timings::current().klineLoadingTimeout = 0ms;
        KLinePage *page = open(pufaLocation);
        QVERIFY(page);
        ChartViewController &c = *page->state().mainController;
        c.zoom(double(c.visibleCount()) / count);
        QCOMPARE(c.visibleCount(), count);

        KLineControlRow *controls = page->mainPane()->controlRow();
        QVERIFY(waitUntil([&] { return controls->isVisible(); }));
        QVERIFY(!controls->zoomInButton()->isVisible());
        QTest::mouseClick(controls->collapseButton(), Qt::LeftButton);
        QVERIFY(page->state().controlsExpanded);
        QCOMPARE(controls->collapseButton()->text(), QStringLiteral("«"));
        QTest::mouseClick(button == QLatin1String("zoomIn") ? controls->zoomInButton() : controls->zoomOutButton(),
                          Qt::LeftButton);
        QCOMPARE(c.visibleCount(), expected);

        // Overlay switches, moving-average chips and the sub-chart switch act on the main chart.
        KLineOverlaySwitches *overlays = page->overlaySwitches();
        QVERIFY(overlays->biSwitch()->isLit());
        QTest::mouseClick(overlays->biSwitch(), Qt::LeftButton);
        QVERIFY(!c.options().showBi());
        QVERIFY(!overlays->biSwitch()->isLit());
        QTest::mouseClick(overlays->gapSwitch(), Qt::LeftButton);
        QVERIFY(c.options().showGap());
        QTest::mouseClick(overlays->averageChip(30), Qt::LeftButton);
        QTest::mouseClick(overlays->averageChip(5), Qt::LeftButton);
        QCOMPARE(c.options().maPeriods(), (QList<int>{5, 30}));
        QVERIFY(overlays->averageChip(5)->isLit());
        QTest::mouseClick(overlays->averageChip(30), Qt::LeftButton);
        QCOMPARE(c.options().maPeriods(), QList<int>{5});
        QCOMPARE(page->mainPane()->subChartSwitch()->text(), QStringLiteral("M"));
        QTest::mouseClick(page->mainPane()->subChartSwitch(), Qt::LeftButton);
        QCOMPARE(c.options().subIndicator(), SubIndicator::vol);
        QCOMPARE(page->mainPane()->subChartSwitch()->text(), QStringLiteral("V"));
        QVERIFY(!overlays->alertSwitch()->isLit());
    }

    void alertsReachTheChartAndDraggedLinesAreStored()
    {
        logIn();
        PriceAlertStore &alerts = m_context->get<PriceAlertStore>();
        const double last = m_server->sessions().charts().series(QStringLiteral("sh600000"), 3).bars().last().B.C;
        QCoro::waitFor(alerts.setAlert(QStringLiteral("sh600000"), QStringLiteral("up"), last));
        KLinePage *page = openFilled();
        QVERIFY(page);
        ChartViewController &c = *page->state().mainController;
        QCOMPARE(c.alerts().size(), 1);
        QVERIFY(page->overlaySwitches()->alertSwitch()->isLit());

        KLineChartView *view = page->mainPane()->chartView();
        QVERIFY(waitUntil([&] { return view->isVisible(); }));
        view->grab(); // paints, so that the controller knows where the line is
        const ChartGeometry &g = c.geometry();
        const int lineY = int(g.top + (1 - (last - g.minPrice) / (g.maxPrice - g.minPrice)) * g.mainHeight);
        const int target = int(g.top + g.mainHeight * 0.1);
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(view->width() / 3, lineY));
        QTest::mouseMove(view, QPoint(view->width() / 3, target));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(view->width() / 3, target));
        QVERIFY(waitUntil([&] { return c.alerts().size() == 1 && c.alerts().first().price > last; }));
        QCOMPARE(alerts.alertsForCode(QStringLiteral("sh600000")), c.alerts());
    }

    void aiButtonOpensTheAiPage()
    {
        KLinePage *page = open(pufaLocation);
        QVERIFY(page);
        QTest::mouseClick(page->appBar()->aiButton(), Qt::LeftButton);
        const RouteLocation at = router().currentLocation();
        QCOMPARE(at.path, QStringLiteral("/ai"));
        QCOMPARE(at.parameter(QStringLiteral("code")), QStringLiteral("sh600000"));
        QCOMPARE(at.parameter(QStringLiteral("name")), pufa);
        QCOMPARE(page->appBar()->dualViewButton()->toolTip(), QStringLiteral("开启左右分屏"));
        QCOMPARE(page->appBar()->refreshButton()->toolTip(), QStringLiteral("刷新数据"));
    }

    void crosshairInfoBarTexts_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<double>("open");
        QTest::addColumn<double>("close");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Saturday, up 1.23%")
            << QStringLiteral("2024-01-06") << 10.0 << 10.123
            << QStringLiteral("2024-01-06 (周六)  开 10.00 高 10.62 低 9.50 收 10.12 额 1.23亿 幅 +1.23%");
        QTest::newRow("time of a Monday, falling")
            << QStringLiteral("2024-01-08 10:30:00") << 10.0 << 9.5
            << QStringLiteral("2024-01-08 10:30:00 (周一)  开 10.00 高 10.50 低 9.00 收 9.50 额 1.23亿 幅 -5.00%");
        QTest::newRow("unreadable time, open 0") << QStringLiteral("soon") << 0.0 << 1.0
                                                  << QStringLiteral("soon   开 0.00 高 1.50 低 -0.50 收 1.00 额 1.23亿");
    }
    void crosshairInfoBarTexts()
    {
        QFETCH(QString, time);
        QFETCH(double, open);
        QFETCH(double, close);
        QFETCH(QString, expected);
        ChanBar bar = barOf(open, close, time);
        QString text;
        for (const TextSegment &s : KLineCrosshairInfoBar::segmentsFor(bar))
            text += s.text;
        QCOMPARE(text, expected);
    }

    void crosshairInfoBarNumbers()
    {
        QCOMPARE(KLineCrosshairInfoBar::amountText(123456789), QStringLiteral("1.23亿"));
        QCOMPARE(KLineCrosshairInfoBar::amountText(100000000), QStringLiteral("1.00亿"));
        QCOMPARE(KLineCrosshairInfoBar::amountText(12345), QStringLiteral("1.2万"));
        QCOMPARE(KLineCrosshairInfoBar::amountText(9999), QStringLiteral("9999"));
        QCOMPARE(KLineCrosshairInfoBar::weekdayText(QString()), QString());
        QCOMPARE(KLineCrosshairInfoBar::weekdayText(QStringLiteral("2024-01-07T09:30:00")), QStringLiteral("(周日)"));
        // The merged high and low win unless they are exactly 0; colours follow the candle.
        ChanBar bar = barOf(10, 9);
        bar.H = 12;
        const QList<TextSegment> segments = KLineCrosshairInfoBar::segmentsFor(bar);
        QCOMPARE(segments.at(4).text, QStringLiteral("12.00"));
        QCOMPARE(segments.at(6).text, QStringLiteral("8.50"));
        QCOMPARE(segments.at(2).colour, QColor(0x00, 0xC8, 0x53));
    }

    void crosshairShowsTheInfoBar()
    {
        logIn();
        KLinePage *page = openFilled();
        QVERIFY(page);
        KLineChartView *view = page->mainPane()->chartView();
        KLineCrosshairInfoBar *info = page->mainPane()->crosshairInfoBar();
        QVERIFY(waitUntil([&] { return view->isVisible(); }));
        QVERIFY(!info->isVisible());
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() / 2, view->height() / 3));
        QVERIFY(info->isVisible());
        const ChanBar &bar = page->state().mainController->bars().at(*page->state().mainController->crosshairIndex());
        QVERIFY(info->text().startsWith(bar.B.I + QLatin1Char(' ')));
        QVERIFY(info->text().contains(QStringLiteral(" 收 ") + QString::number(bar.B.C, 'f', 2)));

        // The page with a full chart, as a picture next to the build.
        const QString file = saveScreenshot(page->grab().toImage(), QStringLiteral("kline_page"));
        QVERIFY(!file.isEmpty());
        QVERIFY(QFileInfo(file).size() > 10000);
    }

private:
    QString fixturesBars() const
    {
        return QString::fromUtf8(chartPushWriter::bars({barOf(10, 11)}));
    }
};

QTEST_MAIN(TestKLinePage)
#include "test_kline_page.moc"
