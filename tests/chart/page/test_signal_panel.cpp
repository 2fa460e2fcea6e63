/*
 * Runs the real chart page against an in-process dev server and checks what its signal panel shows
 * for the pushed points, grid hints and signals. Most tests log in, open a page through the
 * router, wait until its bars are loaded and then compare the visible labels with the server's
 * seeded series or with bodies the test pushes itself. The page and its pushes work
 * asynchronously, so results are waited for before plain checks read them. Each test gets a fresh
 * fixture. The two entry buttons and a screenshot are covered at the end.
 */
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
#include "tests/chart/ChartPushFixtures.h"
#include "tests/support/OnScreen.h"
#include "tests/support/Screenshots.h"
#include "tests/support/UserScreensFixture.h"

#include <QLabel>
#include "core/ui/TextLinkButton.h"
#include <QTest>

using namespace std::chrono_literals;

// Qt Test runs the private slots in declaration order and calls a slot once per row of its _data
// sibling. The helpers above the slots section are plain members, so they are not run as tests.
class TestSignalPanel : public QObject {
    Q_OBJECT

    std::unique_ptr<UserScreensFixture> m_fixture;
    // Not owned: it points into m_fixture, so it is valid only from init() until cleanup().
    DevServer *m_server = nullptr;

    Router &router() { return m_fixture->router(); }
    SocketService &socket() { return m_fixture->socket(); }

    // An error from the fixture becomes the failure message; no value means success.
    void logIn()
    {
        const std::optional<QString> error = m_fixture->logIn();
        QVERIFY2(!error, qPrintable(error.value_or(QString())));
    }

    // QVERIFY needs a void function, so failure is reported as null and the caller checks it. Bars
    // must be present as well as loading finished, so tests start from a filled chart. Points,
    // hint and signals may still be on their way at this point.
    KLinePage *openFilled(const QString &location)
    {
        router().push(location);
        auto *page = qobject_cast<KLinePage *>(router().currentPage());
        if (!page || !waitUntil([&] { return !page->state().mainLoading && page->state().mainController->barCount() > 0; }))
            return nullptr;
        return page;
    }

    // Goes from the newest "/ws" connection to its session and from there to that session's chart
    // connection. Null when the connection has no session.
    DevConnection *chartChannel()
    {
        const DevSessions::Session *s = m_server->sessions().session(m_server->lastConnection(QStringLiteral("/ws")));
        return s ? m_server->sessions().chartChannel(*s) : nullptr;
    }

