// A signed-in user against a devserver that misbehaves on purpose: replies
// that come late, twice, with an unknown id or cut short, a server that goes
// silent, closes during Login or DataAuth, refuses a reconnect, or pushes
// faster than the UI thread can draw. After each the link must be usable
// again and nothing the user had may be lost.

#include "chart/data/ChanDataStore.h"
#include "chart/data/ChartMerger.h"
#include "core/base/Log.h"
#include "core/session/UserSession.h"
#include "devserver/DevCaptcha.h"
#include "devserver/DevFaults.h"
#include "tests/core/SocketFixture.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using Fault = DevFaults::Reply;
// Lets QTest hold the fault in a cell of its data table.
Q_DECLARE_METATYPE(DevFaults::Reply)

namespace {
const QString phone = QStringLiteral("13800000000");
}

// The tests arrange one fault each and then judge the recovery with the same two helpers: linkUp()
// for the state of both channels as client and server see it, and linkAnswers() for a real round
// trip.
class TestInjectedFaults : public QObject {
    Q_OBJECT

    std::unique_ptr<SocketFixture> m_fx;
    SocketService &socket() { return m_fx->socket(); }
    DevServer &server() { return *m_fx->server; }
    // Looked up afresh on each call, because a reconnect makes a new connection and a stored
    // pointer would still mean the old one. It may be null, which linkUp() allows for.
    DevConnection *control() { return server().lastConnection("/ws"); }
    DevConnection *data() { return server().lastConnection("/data"); }
    // Returns a copy of the server's list, so a test can keep it and compare it after the fault.
    QStringList accountCodes() { return server().sessions().accounts().byPhone(phone)->codes; }

    // Goes through UserSession and not the socket's own login, so the session's signed-in state is
    // covered too.
    bool loginAttempt() { return outcomeOf(m_fx->context->get<UserSession>().login(phone, "123456", devCaptchaAnswer)).ok(); }

    // Signed in, with the data channel authenticated on both sides.
    bool linkUp()
    {
        return waitUntil([&] {
            // Evaluated again at each poll. Without a control connection the session stays null,
            // and the chain of conditions stops before it is dereferenced.
            const DevSessions::Session *session = control() ? server().sessions().session(control()) : nullptr;
            return socket().connected() && socket().loggedIn() && socket().dataOpen() && session && data()
                && !session->phone.isEmpty() && server().sessions().chartChannel(*session) == data();
        }, 8000);
    }

    // A request on the link gets its reply.
    bool linkAnswers()
    {
        NetSocketMessage heart;
        heart.DoAction = QStringLiteral("Heart");
        heart.Body = QJsonValue(QString());
        return outcomeOf(socket().sendRequest(heart, 1000)).ok();
    }

private slots:
    void init()
    {
        m_fx = std::make_unique<SocketFixture>();
        Timings &t = Timings::current();
        t.loginBeforeSend = 10ms;
        t.dataConnectAfterLogin = 10ms;
        t.requestTimeout = 400ms;
        t.watchdogInterval = 100ms;
        t.heartbeatInterval = 60s; // beats only where a test asks for them
        t.dataHeartbeatInterval = 60s;
        t.dataAuthTimeout = 400ms;
        server().installDefaultHandlers();
        server().setOpenSuccessOnData(true);
        // Late replies take 600 ms, longer than the 400 ms default time-out and the 300 ms used in
        // misbehavingReplies(), so the request has been given up when they arrive.
        server().faults().setLateDelay(600);
    }
    void cleanup() { m_fx.reset(); }

