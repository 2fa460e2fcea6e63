#include "chart/data/ChanDataStore.h"
#include "chart/page/KLinePage.h"
#include "chart/page/KLineChipButton.h"
#include "chart/page/KLinePeriodBar.h"
#include "chart/page/SignalPanel.h"
#include "core/app/AppContext.h"
#include "core/app/Router.h"
#include "core/base/Settings.h"
#include "core/base/Timings.h"
#include "core/link/SocketService.h"
#include "core/ui/LineLimitedLabel.h"
#include "core/ui/Theme.h"
#include "core/ui/TintedBadge.h"
#include "screens/ai/AiAnalysisPage.h"
#include "tests/support/Screenshots.h"
#include "tests/support/UserScreensFixture.h"

#include <QLabel>
#include "core/ui/TextLinkButton.h"
#include <QTest>

using namespace std::chrono_literals;

class TestSignalPanel : public QObject {
    Q_OBJECT

    std::unique_ptr<UserScreensFixture> m_fixture;
    DevServer *m_server = nullptr;

    Router &router() { return m_fixture->router(); }
    SocketService &socket() { return m_fixture->socket(); }

    void logIn()
    {
        const std::optional<QString> error = m_fixture->logIn();
        QVERIFY2(!error, qPrintable(error.value_or(QString())));
    }

    KLinePage *openFilled(const QString &location)
    {
        router().push(location);
        auto *page = qobject_cast<KLinePage *>(router().currentPage());
        if (!page || !waitUntil([&] { return !page->state().mainLoading && page->state().mainController->barCount() > 0; }))
            return nullptr;
        return page;
    }

    // What the devserver's series of this level say, through the same rules.
    SignalPanelValues expectedFor(const QString &code, int level)
    {
        const ChartSeries &series = m_server->sessions().charts().series(code, level);
        return signalPanelValues(series.points(), QJsonValue(series.weighting()), socket().chartStore().signalList(code));
    }

    // The panel's widgets show the values.
    static void checkShown(SignalPanel *panel, const SignalPanelValues &v)
    {
        // The points and the hint arrive after the bars that end the loading.
        QVERIFY(waitUntil([&] { return panel->values() == v; }));
        QVERIFY(v.current);
        QVERIFY(panel->currentBadge()->isVisible());
        QVERIFY(!panel->noSignalLabel()->isVisible());
        QCOMPARE(panel->currentBadge()->text(), v.current->text);
        QCOMPARE(panel->currentBadge()->colour(), v.current->colour);
        QCOMPARE(panel->fractalCountLabel()->text(), QString::number(v.fractalCount) + QStringLiteral(" 个分型"));
        QCOMPARE(panel->fractalBadge()->isVisible(), v.fractalMark);
        QCOMPARE(panel->trendBadge()->isVisible(), v.trendMark);
        QCOMPARE(panel->priceBadge()->isVisible(), v.priceMark);
        QCOMPARE(panel->noDivergenceLabel()->isVisible(), !v.fractalMark && !v.trendMark && !v.priceMark);
        QVERIFY(v.gridText);
        QVERIFY(panel->gridLabel()->isVisible());
        QCOMPARE(panel->gridLabel()->fullText(), *v.gridText);
        QVERIFY(!panel->noGridLabel()->isVisible());
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<UserScreensFixture>(QSize(900, 820));
        m_server = &m_fixture->server();
    }

    void cleanup() { m_fixture.reset(); }

