/*
 * Drives a K-line chart page inside a real window, against a development socket server and a quote
 * HTTP server that run in the same test process. The usual path is log in, push a route, wait
 * until the server's chart pushes have filled the store and the page's controller, then click real
 * widgets and compare page state, server traffic and logs. Before every test init() builds fresh
 * servers, context, router and window with short timings, and cleanup() takes them down in a fixed
 * order. Pushes, quotes and storage writes come back through the event loop, so checks on them
 * wait for a condition, while checks straight after a click assert that the page reacts
 * synchronously. Whatever a page reads when it starts, such as saved settings, alerts, server
 * handlers and timeouts, has to be in place before the route is pushed.
 */
#include "chart/data/ChanDataStore.h"
#include "chart/view/ChartViewController.h"
#include "chart/alerts/AlertListDialog.h"
#include "chart/alerts/StockAlertDialog.h"
#include "chart/page/ChartHelpSheet.h"
#include "chart/page/KLineAppBar.h"
#include "chart/page/KLineChartPane.h"
#include "chart/input/KLineChartView.h"
#include "chart/page/KLineChipButton.h"
#include "chart/page/KLineControlRow.h"
#include "chart/page/KLineCrosshairInfoBar.h"
#include "chart/page/KLineLinkButton.h"
#include "chart/page/KLinePaneColumn.h"
#include "chart/page/KLineSplitView.h"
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
#include "core/storage/PlatformChannels.h"
#include "core/storage/StorageService.h"
#include "core/base/Timings.h"
#include "core/ui/BottomSheet.h"
#include "host/MemorySecretStore.h"
#include "host/PreferencesPlugin.h"
#include "devserver/ChartPushWriter.h"
#include "devserver/DevCaptcha.h"
#include "devserver/DevServer.h"
#include "devserver/QuoteHttpServer.h"
#include "screens/UserScreens.h"
#include "tests/core/SocketFixture.h"
#include "screens/home/WatchlistNotifier.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;

namespace {

// The route below carries this same name percent-encoded as UTF-8, so tests can compare a decoded
// name parameter with this constant.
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

// The preference writes from now on, by stored key; the writes go on to a plug-in of their own.
struct WriteLog {
    // Kept in call order, so the first entry tells which key was written first.
    QList<std::pair<QString, QVariant>> writes;
    int count(const QString &key) const
    {
        // std::count_if returns a signed difference type; the cast makes the result comparable
        // with plain int literals in QCOMPARE.
        return int(std::count_if(writes.cbegin(), writes.cend(), [&](const auto &w) { return w.first == key; }));
    }
    // Searches from the newest write backwards and gives an empty string when the key was not
    // written since logging began.
    QString last(const QString &key) const
    {
        for (auto it = writes.crbegin(); it != writes.crend(); ++it)
            if (it->first == key)
                return it->second.toString();
        return QString();
    }
};

// Puts a recording handler on the preferences channel and hands each call on to a fresh plug-in
// that works on the given file. Call it after the setup whose writes should not count, because the
// log begins here. The log is shared between the handler and the test, so it lives as long as
// either of them needs it.
std::shared_ptr<WriteLog> logWrites(const QString &file)
{
    auto log = std::make_shared<WriteLog>();
    // Built once and captured by value: the handler owns the plug-in, and successive calls meet
    // the same stored values.
    const PlatformChannels::Handler inner =
        PreferencesPlugin::handler(std::make_shared<PreferencesPlugin>(file, std::make_shared<MemorySecretStore>()));
    PlatformChannels::instance().registerChannel(channels::preferences, [log, inner](QString method, QVariantMap args) {
        // Setters are told apart by their method name; other calls pass through unrecorded. The
        // entry is made before the inner handler runs, so the log holds attempted writes whatever
        // their outcome.
        if (method.startsWith(QLatin1String("set")))
            log->writes.append({args.value(QStringLiteral("key")).toString(), args.value(QStringLiteral("value"))});
        return inner(method, args);
    });
    return log;
}

// The channel sees keys with the storage prefix, while StorageService::set() is given the bare
// key. Counting in a WriteLog therefore needs these joined forms.
const QString storedAlerts = StorageService::keyPrefix + PriceAlertStore::storageKey;
const QString storedViewSettings = StorageService::keyPrefix + KLinePage::viewSettingsKey;

} // namespace

// One object serves all test functions, so nothing may be carried from one test to the next except
// through init(), which replaces every member. Private slots are run as tests, apart from init(),
// cleanup() and the _data functions that feed the rows; helpers therefore stay outside that
// section.
class TestKLinePage : public QObject {
    Q_OBJECT

    std::unique_ptr<SocketFixture> m_fixture;
    // Borrowed from m_fixture, as is the context below: both are valid from init() until cleanup()
    // drops the fixture.
    DevServer *m_server = nullptr;
    AppContext *m_context = nullptr;
    std::unique_ptr<QuoteHttpServer> m_quotes;
    std::unique_ptr<QMainWindow> m_window;

    // Looked up in the context at each call and not cached, since the context is a new one for
    // every test.
    Router &router() { return m_context->get<Router>(); }
    SocketService &socket() { return m_context->get<SocketService>(); }
    ChanDataStore &store() { return socket().chartStore(); }
    // Null when the page on top is of another type, so callers verify the result before using it.
    KLinePage *currentPage() { return qobject_cast<KLinePage *>(router().currentPage()); }

    // Logs in with the captcha answer the development server accepts. QVERIFY2 returns from this
    // helper and not from the calling test, so after a failed login the test is marked as failed
    // but its body still runs.
    void logIn()
    {
        const auto outcome = outcomeOf(socket().login(QStringLiteral("13800000000"), QStringLiteral("123456"), devCaptchaAnswer));
        QVERIFY2(outcome.ok(), qPrintable(outcome.error.value_or(QString())));
    }

    // The codes of the requests with this DoAction that the client sent on its control channels.
    QStringList sentCodes(const QString &action) const
    {
        // Repeated requests stay in the list, and a request without a code adds an empty string.
        // The size is thus the number of requests, which several tests rely on.
        QStringList out;
        for (const NetSocketMessage &m : m_server->receivedRequests(QStringLiteral("/ws"), action))
            out.append(m.Code.value_or(QString()));
        return out;
    }

    // The connection on which the session of the newest control connection receives its chart
    // pushes, or null when that connection has no session. Tests that push through it log in
    // first. Since init() delays the separate data connection by 60 s, pushes sent here arrive
    // over the control channel.
    DevConnection *chartChannel()
    {
        const DevSessions::Session *s = m_server->sessions().session(m_server->lastConnection(QStringLiteral("/ws")));
        return s ? m_server->sessions().chartChannel(*s) : nullptr;
    }

    // Answers the focus without pushing anything, or with only the pushes the filter keeps.
    void focusPushesOnly(const std::function<bool(const QString &name)> &keep)
    {
        // Replaces the default focus handler, so it must be called before the request it should
        // affect: before the page opens, or before a refresh. The filter is captured by value
        // because the handler outlives the call that passed it in.
        m_server->setHandler(QStringLiteral("FocusCode"), [this, keep](DevConnection &c, const NetSocketMessage &m) {
            // The request itself succeeds, so the client sees a valid focus that simply brings
            // little or no data.
            c.reply(m, true, QJsonValue(QStringLiteral("ok")));
            const QString code = m.Code.value_or(QString());
            // Push names end in a level, as in AllChanBars-3, and the filters work on that suffix:
            // keeping "-3" leaves just the daily data, and dropping "-0" withholds the one-minute
            // data.
            for (const NetSocketMessage &push : m_server->sessions().charts().fullPushes(code))
                if (keep(push.DoAction))
                    c.push(push);
        });
    }

    // Returns at once with the page in its starting state; no data has been waited for. Use
    // openFilled() when a test needs bars.
    KLinePage *open(const QString &location)
    {
        router().push(location);
        return currentPage();
    }

    // Opens the page and waits until its chart shows the daily bars.
    KLinePage *openFilled(const QString &location = pufaLocation)
    {
        // Loading also ends when its timeout fires with no data, so the end of loading is not
        // enough and bars are required too. Returns null if the page is of another type or the
        // wait runs out; callers check this with QVERIFY(page).
        KLinePage *page = open(location);
        if (!page || !waitUntil([&] { return !page->state().mainLoading && page->state().mainController->barCount() > 0; }))
            return nullptr;
        return page;
    }

    // True when the loading view is the current page of its stack and is really on screen.
    // isVisible() is also false while an ancestor is hidden, so during the first layout tests wait
    // for this and do not check it at once.
    static bool showsLoading(KLinePage *page)
    {
        auto *area = qobject_cast<QStackedWidget *>(page->loadingView()->parentWidget());
        return area && area->currentWidget() == page->loadingView() && page->loadingView()->isVisible();
    }

    // In dual view the bars above the chart area are gone once the page is laid out again.
    static bool chartAreaUnderTheAppBar(KLinePage *page)
    {
        // With nothing left between app bar and chart area, the area begins exactly at the bar's
        // height. The y value changes with the layout pass and not with the click, hence the
        // waitUntil() around its uses.
        return page->loadingView()->parentWidget()->y() == page->appBar()->height();
    }

    // Finds the label by its object name and returns an empty string when there is none, so a
    // missing label shows up as a text mismatch and not as a crash.
    static QString loadingLabel(KLinePage *page)
    {
        auto *label = page->loadingView()->findChild<QLabel *>(QStringLiteral("loadingText"));
        return label ? label->text() : QString();
    }

    // The lit buttons in the fixed order 1m, 5m, 30m, 1d. Comparing the whole list proves both
    // that the right button is lit and that no other one is. An unknown period such as 2h gives an
    // empty list.
    static QList<QString> litPeriods(KLinePage *page)
    {
        QList<QString> out;
        for (const QString &code : {QStringLiteral("1m"), QStringLiteral("5m"), QStringLiteral("30m"), QStringLiteral("1d")})
            if (page->periodBar()->button(code)->isLit())
                out.append(code);
        return out;
    }