    void misbehavingReplies_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("strayPushes"); // replies that arrive as pushes
        // A reply whose id matches no open request goes to the push listeners. A late one has lost
        // its request to the time-out, an unknown id never had one, and the second of two copies
        // comes after the first has closed it: one stray each. Silence and a message cut short
        // deliver nothing.
        QTest::newRow("no reply") << Fault::silent << false << 0;
        QTest::newRow("after its time-out") << Fault::late << false << 1;
        QTest::newRow("first with an unknown id") << Fault::unknownId << true << 1;
        QTest::newRow("twice") << Fault::twice << true << 1;
        QTest::newRow("cut short") << Fault::cutShort << false << 0;
    }
    void misbehavingReplies()
    {
        QFETCH(Fault, fault);
        QFETCH(bool, answered);
        QFETCH(int, strayPushes);
        QVERIFY(loginAttempt());
        QVERIFY(linkUp());
        int stray = 0;
        // The listener refers to the local counter, so it is removed at the end of the test while
        // the counter still exists.
        const auto remove = socket().addPushListener([&](const NetSocketMessage &m) {
            if (m.DoAction == QLatin1String("Heart"))
                ++stray;
        });
        LogCapture log;

        // Regular beats are 60 s apart, so the request below is the next Heart the server sees and
        // the fault falls on it.
        server().faults().inject(QStringLiteral("Heart"), fault);
        NetSocketMessage heart;
        heart.DoAction = QStringLiteral("Heart");
        heart.Body = QJsonValue(QString());
        const Outcome<NetSocketMessage> first = outcomeOf(socket().sendRequest(heart, 300));
        QCOMPARE(first.ok(), answered);
        if (!answered)
            QCOMPARE(*first.error, QStringLiteral("request timeout: Heart"));
        QVERIFY(waitUntil([&] { return stray == strayPushes; }, 2000));
        // Reaching the expected count does not show that it stops there; the extra 50 ms gives a
        // surplus reply time to turn up.
        QTest::qWait(50);
        QCOMPARE(stray, strayPushes);
        if (fault == Fault::cutShort)
            QCOMPARE(log.count(QStringLiteral("[PacketCodec] decode msg error: ")), 1);

        // The link goes on as before and holds nothing of the fault.
        QVERIFY(linkAnswers());
        QVERIFY(socket().connected() && socket().loggedIn() && socket().dataOpen());
        // A request that timed out must have left the table of open ones, and a message cut short
        // must not leave a partial one waiting for the rest.
        QCOMPARE(socket().pendingRequestCount(), 0);
        QCOMPARE(socket().incompleteMessageCount(), 0);
        remove();
    }

    void silentServerIsLeftAndRejoined()
    {
        // Here the beats are wanted: one every 40 ms with 40 ms for its reply, so that repeated
        // failures fit into the 4 s allowed below.
        Timings::current().heartbeatInterval = 40ms;
        Timings::current().heartbeatReplyTimeout = 40ms;
        Timings::current().openFallback = 50ms;
        QVERIFY(loginAttempt());
        QVERIFY(linkUp());
        // Both views of the subscriptions, the account on the server and the client's own codes,
        // are kept to be compared after the rejoin.
        const QStringList codes = accountCodes();
        const QString serverCodes = socket().serverCodes();
        LogCapture log;

        // The server keeps its silence until the client has logged the failed beats. Ending it
        // sooner could let a beat succeed and the client would never leave.
        server().setSilent(true);
        QVERIFY(waitUntil([&] { return log.count(QStringLiteral("[socket] ★ 心跳连续失败")) >= 1; }, 4000));
        server().setSilent(false);

        QVERIFY(linkUp());
        QVERIFY(linkAnswers());
        QCOMPARE(accountCodes(), codes);
        QCOMPARE(socket().serverCodes(), serverCodes);
    }

    void closeDuringLoginThenLoginAgain()
    {
        // The connection is made before the fault is laid, so the close answers the Login itself
        // and does not disturb the connecting.
        QVERIFY(outcomeOf(socket().ensureConnected()).value.value_or(false));
        server().faults().inject(QStringLiteral("Login"), Fault::close);
        QVERIFY(!loginAttempt());
        QVERIFY(!socket().loggedIn());
        // The watchdog brings the link back; a second attempt signs in.
        QVERIFY(waitUntil([&] { return socket().connected(); }));
        QVERIFY(loginAttempt());
        QVERIFY(linkUp());
        QVERIFY(m_fx->context->get<UserSession>().isLoggedIn());
        // The Login that was cut off must not be left waiting for a reply.
        QCOMPARE(socket().pendingRequestCount(), 0);
    }

    void closeDuringDataAuthReopensTheDataChannel()
    {
        // Laid before signing in, because the data channel opens by itself 10 ms after the login
        // and authenticates then.
        server().faults().inject(QStringLiteral("DataAuth"), Fault::close);
        QVERIFY(loginAttempt());
        QVERIFY(waitUntil([&] { return server().faults().injectedCount() == 1; }));
        // The watchdog opens a second data channel, which authenticates.
        QVERIFY(linkUp());
        // One channel was closed by the fault and one replaced it, each with its own DataAuth. A
        // higher number would mean needless reopening.
        QCOMPARE(server().connections("/data").size(), 2);
        QCOMPARE(server().receivedRequests("/data", "DataAuth").size(), 2);
        QVERIFY(linkAnswers());
    }

    void refusedReconnectThenAcceptedRestoresTheSession()
    {
        QVERIFY(loginAttempt());
        QVERIFY(linkUp());
        const QStringList codes = accountCodes();
        const QString serverCodes = socket().serverCodes();
        const int controlsBefore = int(server().connections("/ws").size());
        LogCapture log;

        // Refusing starts before the drop, so the first attempt to reconnect already meets it.
        QVERIFY(server().setRefuseConnections(true));
        control()->drop();
        // Two errors show that the client goes on trying after the first refusal, and the
        // unchanged count below that no attempt got through.
        QVERIFY(waitUntil([&] { return log.count(QStringLiteral("[socket] connect error (")) >= 2; }));
        QCOMPARE(int(server().connections("/ws").size()), controlsBefore);
        QVERIFY(server().setRefuseConnections(false));

        QVERIFY(linkUp());
        // The test does not sign in again itself: the link restores the session on its own, and
        // the log line confirms that path.
        QVERIFY(log.contains(QStringLiteral("✅ ReLogin 成功")));
        QCOMPARE(accountCodes(), codes);
        QCOMPARE(socket().serverCodes(), serverCodes);
        QVERIFY(linkAnswers());
    }

    void pushesFasterThanDrawingKeepTheMergerBounded()
    {
        QVERIFY(loginAttempt());
        QVERIFY(linkUp());
        const QStringList codes = {"sh600000", "sz000001", "sh600519", "sz000002",
                                   "sh601318", "sz300750", "sh600036", "sz000858"};
        ChartMerger &merger = socket().chartMerger();
        qsizetype mostBuffered = 0;
        int seen = 0;
        // Takes the buffer's size at each push, since a peak between two polls of waitUntil()
        // would otherwise go unseen.
        const auto remove = socket().addPushListener([&](const NetSocketMessage &m) {
            if (m.DoAction.startsWith(QLatin1String("LastChangedKLine"))) {
                ++seen;
                mostBuffered = std::max(mostBuffered, merger.bufferedKeys().size());
            }
        });

        constexpr int count = 20000;
        DevFaults::flood(*data(), server().sessions().charts(), codes, count);
        // The listener must see all 20000 pushes: merging may save drawing, but no message may get
        // lost on the way.
        QVERIFY(waitUntil([&] { return seen == count; }, 20000));
        QVERIFY(waitUntil([&] { return !merger.isArmed(); }));
        // One buffered increment per stock and level at most, whatever the rate.
        QVERIFY(mostBuffered <= codes.size() * 4);
        QCOMPARE(merger.bufferedKeys().size(), 0);
        // Bounding the buffer must not drop a chart: each of the 32 pairs of stock and level has
        // to be in the store.
        for (const QString &code : codes)
            for (const char *level : {"0", "1", "2", "3"})
                QVERIFY2(socket().chartStore().lookupChartData(code, QString::fromLatin1(level)),
                         qPrintable(code + "_" + level));
        QCOMPARE(socket().incompleteMessageCount(), 0);
        remove();
    }
};

QTEST_GUILESS_MAIN(TestInjectedFaults)
#include "test_injected_faults.moc"