    // The focus is answered with the bars alone: the structures come from the test.
    void focusPushesBarsOnly()
    {
        // Install this before the page opens, because the pushes answer its focus request. Of the
        // full set of pushes for the code, only actions starting with "AllChanBars-" go out, so
        // seeded points and hints can't mix with those a test pushes.
        m_server->setHandler(QStringLiteral("FocusCode"), [this](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, true, QJsonValue(QStringLiteral("ok")));
            for (const NetSocketMessage &push : m_server->sessions().charts().fullPushes(m.Code.value_or(QString())))
                if (push.DoAction.startsWith(QLatin1String("AllChanBars-")))
                    c.push(push);
        });
    }

    // The code is fixed, so the page under test must show sh600000 and its chart channel must
    // already be open.
    void pushToPage(const QString &action, const QJsonValue &body)
    {
        NetSocketMessage push;
        push.DoAction = action;
        push.Code = QStringLiteral("sh600000");
        push.Body = body;
        chartChannel()->push(push);
    }

    // The devserver's seeded daily series of the marked stock, as the panel shows it.
    static void checkMarkedDaily(SignalPanel *panel, qsizetype points)
    {
        // Only these three conditions are waited for; the checks below read the panel once. The
        // count text is built from the argument, so 3 points give "3 个分型".
        QVERIFY(waitUntil([&] {
            return panel->gridLabel()->isVisible() && panel->priceBadge()->isVisible()
                   && panel->fractalCountLabel()->text() == QString::number(points) + QStringLiteral(" 个分型");
        }));
        QVERIFY(panel->currentBadge()->isVisible());
        QVERIFY(panel->currentBadge()->text().startsWith(QStringLiteral("正在走")));
        QVERIFY(panel->currentBadge()->text().endsWith(QStringLiteral("C2")));
        QVERIFY(panel->fractalBadge()->isVisible() && panel->trendBadge()->isVisible());
        QVERIFY(!panel->noDivergenceLabel()->isVisible());
        QVERIFY(panel->gridLabel()->text().startsWith(QStringLiteral("1d 网格")));
    }

    // A fractal point of the fixture: red (Q) or green, its label, marks and MACD flag.
    static QJsonObject point(qint64 bar, bool red, const QString &label, const QString &marks = {}, bool macd = false)
    {
        // The fixture's flag is the opposite of red, hence the negation. Empty marks leave the
        // value set by the fixture.
        ChanPoint p = fixtures::chanPoint(bar, !red, label);
        p.H = macd;
        if (!marks.isEmpty())
            p.S3 = marks;
        return fixtures::object(chartPushWriter::chanPoint(p));
    }

    // What the panel shows: its badges and texts, in reading order.
    static QStringList shownTexts(SignalPanel *panel)
    {
        // Hidden labels are skipped, so one list comparison catches both a missing text and one
        // that should not be there. The order here is the order expected in the "shown" column.
        QStringList out;
        for (QLabel *label : std::initializer_list<QLabel *>{panel->currentBadge(), panel->noSignalLabel(), panel->fractalCountLabel(),
                                                             panel->fractalBadge(), panel->trendBadge(), panel->priceBadge(),
                                                             panel->noDivergenceLabel(), panel->gridLabel(), panel->noGridLabel()})
            if (label->isVisible())
                out.append(label->text());
        return out;
    }