    void showsTheSeriesOfTheShownPeriod()
    {
        logIn();
        KLinePage *page = openFilled(QStringLiteral("/kline?code=sh600519&name=%E8%B4%B5%E5%B7%9E%E8%8C%85%E5%8F%B0"));
        QVERIFY(page);
        SignalPanel *panel = page->signalPanel();
        QVERIFY(panel->isVisible());

        // The seeded daily current point: a C2 with both marks and the MACD flag.
        const SignalPanelValues daily = expectedFor(QStringLiteral("sh600519"), 3);
        QVERIFY(daily.current->text.endsWith(QStringLiteral("C2")));
        QVERIFY(daily.fractalMark && daily.trendMark && daily.priceMark);
        QVERIFY(daily.gridText->startsWith(QStringLiteral("1d 网格")));
        checkShown(panel, daily);
        // The shared lists of the controller, not copies of them.
        QCOMPARE(page->state().mainController->snapshot()->points.get(),
                 socket().chartStore().lookupChartData(QStringLiteral("sh600519"), QStringLiteral("3"))->points.get());

        QTest::mouseClick(page->periodBar()->button(QStringLiteral("5m")), Qt::LeftButton);
        const SignalPanelValues fiveMinutes = expectedFor(QStringLiteral("sh600519"), 1);
        QVERIFY(fiveMinutes != daily);
        checkShown(panel, fiveMinutes);
        QTest::mouseClick(page->periodBar()->button(QStringLiteral("1d")), Qt::LeftButton);
        checkShown(panel, daily);
    }

    // Without a quote the page rebuilds only when the bars end the loading;
    // the points and hint that follow them still reach the panel.
    void structuresAfterTheFirstBarsStillShow()
    {
        Settings::current().quoteUrl = QStringLiteral("http://127.0.0.1:1");
        logIn();
        KLinePage *page = openFilled(QStringLiteral("/kline?code=sh600519&name=m"));
        QVERIFY(page);
        checkShown(page->signalPanel(), expectedFor(QStringLiteral("sh600519"), 3));
    }

    void aiEntryOpensTheStocksAnalysis_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("code");
        QTest::newRow("name with &") << "/kline?code=sh600000&name=A%26B%3DC" << "AI分析 - A&B=C" << "sh600000";
        // A switched stock's route has no name: the shown one, from the quote, goes along.
        QTest::newRow("no name in the route") << "/kline?code=sz000001" << "AI分析 - 平安银行" << "sz000001";
    }
    void aiEntryOpensTheStocksAnalysis()
    {
        logIn();
        QFETCH(QString, location);
        KLinePage *page = openFilled(location);
        QVERIFY(page);
        QVERIFY(waitUntil([&] { return !page->state().name.isEmpty(); }));
        QTest::mouseClick(page->signalPanel()->aiButton(), Qt::LeftButton);
        auto *ai = qobject_cast<AiAnalysisPage *>(router().currentPage());
        QVERIFY(ai);
        QTEST(ai->titleLabel()->text(), "title");
        QTEST(ai->state().code, "code");
    }

    void broadcastsEntryRunsTheSharedHook()
    {
        int opened = 0;
        KLinePageSources sources;
        sources.openMarketBroadcasts = [&opened] { ++opened; };
        KLinePage page(QStringLiteral("sh600000"), QStringLiteral("浦发银行"), std::move(sources));
        page.resize(800, 700);
        page.show();
        QVERIFY(waitUntil([&] { return page.signalPanel()->broadcastsButton()->isVisible(); }));
        QTest::mouseClick(page.signalPanel()->broadcastsButton(), Qt::LeftButton);
        QCOMPARE(opened, 1);
    }

    // Last: the theme holds for the rest of the run.
    void screenshotWithEveryBadge()
    {
        Theme::apply(*qApp);
        logIn();
        KLinePage *page = openFilled(QStringLiteral("/kline?code=sh600519&name=%E8%B4%B5%E5%B7%9E%E8%8C%85%E5%8F%B0"));
        QVERIFY(page);
        QVERIFY(waitUntil([&] { return page->signalPanel()->priceBadge()->isVisible(); }));
        QVERIFY(!saveScreenshot(m_fixture->window->grab().toImage(), QStringLiteral("kline_signal_panel")).isEmpty());
    }
};

QTEST_MAIN(TestSignalPanel)
#include "test_signal_panel.moc"
