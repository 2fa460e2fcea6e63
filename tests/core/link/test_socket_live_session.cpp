// A signed-in user against a devserver that behaves like the real server:
// both channels announced, chart data for the focused stock, live increments.

#include "chart/data/ChanDataStore.h"
#include "chart/data/ChartMerger.h"
#include "core/app/AppUpdateInfo.h"
#include "core/base/Log.h"
#include "core/session/UserSession.h"
#include "devserver/ChartSeries.h"
#include "devserver/DevCaptcha.h"
#include "tests/core/SocketFixture.h"
#include "tests/support/TestSupport.h"

#include <QTest>

namespace {
const QStringList levels{"0", "1", "2", "3"};

bool isChartPushName(const QString &action)
{
    for (const char *kind : {"AllChanBars", "LastChangedKLine", "FenXing", "ZhongShu", "LastWGHT", "UpdateBuyALL"})
        if (action.startsWith(QLatin1String(kind)))
            return true;
    return false;
}
} // namespace

class TestSocketLiveSession : public QObject {
    Q_OBJECT

    std::unique_ptr<SocketFixture> m_fx;
    SocketService &socket() { return m_fx->socket(); }
    DevServer &server() { return *m_fx->server; }
    DevConnection *control() { return server().lastConnection("/ws"); }
    DevConnection *data() { return server().lastConnection("/data"); }

    // Logged in through the user session, with the data channel authenticated on both sides.
    bool logIn()
    {
        UserSession &user = m_fx->context->get<UserSession>();
        if (!outcomeOf(user.login("13800000000", "123456", devCaptchaAnswer)).ok())
            return false;
        return waitUntil([&] {
            const DevSessions::Session *session = control() ? server().sessions().session(control()) : nullptr;
            return socket().dataOpen() && session && data() && server().sessions().chartChannel(*session) == data();
        });
    }

private slots:
    void init()
    {
        m_fx = std::make_unique<SocketFixture>();
        Timings::current().loginBeforeSend = 10ms;
        Timings::current().dataConnectAfterLogin = 10ms;
        server().installDefaultHandlers();
        server().setOpenSuccessOnData(true);
    }
    void cleanup() { m_fx.reset(); }

    void focusFillsEveryLevelFromTheDataChannelAndIncrementsAreBatched()
    {
        QVERIFY(logIn());
        ChanDataStore &store = socket().chartStore();
        QCoro::waitFor(socket().focusCode("600000", false));
        QVERIFY(waitUntil([&] { return !store.signalList(QStringLiteral("600000")).isEmpty(); }));
        for (const QString &level : levels) {
            const auto snapshot = store.lookupChartData(QStringLiteral("600000"), level);
            QVERIFY2(snapshot, qPrintable(level));
            QCOMPARE(snapshot->bars->size(), server().sessions().charts().series("sh600000", level.toInt()).bars().size());
            QVERIFY(!snapshot->points->isEmpty());
            QVERIFY(!snapshot->zones->isEmpty());
            QVERIFY(snapshot->weighting.isString());
            QVERIFY(data()->sentActions().contains("AllChanBars-" + level));
        }
        for (const QString &action : control()->sentActions())
            QVERIFY2(!isChartPushName(action), qPrintable(action));

        // Live increments: several pushes per level in each merge window. Slow
        // enough that no two 1-minute bars open within one window: each push
        // carries only the newest bar, and the merger keeps only the newest push.
        LogCapture log;
        const qsizetype sentBefore = data()->sentActions().count("LastChangedKLine-0");
        bool sawBuffered = false;
        server().sessions().setIncrementInterval(30);
        QVERIFY(waitUntil([&] {
            const QStringList keys = socket().chartMerger().bufferedKeys();
            sawBuffered = sawBuffered || keys == QStringList({"sh600000_0", "sh600000_1", "sh600000_2", "sh600000_3"});
            return data()->sentActions().count("LastChangedKLine-0") - sentBefore >= 40;
        }));
        server().sessions().setIncrementInterval(0);
        QVERIFY(waitUntil([&] { return !socket().chartMerger().isArmed(); }));
        QVERIFY(sawBuffered);
        const qsizetype pushed = data()->sentActions().count("LastChangedKLine-0") - sentBefore;
        const qsizetype merged = log.count("[chanData] 600000_0 LastChangedKLine: +");
        QVERIFY2(merged >= 1 && merged * 2 <= pushed, qPrintable(QString("%1 merges of %2 pushes").arg(merged).arg(pushed)));
        for (const QString &action : control()->sentActions())
            QVERIFY2(!isChartPushName(action), qPrintable(action));

        // The newest of each batch won: the store ends where the server's series is.
        // A batch that held two new bars keeps only the newer (the merger keeps the
        // newest push per key), which a slow run can provoke on the fastest level.
        for (const QString &level : levels) {
            const ChartSeries &series = server().sessions().charts().series("sh600000", level.toInt());
            const auto snapshot = store.lookupChartData(QStringLiteral("600000"), level);
            QVERIFY2(snapshot->bars->size() <= series.bars().size() && snapshot->bars->size() >= series.bars().size() - 2,
                     qPrintable(QString("%1 bars against %2").arg(snapshot->bars->size()).arg(series.bars().size())));
            QCOMPARE(snapshot->bars->last().I, series.bars().last().I);
            QCOMPARE(snapshot->bars->last().B.C, series.bars().last().B.C);
            QCOMPARE(snapshot->points->size(), series.points().size());
        }
    }

    void versionPushAndKickOverTheLiveLink()
    {
        QVERIFY(logIn());
        std::optional<AppUpdateInfo> update;
        int kicked = 0;
        socket().onUpdateAvailable = [&](const AppUpdateInfo &info) { update = info; };
        socket().onKicked = [&] { ++kicked; };

        control()->push(pushOf("GetVersion", QJsonValue("{\"appVersion\":\"2.6.0\",\"downloadUrl\":\"https://example.com/app\"}")));
        QVERIFY(waitUntil([&] { return update.has_value(); }));
        QCOMPARE(update->appVersion.value_or(""), "2.6.0");
        QVERIFY(!update->force);
        QVERIFY(socket().connected() && socket().dataOpen()); // an offered update leaves the link as it is

        DevConnection *controlChannel = control();
        DevConnection *dataChannel = data();
        controlChannel->push(pushOf("TwoLogin", QJsonValue(QString())));
        QVERIFY(waitUntil([&] { return kicked == 1; }));
        QVERIFY(!socket().connected());
        QVERIFY(!socket().loggedIn());
        QVERIFY(!socket().dataOpen());
        QVERIFY(waitUntil([&] { return !controlChannel->isOpen() && !dataChannel->isOpen(); }));
        QTest::qWait(100);
        QCOMPARE(kicked, 1);
        QCOMPARE(server().connections("/ws").size(), 1);
        QCOMPARE(server().connections("/data").size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSocketLiveSession)
#include "test_socket_live_session.moc"