private slots:
    // Runs before every test and every data row, so handlers and pushed data of one row don't
    // reach the next.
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
        const qsizetype dailyPoints = m_server->sessions().charts().series(QStringLiteral("sh600519"), 3).points().size();
        // The series number 3 goes with the "1d" button and 1 with "5m".
        checkMarkedDaily(panel, dailyPoints);
        // The shared lists of the controller, not copies of them.
        QCOMPARE(page->state().mainController->snapshot()->points.get(),
                 socket().chartStore().lookupChartData(QStringLiteral("sh600519"), QStringLiteral("3"))->points.get());

        QTest::mouseClick(page->periodBar()->button(QStringLiteral("5m")), Qt::LeftButton);
        const qsizetype fivePoints = m_server->sessions().charts().series(QStringLiteral("sh600519"), 1).points().size();
        // Once the hint has switched to 5m, the count and the current badge are read without
        // waiting, so they must have changed by then too.
        QVERIFY(waitUntil([&] { return panel->gridLabel()->text().startsWith(QStringLiteral("5m 网格")); }));
        QCOMPARE(panel->fractalCountLabel()->text(), QString::number(fivePoints) + QStringLiteral(" 个分型"));
        QVERIFY(panel->currentBadge()->text().startsWith(QStringLiteral("正在走")));
        QTest::mouseClick(page->periodBar()->button(QStringLiteral("1d")), Qt::LeftButton);
        checkMarkedDaily(panel, dailyPoints);
    }

    // Without a quote the page rebuilds only when the bars end the loading;
    // the points and hint that follow them still reach the panel.
    void structuresAfterTheFirstBarsStillShow()
    {
        // Must be set before the page opens: an answered quote could rebuild the page and so hide
        // a panel that misses the late points.
        Settings::current().quoteUrl = QStringLiteral("http://127.0.0.1:1");
        logIn();
        KLinePage *page = openFilled(QStringLiteral("/kline?code=sh600519&name=m"));
        QVERIFY(page);
        checkMarkedDaily(page->signalPanel(), m_server->sessions().charts().series(QStringLiteral("sh600519"), 3).points().size());
    }

    // The server's hint keeps its lines: each line break starts a line of the panel.
    void theGridHintKeepsItsLineBreaks()
    {
        logIn();
        KLinePage *page = openFilled(QStringLiteral("/kline?code=sh600519&name=m"));
        QVERIFY(page);
        LineLimitedLabel *grid = page->signalPanel()->gridLabel();
        QVERIFY(waitUntil([&] { return grid->isVisible() && grid->fullText().startsWith(QStringLiteral("1d 网格")); }));
        // Gives pending layout events time to run, since the shown text, line count and height are
        // read once below.
        QTest::qWait(20);
        const QStringList lines = grid->text().split(u'\n');
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith(QStringLiteral("1d 网格: 间距 ")));
        QVERIFY(lines[1].startsWith(QStringLiteral("支撑 ")));
        QVERIFY(lines[2].startsWith(QStringLiteral("压力 ")));
        QCOMPARE(shownTextLines(grid), 3);
        QVERIFY(grid->height() >= 3 * grid->fontMetrics().lineSpacing());
    }

    // Fixtures pushed over the bars: what the panel shows for each.
    void showsWhatTheFixtureHolds_data()
    {
        // The points are pushed as JSON text, the weighting as the raw value. No signal texts
        // means no signal push, and an invalid colour skips the colour check.
        QTest::addColumn<QJsonArray>("points");
        QTest::addColumn<QJsonValue>("weighting");
        QTest::addColumn<QStringList>("signalTexts");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QColor>("badgeColour");
        const QColor red(0xEF, 0x44, 0x44), green(0x00, 0xC8, 0x53);
        // The current badge comes from the last point but one: here red C2 at bar 5, although a
        // point at bar 10 follows. It wins over the pushed signal. The hint loses everything up to
        // its first dot, so "2.网格" shows as "网格".
        QTest::newRow("red C2, both marks, MACD")
            << QJsonArray{point(0, false, "C1"), point(5, true, "C2", "▼▼", true), point(10, false, "")}
            << QJsonValue("2.网格: 间距 0.50\n支撑 10.00\n压力 12.00") << QStringList{"5分钟一卖 12.00"}
            << QStringList{"正在走红C2", "3 个分型", "分型✓", "趋势✓", "价格✓", "网格: 间距 0.50\n支撑 10.00\n压力 12.00"} << red;
        // The cut is at the first dot even inside a number: "12.5 网格" shows as "5 网格".
        QTest::newRow("green E2, second mark only")
            << QJsonArray{point(0, true, "C1"), point(5, false, "E2", "▽▼"), point(10, true, "")} << QJsonValue("12.5 网格")
            << QStringList{} << QStringList{"正在走绿E2", "3 个分型", "价格✓", "5 网格"} << green;
        // The same marks and flag as C2 in the first row, but B1 keeps only "分型✓". A hint that is
        // a number rather than a string shows as "暂无".
        QTest::newRow("MACD flag of another label")
            << QJsonArray{point(5, true, "B1", "▼▼", true), point(10, false, "")} << QJsonValue(3) << QStringList{}
            << QStringList{"正在走红B1", "2 个分型", "分型✓", "暂无"} << red;
        // One point is too few for a current one, so the last signal of the list takes the badge:
        // the buy, in green, and not the earlier sell.
        QTest::newRow("one point, the latest signal a buy")
            << QJsonArray{point(5, true, "C2", "▼▼", true)} << QJsonValue("") << QStringList{"5分钟一卖 11.00", "5分钟二买 10.20"}
            << QStringList{"5分钟二买 10.20", "1 个分型", "无", "暂无"} << green;
        QTest::newRow("no points, a sell") << QJsonArray{} << QJsonValue("网格") << QStringList{"30分钟三卖 12.00"}
                                           << QStringList{"30分钟三卖 12.00", "0 个分型", "无", "网格"} << red;
        // Nothing but empty bodies is pushed, so each placeholder shows, and the invalid colour
        // leaves the badge colour unchecked.
        QTest::newRow("nothing") << QJsonArray{} << QJsonValue() << QStringList{}
                                 << QStringList{"暂无信号", "0 个分型", "无", "暂无"} << QColor();
        // Five lines are sent and four are shown, the fourth ending in an ellipsis.
        QTest::newRow("a long hint stops at four lines")
            << QJsonArray{point(0, false, "C1"), point(5, true, "S2"), point(10, false, "")}
            << QJsonValue("网格提示\n第一行\n第二行\n第三行\n第四行") << QStringList{}
            << QStringList{"正在走红S2", "3 个分型", "无", "网格提示\n第一行\n第二行\n第三行…"} << red;
    }
    void showsWhatTheFixtureHolds()
    {
        QFETCH(QJsonArray, points);
        QFETCH(QJsonValue, weighting);
        QFETCH(QStringList, signalTexts);
        QFETCH(QStringList, shown);
        QFETCH(QColor, badgeColour);
        // Has to come before the login and the page, or the seeded structures would be pushed as
        // well.
        focusPushesBarsOnly();
        logIn();
        KLinePage *page = openFilled(QStringLiteral("/kline?code=sh600000&name=m"));
        QVERIFY(page);
        SignalPanel *panel = page->signalPanel();
        pushToPage(QStringLiteral("FenXingPoints-3"), fixtures::text(points));
        pushToPage(QStringLiteral("LastWGHT-3"), weighting);
        if (!signalTexts.isEmpty()) {
            QJsonArray items;
            // The panel drops the part up to the comma: "7,5分钟二买 10.20" shows as "5分钟二买 10.20".
            for (const QString &text : signalTexts)
                items.append(QStringLiteral("7,") + text);
            pushToPage(QStringLiteral("UpdateBuyALL"), fixtures::text(items));
        }
        QVERIFY2(waitUntil([&] { return shownTexts(panel) == shown; }), qPrintable(shownTexts(panel).join(" | ")));
        if (badgeColour.isValid())
            QCOMPARE(panel->currentBadge()->colour(), badgeColour);
        // Each line must fit the width without wrapping: two line breaks must give exactly three
        // drawn lines.
        if (panel->gridLabel()->isVisible())
            QCOMPARE(shownTextLines(panel->gridLabel()), int(panel->gridLabel()->text().count(u'\n')) + 1);
    }

    void aiEntryOpensTheStocksAnalysis_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("code");
        // The escapes %26 and %3D stand for "&" and "=". The name must survive both routes whole,
        // not end at the "&".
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
        // In the row without a name it arrives later with the quote, and the click passes on
        // whatever name is shown at that moment.
        QVERIFY(waitUntil([&] { return !page->state().name.isEmpty(); }));
        QTest::mouseClick(page->signalPanel()->aiButton(), Qt::LeftButton);
        auto *ai = qobject_cast<AiAnalysisPage *>(router().currentPage());
        QVERIFY(ai);
        QTEST(ai->titleLabel()->text(), "title");
        QTEST(ai->state().code, "code");
    }

    // Builds the page directly, without router or login, so that the hook can be replaced by a
    // counter. The counter is declared before the page and outlives the lambda that refers to it.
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
        // The price badge depends on the pushed points, so waiting for it keeps the picture from
        // being taken with bars alone.
        QVERIFY(waitUntil([&] { return page->signalPanel()->priceBadge()->isVisible(); }));
        QVERIFY(!saveScreenshot(m_fixture->window->grab().toImage(), QStringLiteral("kline_signal_panel")).isEmpty());
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestSignalPanel)
#include "test_signal_panel.moc"