    // The number of bars the server holds for a stock and level, where level 0 is 1m, 1 is 5m, 2
    // is 30m and 3 is 1d. It is read anew at each call, because a series can grow while increments
    // are running.
    qsizetype seriesLength(const QString &code, int level)
    {
        return m_server->sessions().charts().series(code, level).bars().size();
    }

private slots:
    // Runs before every test row. A failed check in here makes Qt Test skip the row, so tests can
    // rely on a listening quote server and a visible window.
    void init()
    {
        m_fixture = std::make_unique<SocketFixture>();
        m_server = m_fixture->server.get();
        m_context = m_fixture->context.get();
        // Tests that need other answers call setHandler() afterwards and override single actions.
        m_server->installDefaultHandlers();
        // Shortened waits keep the tests quick. They have to be set before a page or a login uses
        // them; some tests change further timings just before the step they concern.
        Timings::current().loginBeforeSend = 0ms;
        Timings::current().dataConnectAfterLogin = 60s; // chart pushes stay on the control channel
        Timings::current().focusDebounce = 10ms;
        Timings::current().mergerFlush = 20ms;
        // The address goes into the settings after listen() has succeeded and before a page can
        // ask for a quote.
        m_quotes = std::make_unique<QuoteHttpServer>();
        QVERIFY(m_quotes->listen());
        Settings::current().quoteUrl = m_quotes->url();

        // Opens guarded routes without a socket login. That is why tests that need only quotes,
        // titles or dialogs can skip logIn(), while those that need chart data cannot.
        router().isUserLoggedIn = [] { return true; };
        // Registers the page factories, among them the one for /kline; a test may replace that
        // factory afterwards.
        registerUserScreens(router());
        // The window takes ownership of the router's view as its central widget. It has to be
        // shown, because isVisible() stays false for widgets in a hidden window.
        m_window = std::make_unique<QMainWindow>();
        m_window->setCentralWidget(router().view());
        m_window->resize(900, 820);
        m_window->show();
        // Puts a base page under the chart page, so that going back leaves a depth of 1.
        router().go(QStringLiteral("/"));
    }

    // The order matters: the window goes first and takes the router's view with it, then the
    // fixture with the context and socket server, and the quote server last. Pages are thus gone
    // before the services and servers they talk to.
    void cleanup()
    {
        m_window.reset();
        m_fixture.reset();
        m_quotes.reset();
    }

    // Follows one visit from the route to the filled chart and back: the loading text, the
    // subscription, the focus, the pushes, the quote rows and the removal of the page.
    void opensSubscribesAndFillsFromPushes()
    {
        logIn();
        LogCapture log;
        KLinePage *page = open(pufaLocation);
        QVERIFY(page);
        // Checked without a wait: the page must already be loading when push() returns, before the
        // event loop has delivered anything.
        QVERIFY(page->state().mainLoading);
        QVERIFY(waitUntil([&] { return showsLoading(page); }));
        QCOMPARE(loadingLabel(page), QStringLiteral("正在加载数据，请稍后..."));

        // Waiting for bars alone would not do, since the checks that follow also read strokes and
        // pivot boxes.
        QVERIFY(waitUntil([&] { return !page->state().mainController->pivotBoxes().isEmpty(); }));
        QVERIFY(!page->state().mainLoading);
        QVERIFY(!showsLoading(page));
        QVERIFY(page->mainPane()->isVisible());
        // A fresh page shows the daily level, hence level 3, and 1d is the one lit button further
        // down.
        QCOMPARE(page->state().mainController->barCount(), seriesLength(QStringLiteral("sh600000"), 3));
        QVERIFY(!page->state().mainController->strokeVertices().isEmpty());
        QCOMPARE(store().currentCode(), QStringLiteral("sh600000"));
        QVERIFY(log.contains(QStringLiteral("[chanData] 设置当前查看股票: sh600000 (多股票缓冲区保留所有数据)")));
        // The account holds the stock already: the refusal counts as subscribed and the focus goes out.
        QCOMPARE(sentCodes(QStringLiteral("InitCode")), QStringList{QStringLiteral("sh600000")});
        // The whole list is compared, so a second focus for the same stock would fail here as
        // well.
        QCOMPARE(sentCodes(QStringLiteral("FocusCode")), QStringList{QStringLiteral("sh600000")});
        QCOMPARE(log.count(QStringLiteral("[kline] subscribe error: ")), 0);
        QCOMPARE(litPeriods(page), QList<QString>{QStringLiteral("1d")});

        // The quote fills the price row and the quote row.
        QVERIFY(waitUntil([&] { return page->state().price > 0; }));
        // The quote comes over HTTP and not over the socket, so it may arrive before or after the
        // bars. A price above 0 marks its arrival.
        QVERIFY(page->appBar()->priceRow()->isVisible());
        QVERIFY(page->appBar()->priceRow()->text().startsWith(QString::number(page->state().price, 'f', 2)));
        QVERIFY(page->quoteRow()->isVisible());
        QVERIFY(page->quoteRow()->text().startsWith(QStringLiteral("开 ")));

        // Back to the watchlist page.
        QVERIFY(page->appBar()->backButton()->isVisible());
        QPointer<KLinePage> gone(page);
        // The route is popped synchronously, but the page object is deleted later. The depth is
        // therefore checked at once and the QPointer is waited for.
        QTest::mouseClick(page->appBar()->backButton(), Qt::LeftButton);
        QCOMPARE(router().depth(), 1);
        QVERIFY(waitUntil([&] { return !gone; }));
    }

    // The title is the name and the code. A name in the route wins over the one in the quote;
    // without it the code stands alone until the quote brings a name.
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
        // Holds the quote back for 150 ms so that the first title can be read before the answer.
        // It must be set before the page opens and sends its request.
        m_quotes->setResponseDelay(150);
        KLinePage *page = open(location);
        QVERIFY(page);
        QCOMPARE(page->appBar()->title()->text(), before);
        QVERIFY(waitUntil([&] { return page->state().price > 0; }));
        QCOMPARE(page->appBar()->title()->text(), after);
    }

    // The focus brings every level of the stock into the store, so a change of period is served
    // from there. All checks after the click run without a wait: the new bars have to be in place
    // when the click returns.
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

    // Covers a period whose bars have not arrived: the button follows the choice at once, while
    // the chart keeps the old bars until the new level is in the store.
    void periodWithoutDataKeepsTheOldBars()
    {
        logIn();
        // Only level 3 gets through, so the one-minute level is missing when its button is
        // clicked.
        focusPushesOnly([](const QString &name) { return name.endsWith(QStringLiteral("-3")); });
        KLinePage *page = openFilled();
        QVERIFY(page);
        // A copy and not a reference, because the controller's list may be replaced before the
        // comparison.
        const ChanBar lastDaily = page->state().mainController->bars().last();
        QTest::mouseClick(page->periodBar()->button(QStringLiteral("1m")), Qt::LeftButton);
        QCOMPARE(litPeriods(page), QList<QString>{QStringLiteral("1m")});
        QCOMPARE(page->state().mainController->barCount(), seriesLength(QStringLiteral("sh600000"), 3));
        // The length alone could match another series by chance; comparing the last bar as well
        // shows that the daily bars are still there.
        QCOMPARE(page->state().mainController->bars().last().B.I, lastDaily.B.I);
        QVERIFY(!showsLoading(page));

        // The minute bars arrive: the chart takes them.
        for (const NetSocketMessage &push : m_server->sessions().charts().fullPushes(QStringLiteral("sh600000")))
            if (push.DoAction == QLatin1String("AllChanBars-0"))
                chartChannel()->push(push);
        QVERIFY(waitUntil([&] { return page->state().mainController->barCount() == seriesLength(QStringLiteral("sh600000"), 0); }));
    }

    // A known period is used as it is. An unknown text such as 2h is kept as the period, but the
    // chart shows level 3 and no button is lit. A JSON null counts as absent and gives the default
    // 1d.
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
        // waitFor() runs the event loop until the write is done. The page reads its settings when
        // it opens, so the value has to be stored before openFilled().
        QCoro::waitFor(StorageService::instance().set(KLinePage::viewSettingsKey, QVariant(saved)));
        logIn();
        KLinePage *page = openFilled();
        QVERIFY(page);
        QCOMPARE(page->state().period, period);
        QCOMPARE(page->state().mainController->barCount(), seriesLength(QStringLiteral("sh600000"), level));
        QCOMPARE(litPeriods(page), lit);
    }

    // A refresh drops the cached levels, shows the loading text and focuses the stock again. The
    // cache and loading checks directly after the click show that this part is synchronous.
    void refreshClearsAndReloads()
    {
        logIn();
        KLinePage *page = openFilled();
        QVERIFY(page);
        // Makes sure the opening focus has reached the server, so that the two focuses counted at
        // the end are the opening one and the one from the refresh.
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
        // Collects whole messages, because sentCodes() keeps just the code and the body is needed
        // here too.
        QList<NetSocketMessage> focuses;
        for (const NetSocketMessage &m : control->received())
            if (m.DoAction == QLatin1String("FocusCode"))
                focuses.append(m);
        QCOMPARE(focuses.size(), 2);
        QCOMPARE(focuses.last().Code, std::optional<QString>(QStringLiteral("sh600000")));
        QCOMPARE(decodeBody(focuses.last().Body.value_or(QJsonValue())).toString(), QString());
    }

    // Loading must end by timeout in three situations: no connection, a connection that brings no
    // data, and a refresh that brings none. The refresh logs a text of its own, so the log tells
    // which of the timers fired.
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
        // Begins after the login, so that the counts below cover the page's own lines.
        LogCapture log;
        KLinePage *page = nullptr;
        // The page has to fill normally first. Muting the pushes or cutting the timeout before
        // openFilled() would end the opening load instead of the refresh load that this row is
        // about.
        if (refresh) {
            page = openFilled();
            QVERIFY(page);
            focusPushesOnly([](const QString &) { return false; });
            Timings::current().klineLoadingTimeout = 50ms;
            QTest::mouseClick(page->appBar()->refreshButton(), Qt::LeftButton);
        } else {
            // Without a login the focus is not sent at all, so there is no answer to override.
            if (loggedIn)
                focusPushesOnly([](const QString &) { return false; });
            Timings::current().klineLoadingTimeout = 50ms;
            page = open(pufaLocation);
        }
        QVERIFY(page);
        // Proves that loading was shown before it ended; otherwise a page that never showed it
        // would pass the checks that follow.
        QVERIFY(waitUntil([&] { return showsLoading(page); }));
        // Exactly one line: the timeout fires once and the refresh does not trigger the opening
        // one as well.
        QVERIFY(waitUntil([&] { return log.count(logged) == 1; }));
        QVERIFY(!page->state().mainLoading);
        QVERIFY(!showsLoading(page));
        // After the timeout the pane is shown even when it has no bars, so the user is not left
        // with the loading text.
        QVERIFY(page->mainPane()->isVisible());
        // The subscription fails only when there is no connection. With a login the request
        // succeeds and merely the data is missing.
        QCOMPARE(log.count(QStringLiteral("[kline] subscribe error: ")), loggedIn ? 0 : 1);
        if (!loggedIn) {
            QVERIFY(log.contains(QStringLiteral("[kline] subscribe error: 未连接")));
            QVERIFY(sentCodes(QStringLiteral("FocusCode")).isEmpty());
        }
    }

    // Choosing another stock replaces the page and does not stack a new one on top: the page
    // pointer changes while the router depth stays the same. Choosing the stock already shown
    // leaves the page alone.
    void switcherMovesToTheChosenStock()
    {
        logIn();
        WatchlistNotifier &watchlist = m_context->get<WatchlistNotifier>();
        watchlist.addOrUpdate(WatchStock{.code = QStringLiteral("sh600000"), .name = pufa, .price = 7.9, .change = 0.1, .changePct = 1.2});
        // Members left out keep their defaults; this entry needs no price, since only its code and
        // name matter here.
        watchlist.addOrUpdate(WatchStock{.code = QStringLiteral("sz000001"), .name = QStringLiteral("平安银行")});
        KLinePage *page = openFilled();
        QVERIFY(page);
        const int depth = router().depth();
        KLineStockSwitcher *switcher = page->appBar()->stockSwitcher();
        QCOMPARE(switcher->toolTip(), QStringLiteral("切换股票"));

        // The page's own stock changes nothing.
        QTest::mouseClick(switcher, Qt::LeftButton);
        QVERIFY(switcher->menu());
        // Menu rows are found by object name, which is switcherItem_ followed by the stock code.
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
        // The new location carries no name, so the title begins as the bare code and takes the
        // name when the quote arrives, as the last check of this test shows.
        QCOMPARE(router().currentLocation().toString(), QStringLiteral("/kline?code=sz000001"));
        QCOMPARE(moved->appBar()->title()->text(), QStringLiteral("sz000001"));
        // The replaced page is deleted later through the event loop, not within the click.
        QVERIFY(waitUntil([&] { return !old; }));
        QVERIFY(waitUntil([&] { return sentCodes(QStringLiteral("FocusCode")).contains(QStringLiteral("sz000001")); }));
        QVERIFY(waitUntil([&] { return !moved->state().mainLoading; }));
        QCOMPARE(store().currentCode(), QStringLiteral("sz000001"));
        QCOMPARE(moved->state().mainController->barCount(), seriesLength(QStringLiteral("sz000001"), 3));
        QVERIFY(waitUntil([&] { return moved->appBar()->title()->text() == QStringLiteral("平安银行 sz000001"); }));
    }

    // With nothing in the watchlist the menu still opens and holds one disabled entry that says
    // so. The test does not log in, because the menu needs no chart data.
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

    // Sends one changed last candle and expects the chart to replace it in place: the close
    // changes, the number of bars stays the same and the picture is drawn anew.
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
        // Messages received so far; an equal count at the end shows that the client sent no
        // further request.
        const int allBarsBefore = m_server->lastConnection(QStringLiteral("/ws"))->received().size();

        ChanBar moved = last;
        // Raises the close by 5 % and keeps the candle consistent. With a close of 10 and a high
        // of 10.2 the close becomes 10.5 and the high follows to 10.5. The merged high is set as
        // well, because it takes precedence over the plain one when it is not 0.
        moved.B.C = last.B.C * 1.05;
        moved.B.H = std::max(moved.B.H, moved.B.C);
        moved.H = moved.B.H;
        NetSocketMessage push;
        // The suffix is the level, so this concerns the daily bars that the page shows.
        push.DoAction = QStringLiteral("LastChangedKLine-3");
        push.Code = QStringLiteral("sh600000");
        push.Body = QString::fromUtf8(chartPushWriter::bars({moved}));
        chartChannel()->push(push);

        QVERIFY(waitUntil([&] { return page->state().mainController->bars().last().B.C == moved.B.C; }));
        QCOMPARE(page->state().mainController->barCount(), count);
        // The repaint follows the new value through the event loop, so the picture is polled until
        // it differs.
        QVERIFY(waitUntil([&] { return view->grab().toImage() != before; }));
        // Drawn from the increment alone: the client asked for nothing.
        QCOMPARE(m_server->lastConnection(QStringLiteral("/ws"))->received().size(), allBarsBefore);
    }

    // Uses the server's own increment timer instead of a hand-made push. An increment may change
    // the last candle or add a new one, so either difference counts.
    void liveIncrementsReachTheChart()
    {
        logIn();
        KLinePage *page = openFilled();
        QVERIFY(page);
        const qint64 lastIndex = page->state().mainController->bars().last().I;
        const double lastClose = page->state().mainController->bars().last().B.C;
        m_server->sessions().setIncrementInterval(10);
        QVERIFY(waitUntil([&] {
            // Fetched again inside the condition, since the controller's list may change between
            // two polls.
            const ChanBar &now = page->state().mainController->bars().last();
            return now.I != lastIndex || now.B.C != lastClose;
        }));
        QVERIFY(!page->state().mainLoading);
    }

    // The page answers a store change of any stock by setting its own entry again. A foreign push
    // must therefore signal a change without altering the bars.
    void changesOfAnyStockReSetTheShownEntry()
    {
        logIn();
        KLinePage *page = openFilled();
        QVERIFY(page);
        QSignalSpy resets(page->state().mainController.get(), &ChartViewController::changed);
        // Taken from another stock, so that filing the same bars under the shown code replaces the
        // chart's data with a series known to the server. The pushes go straight into the store
        // and take effect synchronously, hence no waits.
        const QString otherBars = QString::fromUtf8(chartPushWriter::bars(m_server->sessions().charts().series(QStringLiteral("sz000001"), 3).bars()));
        // Another stock's data: the shown entry is set again and stays what it was.
        store().applyChartPush(QStringLiteral("AllChanBars-3"), otherBars, QStringLiteral("sz000001"));
        QVERIFY(resets.count() > 0);
        QCOMPARE(page->state().mainController->barCount(), seriesLength(QStringLiteral("sh600000"), 3));
        store().applyChartPush(QStringLiteral("AllChanBars-3"), otherBars, QStringLiteral("sh600000"));
        QCOMPARE(page->state().mainController->barCount(), seriesLength(QStringLiteral("sz000001"), 3));
    }

    // The quote is fetched once when the page opens. It is repeated on a timer during trading
    // hours, and outside them it is not asked for again.
    void quoteRefreshFollowsTradingHours_data()
    {
        QTest::addColumn<bool>("trading");
        QTest::newRow("trading") << true;
        QTest::newRow("closed") << false;
    }
    void quoteRefreshFollowsTradingHours()
    {
        QFETCH(bool, trading);
        // Must be set before the page is made, so that its timer uses the short interval.
        Timings::current().klineQuoteInterval = 20ms;
        // Injects the trading-hours answer, which makes the result independent of the time at
        // which the test runs. The lambda holds a copy of the flag.
        router().setPageFactory(QStringLiteral("/kline"), [trading](const RouteLocation &location) {
            KLinePageSources sources;
            sources.isTradingHours = [trading] { return trading; };
            return new KLinePage(location.parameter(QStringLiteral("code")), QString(), sources);
        });
        KLinePage *page = open(pufaLocation);
        QVERIFY(page);
        QVERIFY(waitUntil([&] { return page->state().price > 0; }));
        // Four requests are one initial fetch and at least three repeats. A closed market has no
        // event to wait for, so ten intervals of 20 ms pass and the count must still be 1.
        if (trading) {
            QVERIFY(waitUntil([&] { return m_quotes->requestPaths().size() >= 4; }));
        } else {
            QTest::qWait(200); // ten quote intervals
            QCOMPARE(m_quotes->requestPaths().size(), 1);
        }
        QCOMPARE(m_quotes->requestPaths().first(), QStringLiteral("/q=sh600000"));
    }

    // A page can be removed while its subscription request is still open. The start then runs to
    // its end without starting the quote polling, whether the request times out or is refused as
    // already subscribed.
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
        // Keeps the unanswered request, so that a reply to it can be sent after the page is gone.
        QList<NetSocketMessage> held;
        m_server->setHandler(QStringLiteral("InitCode"), [&](DevConnection &, const NetSocketMessage &m) { held.append(m); });
        LogCapture log;
        QPointer<KLinePage> page = open(pufaLocation);
        // The pop must come while the request is open, so the test waits until the server has it.
        QVERIFY(waitUntil([&] { return held.size() == 1; }));
        router().pop();
        QVERIFY(waitUntil([&] { return !page; }));
        // An empty refusal stands for the time-out row, in which the server stays silent.
        // Otherwise the request is answered with a refusal whose text counts as already
        // subscribed.
        if (!refusal.isEmpty())
            m_server->lastConnection(QStringLiteral("/ws"))->reply(held.first(), false, refusal);
        // Longer than the 100 ms request time-out and the 10 ms focus pause together, so that late
        // work would show up in the checks.
        QTest::qWait(250); // past the request time-out and the focus pause
        // The start goes on past its wait: a failure is still logged, the focus follows the subscription.
        QCOMPARE(log.count(QStringLiteral("[kline] ")), focused ? 0 : 1);
        QCOMPARE(log.count(QStringLiteral("[kline] subscribe error: ")), focused ? 0 : 1);
        QCOMPARE(sentCodes(QStringLiteral("FocusCode")), focused ? QStringList{QStringLiteral("sh600000")} : QStringList());
        QVERIFY(m_quotes->requestPaths().isEmpty());
        // The store no longer calls the page.
        store().applyChartPush(QStringLiteral("AllChanBars-3"), fixturesBars(), QStringLiteral("sh600000"));
    }

    // A zoom step in takes 80 bars to 67, as 80 / 1.2 is 66.7. A step out gives 100, as 80 / 0.8
    // does. At 20 and at 300 a further step changes nothing, because these are the ends of the
    // range.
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
        // No data arrives without a login, so the loading state is ended at once to bring up the
        // pane and its controls.
        Timings::current().klineLoadingTimeout = 0ms;
        KLinePage *page = open(pufaLocation);
        QVERIFY(page);
        ChartViewController &c = *page->state().mainController;
        // zoom() divides the visible count by its factor, so current / wanted leads to the wanted
        // count: from 80 to 300 the factor is 0.267, and 80 / 0.267 is 300.
        c.zoom(double(c.visibleCount()) / count);
        QCOMPARE(c.visibleCount(), count);

        KLineControlRow *controls = page->mainPane()->controlRow();
        QVERIFY(waitUntil([&] { return controls->isVisible(); }));
        // The zoom buttons are hidden until the row is expanded; the click on the collapse button
        // has to come before a zoom click.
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
        // Clicked as 30 and then 5 but listed as 5, 30: the periods are kept in ascending order
        // and not in click order. A second click on a chip takes its period out again.
        QCOMPARE(c.options().maPeriods(), (QList<int>{5, 30}));
        QVERIFY(overlays->averageChip(5)->isLit());
        QTest::mouseClick(overlays->averageChip(30), Qt::LeftButton);
        QCOMPARE(c.options().maPeriods(), QList<int>{5});
        // The letter names the current indicator, M for MACD and V for volume.
        QCOMPARE(page->mainPane()->subChartSwitch()->text(), QStringLiteral("M"));
        QTest::mouseClick(page->mainPane()->subChartSwitch(), Qt::LeftButton);
        QCOMPARE(c.options().subIndicator(), SubIndicator::vol);
        QCOMPARE(page->mainPane()->subChartSwitch()->text(), QStringLiteral("V"));
        // The alert switch is lit by existing alerts for the stock, and this test has stored none.
        QVERIFY(!overlays->alertSwitch()->isLit());
    }

    // Drags an alert line with real mouse events and checks that the new price ends up both on the
    // chart and in the store.
    void alertsReachTheChartAndDraggedLinesAreStored()
    {
        logIn();
        PriceAlertStore &alerts = m_context->get<PriceAlertStore>();
        // The last close lies inside the price range on screen, so a line at this price is visible
        // and can be grabbed.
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
        // Turns the price into a pixel row; a higher price means a smaller y. With top 10, height
        // 200, a range of 7 to 9 and a price of 8.5, the share is 0.75 and the row is 10 + 0.25 *
        // 200 = 60.
        const int lineY = int(g.top + (1 - (last - g.minPrice) / (g.maxPrice - g.minPrice)) * g.mainHeight);
        // A tenth of the way down the main area, close to the highest price on screen, so the drag
        // raises the alert.
        const int target = int(g.top + g.mainHeight * 0.1);
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(view->width() / 3, lineY));
        QTest::mouseMove(view, QPoint(view->width() / 3, target));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(view->width() / 3, target));
        // Still one alert: dragging moves the existing line and adds no second one.
        QVERIFY(waitUntil([&] { return c.alerts().size() == 1 && c.alerts().first().price > last; }));
        QCOMPARE(alerts.alertsForCode(QStringLiteral("sh600000")), c.alerts());
    }

    // The AI page receives the code and the decoded name as route parameters. The chart page stays
    // beneath it, so its buttons can still be read afterwards.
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

    // barOf() supplies the high and low. For 10.00 to 10.123 the high is 10.623, shown as 10.62,
    // and the change is 0.123 / 10 = 1.23 %. With an open of 0 there is no base for a percentage
    // and that part is left out. An unreadable time gives an empty weekday, which leaves three
    // blanks in a row.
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
        // The bar shows coloured segments; joined without a separator they must give the whole
        // line, blanks included.
        for (const TextSegment &s : KLineCrosshairInfoBar::segmentsFor(bar))
            text += s.text;
        QCOMPARE(text, expected);
    }

    // Amounts from 100 million are given in 亿 with two decimals and those from ten thousand in 万
    // with one: 123456789 becomes 1.23 and 12345 becomes 1.2. Smaller amounts stay plain numbers.
    void crosshairInfoBarNumbers()
    {
        QCOMPARE(KLineCrosshairInfoBar::amountText(123456789), QStringLiteral("1.23亿"));
        QCOMPARE(KLineCrosshairInfoBar::amountText(100000000), QStringLiteral("1.00亿"));
        QCOMPARE(KLineCrosshairInfoBar::amountText(12345), QStringLiteral("1.2万"));
        QCOMPARE(KLineCrosshairInfoBar::amountText(9999), QStringLiteral("9999"));
        QCOMPARE(KLineCrosshairInfoBar::weekdayText(QString()), QString());
        // A time with a T between date and clock is read as well, and an empty one gives no
        // weekday.
        QCOMPARE(KLineCrosshairInfoBar::weekdayText(QStringLiteral("2024-01-07T09:30:00")), QStringLiteral("(周日)"));
        // The merged high and low win unless they are exactly 0; colours follow the candle.
        ChanBar bar = barOf(10, 9);
        // Just the merged high is set: it replaces the candle's own 10.5. The merged low stays 0,
        // so the candle's own low is used, 9 - 0.5 = 8.5.
        bar.H = 12;
        const QList<TextSegment> segments = KLineCrosshairInfoBar::segmentsFor(bar);
        // Labels and values alternate after the time, which puts the open at index 2, the high at
        // 4 and the low at 6.
        QCOMPARE(segments.at(4).text, QStringLiteral("12.00"));
        QCOMPARE(segments.at(6).text, QStringLiteral("8.50"));
        // The candle falls from 10 to 9, so its open is drawn in the colour for falling prices.
        QCOMPARE(segments.at(2).colour, QColor(0x00, 0xC8, 0x53));
    }

    // A click on the chart turns the crosshair on, and the info bar must appear within the same
    // click with the data of the bar under the pointer.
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
        // The index is optional and is read after the bar has been seen to be visible, when a
        // crosshair bar exists.
        const ChanBar &bar = page->state().mainController->bars().at(*page->state().mainController->crosshairIndex());
        QVERIFY(info->text().startsWith(bar.B.I + QLatin1Char(' ')));
        QVERIFY(info->text().contains(QStringLiteral(" 收 ") + QString::number(bar.B.C, 'f', 2)));

        // The page with a full chart, as a picture next to the build.
        const QString file = saveScreenshot(page->grab().toImage(), QStringLiteral("kline_page"));
        QVERIFY(!file.isEmpty());
        // A size threshold guards against a picture that was saved but is practically empty.
        QVERIFY(QFileInfo(file).size() > 10000);
    }

    // ---------------------------------------------------------------- dual view

    void dualViewButtonCycles()
    {
        // The button goes from one chart to side by side, to stacked and back to one chart. The
        // second controller survives the change between the two split layouts and is destroyed on
        // the way back to one chart.
        logIn();
        KLinePage *page = openFilled();
        QVERIFY(page);
        QToolButton *button = page->appBar()->dualViewButton();
        QTest::mouseClick(button, Qt::LeftButton);
        // A reference to the live state, so the checks below see each change without fetching it
        // again.
        const KLinePageState &st = page->state();
        QCOMPARE(st.dualMode, DualViewMode::horizontal);
        QVERIFY(st.secondaryController);
        // The second period follows from the first: daily bars are paired with 30-minute bars.
        QCOMPARE(st.period2, QStringLiteral("30m"));
        QVERIFY(!st.secondaryLoading); // the store holds every level of the stock
        QCOMPARE(st.secondaryController->barCount(), seriesLength(QStringLiteral("sh600000"), 2));
        QCOMPARE(button->toolTip(), QStringLiteral("切换上下分屏"));
        QVERIFY(waitUntil([&] { return page->secondaryPane() && page->secondaryPane()->isVisible(); }));
        QVERIFY(!page->periodBar()->isVisible());
        QVERIFY(page->mainColumn()->periodBar()->isVisible());
        QVERIFY(page->secondaryColumn()->periodBar()->button(QStringLiteral("30m"))->isLit());
        QCOMPARE(page->linkButton()->text(), QStringLiteral("独立"));
        // The positions show the direction of the split: the main pane at the left edge and the
        // second column beyond its width.
        QVERIFY(page->mainPane()->x() == 0 && page->secondaryColumn()->x() > page->mainPane()->width());
        QVERIFY(waitUntil([&] { return chartAreaUnderTheAppBar(page); }));
        QVERIFY(!saveScreenshot(page->grab().toImage(), QStringLiteral("kline_dual_horizontal")).isEmpty());

        // Kept to show that the next click reuses the same controller. It must not be used after
        // the third click, which destroys the controller.
        ChartViewController *second = st.secondaryController.get();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(st.dualMode, DualViewMode::vertical);
        // The same object stays in use, so the settings and position of the second chart are
        // carried over to the stacked layout.
        QCOMPARE(st.secondaryController.get(), second);
        QCOMPARE(button->toolTip(), QStringLiteral("关闭双视图"));
        QVERIFY(waitUntil([&] { return page->secondaryColumn()->y() > page->mainPane()->height(); }));
        QVERIFY(waitUntil([&] { return chartAreaUnderTheAppBar(page); }));
        QVERIFY(!saveScreenshot(page->grab().toImage(), QStringLiteral("kline_dual_vertical")).isEmpty());
        // Changes to the second chart, then back to one chart: it is disposed.
        QTest::mouseClick(page->linkButton(), Qt::LeftButton);
        QVERIFY(st.crosshairLinked);
        QTest::mouseClick(page->secondaryColumn()->overlaySwitches()->gapSwitch(), Qt::LeftButton);
        QVERIFY(second->options().showGap());
        QPointer<ChartViewController> gone(second);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(st.dualMode, DualViewMode::none);
        // Checked without a wait, so the controller is destroyed within the click and not later
        // through the event loop.
        QVERIFY(!gone && !st.secondaryController && !page->secondaryColumn());
        QCOMPARE(button->toolTip(), QStringLiteral("开启左右分屏"));
        QVERIFY(page->periodBar()->isVisible());
        QVERIFY(page->mainPane()->isVisible());

        // A fourth press: a fresh second chart with default options, ratio 0.5 and no link.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(st.dualMode, DualViewMode::horizontal);
        QVERIFY(st.secondaryController);
        // The gap switch was turned on in the earlier second chart; equal default options show
        // that nothing of it was carried over. The link was on too and is off again.
        QCOMPARE(st.secondaryController->options(), ChartViewOptions());
        QCOMPARE(st.splitRatio, 0.5);
        QVERIFY(!st.crosshairLinked);
    }

    // A saved dual view opens with both panes drawn from the data at hand,
    // also when the server, having nothing new, pushes nothing more.
    void savedDualViewOpensWithBothPanesDrawn()
    {
        // The first visit exists only to fill the store. The settings are then changed and the
        // pushes muted before the second visit, so both panes have to be drawn from the cached
        // levels.
        logIn();
        QPointer<KLinePage> visit = openFilled(); // the store now holds every level of the stock
        QVERIFY(visit);
        router().pop();
        QVERIFY(waitUntil([&] { return !visit; }));
        QCoro::waitFor(StorageService::instance().set(KLinePage::viewSettingsKey,
                                                      QVariant(QStringLiteral("{\"dualViewMode\":\"horizontal\"}"))));
        focusPushesOnly([](const QString &) { return false; });
        KLinePage *page = openFilled();
        QVERIFY(page);
        const KLinePageState &st = page->state();
        // The second controller is made after the saved settings have been read, which may be
        // later than the arrival of the main bars.
        QVERIFY(waitUntil([&] { return st.secondaryController != nullptr; }));
        QCOMPARE(st.period2, QStringLiteral("30m"));
        QCOMPARE(st.secondaryController->barCount(), seriesLength(QStringLiteral("sh600000"), 2));
        QVERIFY(!st.secondaryLoading);
        QVERIFY(waitUntil([&] { return page->secondaryPane()->isVisible(); }));
        // Candles in both panes.
        for (KLineChartPane *pane : {page->mainPane(), page->secondaryPane()}) {
            // One fixed pixel format makes the colours comparable; the mask further down removes
            // the alpha byte.
            const QImage shot = pane->chartView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Counts pixels in the exact colours of rising and falling candles. Several hundred of
            // them show a drawn chart and not just an empty grid.
            int candles = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (const QRgb c = shot.pixel(x, y) & 0xFFFFFF; c == 0xE74C3C || c == 0x00C853)
                        ++candles;
            QVERIFY2(candles > 500, qPrintable(pane->objectName() + QStringLiteral(": ") + QString::number(candles)));
        }
    }

    // At the narrowest split both panes keep every control whole and apart:
    // the overlay chips at their full width, no control over another or over
    // an axis label of its chart.
    void narrowPanesStayLegible_data()
    {
        // Both split directions are tested, because the main pane is short of width in one and of
        // height in the other.
        QTest::addColumn<QString>("mode");
        QTest::newRow("side by side") << QStringLiteral("horizontal");
        QTest::newRow("stacked") << QStringLiteral("vertical");
    }
    void narrowPanesStayLegible()
    {
        QFETCH(QString, mode);
        // The ratio 0.2 is the lowest the divider reaches, so this is the tightest main pane a
        // user can make by dragging.
        QCoro::waitFor(StorageService::instance().set(
            KLinePage::viewSettingsKey,
            QVariant(QStringLiteral("{\"dualViewMode\":\"%1\",\"splitRatio\":0.2}").arg(mode))));
        logIn();
        KLinePage *page = openFilled();
        QVERIFY(page);
        QVERIFY(waitUntil([&] { return page->secondaryPane() && page->secondaryPane()->isVisible(); }));
        QVERIFY(waitUntil([&] { return chartAreaUnderTheAppBar(page); }));
        // Lets pending layout events finish, so that the geometries read below are final.
        QCoreApplication::processEvents();
        // Names a widget with its position and size, so that a failed check says which control is
        // wrong and where it lies.
        const auto describe = [](const QWidget *w) {
            return w->objectName() + QStringLiteral(" at ") + QString::number(w->x()) + QLatin1Char(',') +
                   QString::number(w->y()) + QLatin1Char(' ') + QString::number(w->width()) + QLatin1Char('x') +
                   QString::number(w->height());
        };
        for (KLinePaneColumn *column : {page->mainColumn(), page->secondaryColumn()}) {
            KLineOverlaySwitches *row = column->overlaySwitches();
            const QList<KLineChipButton *> chips = row->findChildren<KLineChipButton *>();
            QCOMPARE(chips.size(), 9);
            for (qsizetype i = 0; i < chips.size(); ++i) {
                const KLineChipButton *chip = chips.at(i);
                QVERIFY2(chip->isVisible(), qPrintable(describe(chip)));
                // A chip narrower than its size hint would cut off its text.
                QVERIFY2(chip->width() >= chip->sizeHint().width(), qPrintable(describe(chip)));
                QVERIFY2(row->rect().contains(chip->geometry()), qPrintable(describe(chip) + QStringLiteral(" in ") + describe(row)));
                // With j below i each pair of chips is compared once and no chip is compared with
                // itself.
                for (qsizetype j = 0; j < i; ++j)
                    QVERIFY2(!chip->geometry().intersects(chips.at(j)->geometry()), qPrintable(describe(chip)));
            }
        }
        for (KLineChartPane *pane : {page->mainPane(), page->secondaryPane()}) {
            KLineChartView *view = pane->chartView();
            QList<QWidget *> controls;
            // Direct children only: a button inside a control row naturally overlaps its own row
            // and must not be counted. The chart view is left out because the controls lie on top
            // of it.
            for (QWidget *w : pane->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (w != view && w->isVisible())
                    controls.append(w);
            QVERIFY(controls.size() >= 3);
            for (qsizetype i = 0; i < controls.size(); ++i)
                for (qsizetype j = 0; j < i; ++j)
                    QVERIFY2(!controls.at(i)->geometry().intersects(controls.at(j)->geometry()),
                             qPrintable(describe(controls.at(i)) + QStringLiteral(" over ") + describe(controls.at(j))));
            // The price axis column holds only the axis labels here: nothing
            // but the background may lie under a control.
            const QImage chart = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // The axis column begins where the plot ends; the 2 pixels keep the border between the
            // two out of the count.
            const int axisLeft = int(view->chartWidth()) + 2;
            for (const QWidget *control : controls) {
                // The control's geometry, given in the pane's coordinates, is used directly as
                // image coordinates. This relies on the chart view filling the pane from its top
                // left corner and on one image pixel per widget pixel.
                const QRect under = control->geometry().intersected(QRect(axisLeft, 0, chart.width() - axisLeft, chart.height()));
                int covered = 0;
                // Where a control does not reach the axis column, the intersection is an empty
                // rectangle. Its bottom is then above its top, so the loop does not run and the
                // count stays 0.
                for (int y = under.top(); y <= under.bottom(); ++y)
                    for (int x = under.left(); x <= under.right(); ++x)
                        if ((chart.pixel(x, y) & 0xFFFFFF) != 0x050B14)
                            ++covered;
                QVERIFY2(covered == 0, qPrintable(describe(control) + QStringLiteral(" covers label pixels: ") + QString::number(covered)));
            }
        }
        QVERIFY(!saveScreenshot(page->grab().toImage(), QStringLiteral("kline_dual_narrow_") + mode).isEmpty());
    }

    // Each period has a fixed partner for the second chart. The saved period2 is 1m in every row
    // and appears in none of the results, which shows that turning on the dual view replaces it.
    // An unknown period is paired with 5m.
    void pairing_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("period2");
        QTest::newRow("1m") << QStringLiteral("1m") << QStringLiteral("5m");
        QTest::newRow("5m") << QStringLiteral("5m") << QStringLiteral("30m");
        QTest::newRow("30m") << QStringLiteral("30m") << QStringLiteral("1d");
        QTest::newRow("1d") << QStringLiteral("1d") << QStringLiteral("30m");
        QTest::newRow("not a period") << QStringLiteral("2h") << QStringLiteral("5m");
    }
    void pairing()
    {
        QFETCH(QString, period);
        QCoro::waitFor(StorageService::instance().set(KLinePage::viewSettingsKey,
                                                      QVariant(QStringLiteral("{\"period\":\"%1\",\"period2\":\"1m\"}").arg(period))));
        logIn();
        KLinePage *page = openFilled();
        QVERIFY(page);
        // Called directly, as the way the button reaches this method is covered by the button
        // test.
        page->cycleDualView();
        QTEST(page->state().period2, "period2");
    }

    void secondaryPeriodWithAndWithoutData()
    {
        // The second chart's period bar acts on that chart alone: cached levels show at once, and
        // missing ones bring up the second pane's own loading view.
        logIn();
        // Withholds the one-minute level, so that the second chart has one period to wait for.
        focusPushesOnly([](const QString &name) { return !name.endsWith(QStringLiteral("-0")); });
        KLinePage *page = openFilled();
        QVERIFY(page);
        QTest::mouseClick(page->appBar()->dualViewButton(), Qt::LeftButton);
        KLinePeriodBar *bar = page->secondaryColumn()->periodBar();
        const KLinePageState &st = page->state();

        // Cached: shown at once, from the newest bar.
        st.secondaryController->pan(20, 1);
        // The chart was panned into the past just before, so the right offset of 0 below shows
        // that a change of period goes back to the newest bar.
        QTest::mouseClick(bar->button(QStringLiteral("5m")), Qt::LeftButton);
        QCOMPARE(st.period2, QStringLiteral("5m"));
        QCOMPARE(st.secondaryController->barCount(), seriesLength(QStringLiteral("sh600000"), 1));
        QCOMPARE(st.secondaryController->rightOffset(), 0);
        QVERIFY(!st.secondaryLoading);
        QVERIFY(bar->button(QStringLiteral("5m"))->isLit());

        // Never pushed: the loading text until the store has it.
        QTest::mouseClick(bar->button(QStringLiteral("1m")), Qt::LeftButton);
        // Unlike the main chart, which keeps its old bars for a missing level, the second chart
        // goes into loading.
        QVERIFY(st.secondaryLoading);
        QVERIFY(waitUntil([&] { return page->secondaryLoadingView()->isVisible(); }));
        auto *text = page->secondaryLoadingView()->findChild<QLabel *>(QStringLiteral("loadingText"));
        QCOMPARE(text->text(), QStringLiteral("副图加载中..."));
        QVERIFY(!showsLoading(page)); // the main chart is not touched
        // Supplies the withheld level by hand; the page takes it through the same store
        // notification as a regular push.
        for (const NetSocketMessage &push : m_server->sessions().charts().fullPushes(QStringLiteral("sh600000")))
            if (push.DoAction == QLatin1String("AllChanBars-0"))
                chartChannel()->push(push);
        QVERIFY(waitUntil([&] { return !st.secondaryLoading; }));
        QCOMPARE(st.secondaryController->barCount(), seriesLength(QStringLiteral("sh600000"), 0));
        QVERIFY(waitUntil([&] { return page->secondaryPane()->isVisible(); }));
        // The main chart still shows its daily bars after both changes of the second period.
        QCOMPARE(st.mainController->barCount(), seriesLength(QStringLiteral("sh600000"), 3));
    }

    // The ratio is held between 0.2 and 0.8 while dragging, in both directions of the split.
    void dividerStopsAtBothEnds_data()
    {
        QTest::addColumn<bool>("stacked");
        QTest::newRow("side by side") << false;
        QTest::newRow("stacked") << true;
    }
    void dividerStopsAtBothEnds()
    {
        QFETCH(bool, stacked);
        logIn();
        KLinePage *page = openFilled();
        QVERIFY(page);
        page->cycleDualView();
        // One step of the cycle gives the side-by-side view, a second one the stacked view.
        if (stacked)
            page->cycleDualView();
        KLineSplitView *split = page->splitView();
        QWidget *divider = split->divider();
        QVERIFY(waitUntil([&] { return divider->isVisible(); }));
        QCOMPARE(divider->cursor().shape(), stacked ? Qt::SplitVCursor : Qt::SplitHCursor);
        const int extent = stacked ? split->height() : split->width();
        // The divider takes 6 pixels, so the share refers to the rest: with an extent of 900 the
        // two panes have 894 to divide, 447 each at a ratio of 0.5.
        const auto mainShare = [&] {
            return double(stacked ? page->mainColumn()->height() : page->mainColumn()->width()) / (extent - 6);
        };
        QVERIFY(std::abs(mainShare() - 0.5) < 0.01); // an odd extent leaves a pixel to one side
        // Events in the split view's coordinates: the divider moves under the pointer.
        const auto drag = [&](QEvent::Type type, QPoint at) {
            // The divider moves during the drag, so its local position is worked out anew for each
            // event from a point that is fixed in the split view.
            const QPointF global = split->mapToGlobal(QPointF(at));
            // A release reports no pressed buttons any more, whereas a press and a move report the
            // left one.
            QMouseEvent e(type, divider->mapFromGlobal(global), global, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(divider, &e);
        };
        const QPoint grip = divider->geometry().center();
        // Far beyond the window, so the ratio has to stop at its limit.
        const QPoint far = stacked ? QPoint(0, 5000) : QPoint(5000, 0);
        drag(QEvent::MouseButtonPress, grip);
        drag(QEvent::MouseMove, grip + far);
        QCOMPARE(page->state().splitRatio, 0.8);
        QVERIFY(std::abs(mainShare() - 0.8) < 0.01);
        drag(QEvent::MouseMove, grip - far);
        QCOMPARE(page->state().splitRatio, 0.2);
        QVERIFY(std::abs(mainShare() - 0.2) < 0.01);
        // Back by a tenth of the extent: 0.3 at once, with no overshoot kept.
        drag(QEvent::MouseMove, grip - far + (stacked ? QPoint(0, extent / 10) : QPoint(extent / 10, 0)));
        // The pointer is still thousands of pixels outside, yet moving back by a tenth of the
        // extent changes the ratio from 0.2 to about 0.3. Each move thus counts from the previous
        // pointer position, and the distance beyond the limit is dropped.
        QVERIFY(std::abs(page->state().splitRatio - 0.3) < 0.01);
        drag(QEvent::MouseButtonRelease, grip);
    }

    // With the link on, a crosshair set in one chart appears in the other at the bar nearest in
    // time, and hiding it in one hides it in both.
    void linkedCrosshairs()
    {
        logIn();
        KLinePage *page = openFilled();
        QVERIFY(page);
        page->cycleDualView();
        const KLinePageState &st = page->state();
        ChartViewController &main = *st.mainController;
        ChartViewController &second = *st.secondaryController;
        KLineChartView *mainView = page->mainPane()->chartView();
        KLineChartView *secondView = page->secondaryPane()->chartView();
        // The second view needs its width before a click or a scroll position means anything.
        QVERIFY(waitUntil([&] { return secondView->isVisible() && secondView->chartWidth() > 0; }));

        // Unlinked: nothing copies.
        QTest::mouseClick(mainView, Qt::LeftButton, {}, QPoint(mainView->width() / 3, 100));
        QVERIFY(main.crosshairVisible());
        QVERIFY(!second.crosshairVisible());
        // A second click at the same place hides the crosshair, so the linked part starts from a
        // clean state.
        QTest::mouseClick(mainView, Qt::LeftButton, {}, QPoint(mainView->width() / 3, 100));

        QTest::mouseClick(page->linkButton(), Qt::LeftButton);
        QVERIFY(st.crosshairLinked);
        QCOMPARE(page->linkButton()->text(), QStringLiteral("联动"));
        // A daily bar well back: the 30-minute chart scrolls to the bar nearest in time.
        QTest::mouseClick(mainView, Qt::LeftButton, {}, QPoint(20, 100));
        QVERIFY(main.crosshairVisible());
        // Read after the crosshair was seen to be visible, so the optional holds a value.
        const qint64 key = *main.crosshairTimeKey();
        QVERIFY(second.crosshairVisible());
        // Works out the expected bar independently of the page. The strict comparison keeps the
        // earlier bar when two are equally near: with keys 10 and 20 and a wanted key of 15, the
        // first stays.
        int nearest = 0;
        for (int j = 0; j < second.barCount(); ++j)
            if (std::abs(barTimeKey(second.bars().at(j)) - key) < std::abs(barTimeKey(second.bars().at(nearest)) - key))
                nearest = j;
        QCOMPARE(second.crosshairIndex(), std::optional<int>(nearest));
        // The bar is well in the past, so the second chart has to scroll; an offset of 0 would
        // mean that it still stood at the newest bar.
        QVERIFY(second.rightOffset() > 0);
        QVERIFY(nearest >= second.visibleStart() && nearest < second.visibleEnd());
        // The mirrored crosshair is only drawn: the second view has not entered its own crosshair
        // mode.
        QVERIFY(!secondView->crosshairMode());
        // The next click hides both.
        QTest::mouseClick(mainView, Qt::LeftButton, {}, QPoint(20, 100));
        QVERIFY(!main.crosshairVisible());
        QVERIFY(!second.crosshairVisible());

        // The other way round.
        QTest::mouseClick(secondView, Qt::LeftButton, {}, QPoint(secondView->width() - 80, 100));
        // The link works in both directions; here the click was made in the second chart.
        QVERIFY(second.crosshairVisible());
        QVERIFY(main.crosshairVisible());
        QCOMPARE(main.crosshairTimeKey().has_value(), true);
        QTest::mouseClick(secondView, Qt::LeftButton, {}, QPoint(secondView->width() - 80, 100));
        QVERIFY(!main.crosshairVisible());
    }

    // Each row gives the saved JSON and the state expected from it. Missing, unknown or wrongly
    // typed values fall back to the defaults. A visible count of 500 is cut to 300, while a split
    // ratio of 0.95 is taken as saved, although dragging stops at 0.8. In dual view the second
    // period comes from the pairing and not from the saved value.
    void savedSettings_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("period2");
        QTest::addColumn<int>("visibleCount");
        QTest::addColumn<bool>("showGap");
        QTest::addColumn<bool>("showBi");
        QTest::addColumn<int>("subIndicator");
        QTest::addColumn<double>("splitRatio");
        QTest::newRow("stacked, period2 paired")
            << QStringLiteral("{\"dualViewMode\":\"vertical\",\"period2\":\"1m\",\"crosshairLinked\":true,\"splitRatio\":0.7}")
            << int(DualViewMode::vertical) << QStringLiteral("30m") << 80 << false << true << int(SubIndicator::macd) << 0.7;
        QTest::newRow("no visibleCount") << QStringLiteral("{\"showGap\":true,\"showBi\":false,\"subIndicator\":\"vol\"}")
                                         << int(DualViewMode::none) << QStringLiteral("5m") << 80 << true << false
                                         << int(SubIndicator::vol) << 0.5;
        QTest::newRow("500 bars") << QStringLiteral("{\"visibleCount\":500}") << int(DualViewMode::none)
                                  << QStringLiteral("5m") << 300 << false << true << int(SubIndicator::macd) << 0.5;
        QTest::newRow("unknown names, wrong kinds")
            << QStringLiteral("{\"dualViewMode\":\"diagonal\",\"subIndicator\":\"kdj\",\"showGap\":\"yes\",\"showBi\":null,"
                              "\"visibleCount\":\"40\",\"splitRatio\":null}")
            << int(DualViewMode::none) << QStringLiteral("5m") << 80 << false << true << int(SubIndicator::macd) << 0.5;
        QTest::newRow("ratio outside, kept") << QStringLiteral("{\"dualViewMode\":\"horizontal\",\"splitRatio\":0.95}")
                                             << int(DualViewMode::horizontal) << QStringLiteral("30m") << 80 << false << true
                                             << int(SubIndicator::macd) << 0.95;
    }
    void savedSettings()
    {
        QFETCH(QString, saved);
        QFETCH(int, mode);
        QFETCH(QString, period2);
        // Stored before the page opens, since the page reads the settings while it starts.
        QCoro::waitFor(StorageService::instance().set(KLinePage::viewSettingsKey, QVariant(saved)));
        logIn();
        KLinePage *page = openFilled();
        QVERIFY(page);
        const KLinePageState &st = page->state();
        QCOMPARE(int(st.dualMode), mode);
        QTEST(st.mainController->visibleCount(), "visibleCount");
        QTEST(st.mainController->options().showGap(), "showGap");
        QTEST(st.mainController->options().showBi(), "showBi");
        QTEST(int(st.mainController->options().subIndicator()), "subIndicator");
        QTEST(st.splitRatio, "splitRatio");
        // Rows with one chart end here: they have no second controller, so the checks below do not
        // apply to them.
        if (mode == int(DualViewMode::none)) {
            QCOMPARE(st.period2, period2);
            QVERIFY(!st.secondaryController);
            return;
        }
        // The second chart starts with the paired period and fills with the next store change.
        QVERIFY(waitUntil([&] { return st.secondaryController != nullptr; }));
        QCOMPARE(st.period2, period2);
        // The expected link state is taken from the saved text itself, which spares a column in
        // the data table.
        QVERIFY(st.crosshairLinked == saved.contains(QStringLiteral("\"crosshairLinked\":true")));
        QVERIFY(!st.secondaryLoading);
        // Increments make the store change, and that fills the second chart.
        m_server->sessions().setIncrementInterval(10);
        // The server's series may grow while increments run, so its length is read again at each
        // poll.
        QVERIFY(waitUntil([&] { return st.secondaryController->barCount() == seriesLength(QStringLiteral("sh600000"), 2); }));
        QVERIFY(waitUntil([&] { return page->secondaryPane()->isVisible(); }));
        const bool stacked = mode == int(DualViewMode::vertical);
        QVERIFY(stacked ? page->secondaryColumn()->y() > 0 : page->secondaryColumn()->x() > 0);
    }

    // Layout changes are kept in memory and written when the stock is switched. The test makes
    // several changes, switches, and compares the written text literally, so the order of the JSON
    // fields counts as well.
    void settingsStoredOnSwitchInTheirOrder()
    {
        logIn();
        WatchlistNotifier &watchlist = m_context->get<WatchlistNotifier>();
        watchlist.addOrUpdate(WatchStock{.code = QStringLiteral("sz000001"), .name = QStringLiteral("平安银行")});
        KLinePage *page = openFilled();
        QVERIFY(page);
        // Started after the page has filled, so that earlier writes are not in the log.
        const auto writes = logWrites(m_fixture->dir.filePath(QStringLiteral("other.json")));
        QTest::mouseClick(page->periodBar()->button(QStringLiteral("5m")), Qt::LeftButton);
        QTest::mouseClick(page->overlaySwitches()->gapSwitch(), Qt::LeftButton);
        QTest::mouseClick(page->overlaySwitches()->averageChip(10), Qt::LeftButton); // not kept
        QTest::mouseClick(page->mainPane()->subChartSwitch(), Qt::LeftButton);
        QTest::mouseClick(page->appBar()->dualViewButton(), Qt::LeftButton);
        QTest::mouseClick(page->linkButton(), Qt::LeftButton);
        // From the default of 80 bars to 67, as 80 / 1.2 is 66.7 and is rounded. This is the
        // visibleCount in the text below.
        page->state().mainController->zoom(1.2);
        // Nothing is saved before the switch.
        QCOMPARE(writes->count(storedViewSettings), 0);

        KLineStockSwitcher *switcher = page->appBar()->stockSwitcher();
        QTest::mouseClick(switcher, Qt::LeftButton);
        QTest::mouseClick(switcher->menu()->findChild<QWidget *>(QStringLiteral("switcherItem_sz000001")), Qt::LeftButton);
        // The write goes out through the event loop, so the test waits for it after the click.
        QVERIFY(waitUntil([&] { return writes->count(storedViewSettings) >= 1; }));
        // The first write of all must be the view settings. The period2 of 30m is the partner of
        // the 5m chosen above, and the averages do not appear.
        QCOMPARE(writes->writes.first(), (std::pair<QString, QVariant>(storedViewSettings, QVariant(QStringLiteral(
            "{\"period\":\"5m\",\"dualViewMode\":\"horizontal\",\"period2\":\"30m\",\"crosshairLinked\":true,"
            "\"splitRatio\":0.5,\"showGap\":true,\"showBi\":true,\"showZhongShu\":true,\"subIndicator\":\"vol\",\"visibleCount\":67}")))));
        // The next page finds the layout again.
        KLinePage *next = currentPage();
        QVERIFY(next && next != page);
        QCOMPARE(next->state().dualMode, DualViewMode::horizontal);
        QCOMPARE(next->state().period, QStringLiteral("5m"));
        QCOMPARE(next->state().mainController->visibleCount(), 67);
        // The average of 10 was on in the old page; since it is not saved, the new page starts
        // without averages.
        QVERIFY(next->state().mainController->options().maPeriods().isEmpty());
    }

    // ---------------------------------------------------------------- alerts

    void stockAlertDialogWithOnlyADownAlert()
    {
        // With a single alert the two rows of the dialog differ: the row without one has an empty
        // field, a general placeholder and no delete button, the other shows its price with two
        // decimals in both places.
        logIn();
        PriceAlertStore &alerts = m_context->get<PriceAlertStore>();
        QCoro::waitFor(alerts.setAlert(QStringLiteral("sh600000"), QStringLiteral("down"), 6.5));
        KLinePage *page = openFilled();
        QVERIFY(page);
        // The dialog shows the page's current price, so the quote has to be there before it opens.
        QVERIFY(waitUntil([&] { return page->state().price > 0; }));
        QTest::mouseClick(page->overlaySwitches()->alertSwitch(), Qt::LeftButton);
        auto *dialog = qobject_cast<StockAlertDialog *>(page->openOverlay());
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), QStringLiteral("价格预警 - 浦发银行"));
        QCOMPARE(dialog->priceLabel()->text(), QString::number(page->state().price, 'f', 2));
        QVERIFY(!dialog->row(QStringLiteral("up")).remove->isVisible());
        QCOMPARE(dialog->row(QStringLiteral("up")).field->placeholderText(), QStringLiteral("价格"));
        QCOMPARE(dialog->row(QStringLiteral("up")).field->text(), QString());
        QVERIFY(dialog->row(QStringLiteral("down")).remove->isVisible());
        QCOMPARE(dialog->row(QStringLiteral("down")).field->text(), QStringLiteral("6.50"));
        QCOMPARE(dialog->row(QStringLiteral("down")).field->placeholderText(), QStringLiteral("6.50"));
        QVERIFY(!saveScreenshot(m_window->grab().toImage(), QStringLiteral("stock_alert_dialog")).isEmpty());
    }

    // The dialog takes the name from the route. Without one it shows the code, even after the
    // quote has given the page a name; the test waits for the quote to make this visible.
    void stockAlertDialogTitleKeepsTheRouteName_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("title");
        QTest::newRow("route name") << QStringLiteral("/kline?code=sh600000&name=%E6%88%91%E7%9A%84") << QStringLiteral("价格预警 - 我的");
        QTest::newRow("no name: the code, not the quote's") << QStringLiteral("/kline?code=sh600000") << QStringLiteral("价格预警 - sh600000");
    }
    void stockAlertDialogTitleKeepsTheRouteName()
    {
        QFETCH(QString, location);
        KLinePage *page = open(location);
        QVERIFY(page);
        QVERIFY(waitUntil([&] { return page->state().price > 0; }));
        QTest::mouseClick(page->overlaySwitches()->alertSwitch(), Qt::LeftButton);
        auto *dialog = qobject_cast<StockAlertDialog *>(page->openOverlay());
        QVERIFY(dialog);
        QTEST(dialog->title(), "title");
    }

    // Texts the set button must ignore. The last two are worth having because Qt reads "inf" and
    // "nan" as valid doubles, so a successful conversion alone does not make a price.
    void stockAlertSetIgnoresWhatIsNoPrice_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("  ");
        QTest::newRow("letters") << QStringLiteral("abc");
        QTest::newRow("zero") << QStringLiteral("0");
        QTest::newRow("below zero") << QStringLiteral("-3");
        QTest::newRow("infinite") << QStringLiteral("inf");
        QTest::newRow("not a number") << QStringLiteral("nan");
    }
    void stockAlertSetIgnoresWhatIsNoPrice()
    {
        QFETCH(QString, typed);
        PriceAlertStore &alerts = m_context->get<PriceAlertStore>();
        // One direction has an alert and the other has none, so the rows check both that an
        // existing alert is not changed and that no new one is created.
        QCoro::waitFor(alerts.setAlert(QStringLiteral("sh600000"), QStringLiteral("up"), 9));
        const QList<PriceAlert> before = alerts.loadAlerts();
        KLinePage *page = open(pufaLocation);
        QVERIFY(page);
        QTest::mouseClick(page->overlaySwitches()->alertSwitch(), Qt::LeftButton);
        auto *dialog = qobject_cast<StockAlertDialog *>(page->openOverlay());
        QVERIFY(dialog);
        for (const QString type : {QStringLiteral("up"), QStringLiteral("down")}) {
            dialog->row(type).field->setText(typed);
            QTest::mouseClick(dialog->row(type).set, Qt::LeftButton);
        }
        // Nothing is expected to happen, so there is no condition to wait for; a short pause gives
        // an unwanted write the time to show.
        QTest::qWait(20);
        QCOMPARE(alerts.loadAlerts(), before);
        QCOMPARE(dialog->row(QStringLiteral("up")).field->text(), typed); // the field keeps the text
    }

    void stockAlertSetReplacesAndDeletes()
    {
        // Setting a price where an alert exists replaces that alert, and deleting one leaves the
        // other direction alone. Both changes have to reach the chart while the dialog is open.
        logIn();
        PriceAlertStore &alerts = m_context->get<PriceAlertStore>();
        QCoro::waitFor(alerts.setAlert(QStringLiteral("sh600000"), QStringLiteral("up"), 9));
        QCoro::waitFor(alerts.setAlert(QStringLiteral("sh600000"), QStringLiteral("down"), 6));
        // A copy taken before the change; its id shows later that the alert was replaced and not
        // edited.
        const PriceAlert oldUp = alerts.alertsForCode(QStringLiteral("sh600000")).first();
        KLinePage *page = openFilled();
        QVERIFY(page);
        QTest::mouseClick(page->overlaySwitches()->alertSwitch(), Qt::LeftButton);
        auto *dialog = qobject_cast<StockAlertDialog *>(page->openOverlay());
        QVERIFY(dialog);
        QLineEdit *up = dialog->row(QStringLiteral("up")).field;
        up->clear();
        // Blanks around the number are accepted for the price but stay in the field, as the check
        // of its text below shows.
        QTest::keyClicks(up, QStringLiteral(" 9.75 "));
        QTest::mouseClick(dialog->row(QStringLiteral("up")).set, Qt::LeftButton);
        // The placeholder changes once the new price has been stored, so it marks the end of the
        // asynchronous write.
        QVERIFY(waitUntil([&] { return up->placeholderText() == QStringLiteral("9.75"); }));
        const QList<PriceAlert> now = alerts.alertsForCode(QStringLiteral("sh600000"));
        QCOMPARE(now.size(), 2);
        // The old upper alert was removed and the new one appended, which moves the lower alert to
        // the front.
        QCOMPARE(now.at(0).type, QStringLiteral("down"));
        QCOMPARE(now.at(0).price, 6.0);
        QCOMPARE(now.at(1).price, 9.75);
        QVERIFY(now.at(1).id != oldUp.id);
        QCOMPARE(page->state().mainController->alerts(), now); // the line moved
        QCOMPARE(up->text(), QStringLiteral(" 9.75 "));

        QTest::mouseClick(dialog->row(QStringLiteral("down")).remove, Qt::LeftButton);
        QCOMPARE(dialog->row(QStringLiteral("down")).field->text(), QString());
        // The field is emptied within the click, while the delete button disappears after the
        // store has finished.
        QVERIFY(waitUntil([&] { return !dialog->row(QStringLiteral("down")).remove->isVisible(); }));
        QCOMPARE(dialog->row(QStringLiteral("down")).field->placeholderText(), QStringLiteral("价格"));
        QCOMPARE(page->state().mainController->alerts().size(), 1);
        QCOMPARE(page->state().mainController->alerts().first().type, QStringLiteral("up"));
    }

    // Four ways to close the dialog: its button, the Escape key, a click beside its panel, and the
    // removal of the page beneath it.
    void stockAlertDialogCloses_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << QStringLiteral("button");
        QTest::newRow("escape") << QStringLiteral("escape");
        QTest::newRow("barrier") << QStringLiteral("barrier");
        QTest::newRow("with its page") << QStringLiteral("page");
    }
    void stockAlertDialogCloses()
    {
        QFETCH(QString, how);
        KLinePage *page = open(pufaLocation);
        QVERIFY(page);
        QTest::mouseClick(page->overlaySwitches()->alertSwitch(), Qt::LeftButton);
        // The dialog is deleted when it closes, so it is watched through a QPointer.
        QPointer<StockAlertDialog> dialog = qobject_cast<StockAlertDialog *>(page->openOverlay());
        QVERIFY(dialog && dialog->isVisible());
        // The point (3, 3) lies in the corner of the dialog widget, outside the panel in the
        // middle, and so hits the barrier.
        if (how == QLatin1String("button"))
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(dialog.data(), Qt::Key_Escape);
        else if (how == QLatin1String("barrier"))
            QTest::mouseClick(dialog.data(), Qt::LeftButton, {}, QPoint(3, 3));
        else
            router().pop();
        QVERIFY(waitUntil([&] { return !dialog; }));
        // In the last row the page itself was popped; in the others it has to remain on top.
        if (how != QLatin1String("page"))
            QCOMPARE(currentPage(), page);
    }

    // A list dialog over the page deletes an alert: the page draws the store's
    // list, and the line is gone.
    void alertDeletedElsewhereLeavesTheChart()
    {
        // The change is made in another dialog and not through the page, so it can reach the
        // charts only by way of the alert store. Two charts are open, and both must drop the line.
        logIn();
        PriceAlertStore &alerts = m_context->get<PriceAlertStore>();
        QCoro::waitFor(alerts.setAlert(QStringLiteral("sh600000"), QStringLiteral("up"), 9));
        KLinePage *page = openFilled();
        QVERIFY(page);
        page->cycleDualView();
        QCOMPARE(page->state().secondaryController->alerts().size(), 1);
        AlertListDialog *list = AlertListDialog::show(page, alerts.loadAlerts(), {}, {}, true);
        // Read before the click, since the row is found by the id of its alert.
        const QString id = alerts.loadAlerts().first().id;
        QTest::mouseClick(list->rowWidget(id)->findChild<QToolButton *>(QStringLiteral("rowDelete")), Qt::LeftButton);
        // Once the list has emptied, the charts are checked without a further wait: they follow
        // the same change of the store.
        QVERIFY(waitUntil([&] { return list->alerts().isEmpty(); }));
        QVERIFY(page->state().mainController->alerts().isEmpty());
        QVERIFY(page->state().secondaryController->alerts().isEmpty());
        QVERIFY(!page->mainColumn()->overlaySwitches()->alertSwitch()->isLit());
        list->dismiss();
    }

    // A dragged line moves on both charts at each move; its price is stored at
    // most once per interval and at the release, the last drawn one.
    void draggedLineIsWrittenSparingly()
    {
        // Separates what is drawn from what is stored: each mouse move changes both charts, while
        // the number of storage writes stays small.
        logIn();
        PriceAlertStore &alerts = m_context->get<PriceAlertStore>();
        const double last = m_server->sessions().charts().series(QStringLiteral("sh600000"), 3).bars().last().B.C;
        QCoro::waitFor(alerts.setAlert(QStringLiteral("sh600000"), QStringLiteral("up"), last));
        KLinePage *page = openFilled();
        QVERIFY(page);
        page->cycleDualView();
        ChartViewController &c = *page->state().mainController;
        ChartViewController &second = *page->state().secondaryController;
        KLineChartView *view = page->mainPane()->chartView();
        QVERIFY(waitUntil([&] { return view->isVisible(); }));
        // Paints the chart, so that the controller has the geometry from which the row of the line
        // is computed.
        view->grab();
        // Started after the alert was set, so the count covers just the writes of the drag.
        const auto writes = logWrites(m_fixture->dir.filePath(QStringLiteral("other.json")));
        const ChartGeometry &g = c.geometry();
        // The row is worked out from the geometry before the drag starts and kept as a plain
        // number; the moves below are relative to it.
        const int lineY = int(g.top + (1 - (last - g.minPrice) / (g.maxPrice - g.minPrice)) * g.mainHeight);
        const int x = view->width() / 3;
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(x, lineY));
        for (int i = 1; i <= 100; ++i) {
            QTest::mouseMove(view, QPoint(x, lineY - i));
            // Checked after each move without running the event loop, so the second chart has to
            // follow synchronously.
            QCOMPARE(second.alerts().first().price, c.alerts().first().price);
        }
        const double drawn = c.alerts().first().price;
        QVERIFY(drawn > last);
        // The first write comes back while the drag goes on: the line stays where it is drawn.
        QTest::qWait(30);
        // A write carries an older price than the one now drawn. When its result comes back during
        // the drag, it must not pull the line back.
        QCOMPARE(c.alerts().first().price, drawn);
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(x, lineY - 100));
        QTest::qWait(30);
        // One write may go out during the drag and one at the release; a hundred moves must not
        // lead to a hundred writes.
        QVERIFY(writes->count(storedAlerts) <= 2);
        QCOMPARE(alerts.alertsForCode(QStringLiteral("sh600000")).first().price, drawn);
        QCOMPARE(c.alerts().first().price, drawn);
        QCOMPARE(second.alerts().first().price, drawn);
        // Reads the last stored JSON text, which shows that the final price was written out and
        // does not merely exist in memory.
        const QJsonArray stored = QJsonDocument::fromJson(writes->last(storedAlerts).toUtf8()).array();
        QCOMPARE(stored.first().toObject().value(QStringLiteral("price")).toDouble(), drawn);
    }

    // ---------------------------------------------------------------- help

    void helpSheetScrollsUnderItsHeader()
    {
        // A low window makes the help text longer than its room, so that it has to scroll. The
        // sheet may take 85 % of the height, here 0.85 * 420 = 357 pixels.
        m_window->resize(900, 420);
        KLinePage *page = open(pufaLocation);
        QVERIFY(page);
        QVERIFY(waitUntil([&] { return page->isVisible(); }));
        const int depth = router().depth();
        QTest::mouseClick(page->mainPane()->helpButton(), Qt::LeftButton);
        auto *sheet = qobject_cast<BottomSheet *>(page->openOverlay());
        QVERIFY(sheet);
        auto *help = qobject_cast<ChartHelpSheet *>(sheet->content());
        QVERIFY(help);
        QVERIFY(waitUntil([&] { return help->isVisible(); }));
        QVERIFY(sheet->panel()->height() <= int(0.85 * m_window->height()));
        QScrollBar *bar = help->scrollArea()->verticalScrollBar();
        // A maximum above 0 means that there is something to scroll; otherwise the header check
        // below would prove nothing.
        QVERIFY(bar->maximum() > 0);
        // Measured in the sheet's coordinates before scrolling to the end. The same position
        // afterwards shows that the header lies outside the scrolled part.
        const QPoint headerAt = help->header()->mapTo(sheet, QPoint());
        bar->setValue(bar->maximum());
        QCOMPARE(help->header()->mapTo(sheet, QPoint()), headerAt);
        QVERIFY(help->closeButton()->isVisible());

        // Tall enough: as tall as its content, and still within 85 %.
        m_window->resize(900, 1600);
        // The layout follows the resize later. When the scroll range is 0, the whole text fits.
        QVERIFY(waitUntil([&] { return help->scrollArea()->verticalScrollBar()->maximum() == 0; }));
        QVERIFY(sheet->panel()->height() <= int(0.85 * m_window->height()));
        QVERIFY(!saveScreenshot(m_window->grab().toImage(), QStringLiteral("chart_help")).isEmpty());

        // The close button closes the sheet alone.
        QPointer<BottomSheet> gone(sheet);
        // The sheet deletes itself through the event loop, whereas the page and the router depth
        // must stay as they were before it opened.
        QTest::mouseClick(help->closeButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !gone; }));
        QCOMPARE(currentPage(), page);
        QCOMPARE(router().depth(), depth);
    }

private:
    // The push body for a single candle from 10 to 11. It is used where any valid data will do to
    // make the store notify its listeners after the page has gone.
    QString fixturesBars() const
    {
        return QString::fromUtf8(chartPushWriter::bars({barOf(10, 11)}));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc include belongs at the end
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestKLinePage)
#include "test_kline_page.moc"
