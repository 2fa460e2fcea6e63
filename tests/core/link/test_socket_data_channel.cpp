/*
 * Runs the socket service against an in-process development server and checks the life of its
 * second connection, the data channel on /data, beside the control channel on /ws. The channel
 * passes through stages the tests step through: the control channel connects, the session logs in
 * with a stored token, the data socket opens, and only the server's OpenSuccess makes it count as
 * open and starts DataAuth and the heartbeat. Intervals are shortened or stretched through the
 * shared Timings before the channel opens, so that one timer at a time decides the outcome. Checks
 * look at both ends, since client and server notice an opening or closing at different moments.
 */
#include "chart/data/ChanDataStore.h"
#include "chart/data/ChartMerger.h"
#include "core/base/Log.h"
#include "core/session/UserSession.h"
#include "devserver/DevCaptcha.h"
#include "tests/chart/ChartPushFixtures.h"
#include "tests/core/SocketFixture.h"
#include "tests/support/TestSupport.h"

#include <QTest>
#include <QWebSocket>

namespace {
int countOf(const DevConnection *connection, const QString &action)
{
    // Counts what the server received on this one connection, so traffic on the other channel or
    // on an earlier data channel is not included.
    return int(std::count_if(connection->received().begin(), connection->received().end(),
                             [&](const NetSocketMessage &m) { return m.DoAction == action; }));
}
} // namespace

// The order of the Phase values matters: the logout test compares them with >=, so a new stage has
// to be inserted where it occurs in time.
class TestSocketDataChannel : public QObject {
    Q_OBJECT

    enum class Phase { Scheduled, Opening, Unannounced, Open };

    // Built anew before each test and each data row and destroyed after it, so connections and
    // server handlers do not carry over.
    std::unique_ptr<SocketFixture> m_fx;
    SocketService &socket() { return m_fx->socket(); }
    DevServer &server() { return *m_fx->server; }

    // A logged-in session with a stored token and an opened (not yet announced) data channel.
    DevConnection *openData()
    {
        // The order is needed: without a control connection, a login and a token,
        // ensureDataConnected gives false.
        if (!QCoro::waitFor(socket().ensureConnected()))
            return nullptr;
        socket().setLoggedInForTest(true);
        if (!QCoro::waitFor(socket().ensureDataConnected()))
            return nullptr;
        // The client can finish its handshake before the server has listed the connection, so the
        // pointer is waited for.
        if (!waitUntil([&] { return server().lastConnection("/data") != nullptr; }))
            return nullptr;
        return server().lastConnection("/data");
    }

    DevConnection *openAnnouncedData()
    {
        DevConnection *data = openData();
        if (!data)
            return nullptr;
        // The announcement is sent by hand, which lets a test act between the opening of the
        // socket and its OpenSuccess.
        data->push(pushOf("OpenSuccess", QJsonValue()));
        return waitUntil([&] { return socket().dataOpen(); }) ? data : nullptr;
    }

private slots:
    void init()
    {
        m_fx = std::make_unique<SocketFixture>();
        m_fx->storeToken("tok-1");
        // Default answers that keep a channel healthy. Tests about failures replace them, and an
        // empty handler leaves the request unanswered.
        server().setHandler("Heart", [](DevConnection &c, const NetSocketMessage &m) { c.reply(m, true); });
        server().setHandler("DataAuth", [](DevConnection &c, const NetSocketMessage &m) { c.reply(m, true); });
    }
    void cleanup() { m_fx.reset(); }

    void noDataChannelWithoutSessionOrToken()
    {
        QVERIFY(QCoro::waitFor(socket().ensureConnected()));
        // The token is already stored by init(), so the missing login alone causes this refusal.
        QVERIFY(!QCoro::waitFor(socket().ensureDataConnected())); // not logged in
        socket().setLoggedInForTest(true);
        // Now the login is there and the token is blank, which isolates the other condition.
        QCoro::waitFor(m_fx->storage().set("token", QVariant(QString())));
        QVERIFY(!QCoro::waitFor(socket().ensureDataConnected()));
        // The refusal must come before any connection is made, not after opening and closing one.
        QVERIFY(server().connections("/data").isEmpty());
    }

    void concurrentConnectsShareOneChannel()
    {
        QVERIFY(QCoro::waitFor(socket().ensureConnected()));
        socket().setLoggedInForTest(true);
        LogCapture log;
        // Both tasks start before either is awaited, so the second call arrives while the first is
        // still connecting. It must join that attempt and also report success.
        auto first = socket().ensureDataConnected();
        auto second = socket().ensureDataConnected();
        QVERIFY(QCoro::waitFor(std::move(first)));
        QVERIFY(QCoro::waitFor(std::move(second)));
        QVERIFY(waitUntil([&] { return !server().connections("/data").isEmpty(); }));
        QCOMPARE(server().connections("/data").size(), 1);
        // Counts attempts to any address, while the next check confirms that the one attempt went
        // to the configured address.
        QCOMPARE(log.lines().filter("[socket-data] connecting to ").size(), 1);
        QCOMPARE(log.count("[socket-data] connecting to " + Settings::current().dataUrl()), 1);
    }

    void openSuccessStartsHeartbeatAndOneDataAuth()
    {
        Timings::current().dataHeartbeatInterval = 30ms;
        LogCapture log;
        DevConnection *data = openAnnouncedData();
        QVERIFY(data);
        // Three heartbeats show that the timer repeats. They also give a wrongly repeated DataAuth
        // time to appear before the count below.
        QVERIFY(waitUntil([&] { return countOf(data, "Heart") >= 3; }));
        QCOMPARE(countOf(data, "DataAuth"), 1);
        // DataAuth has to be the very first message on the channel, ahead of any heartbeat.
        const NetSocketMessage auth = data->received().first();
        QCOMPARE(auth.DoAction, "DataAuth");
        QCOMPARE(auth.Body->toObject(), QJsonObject({{"token", "tok-1"}}));
        QVERIFY(!auth.Code);
        QCOMPARE(log.count("[socket-data] 收到 OpenSuccess, 发送 DataAuth"), 1);
        // The reply arrives later than the heartbeats counted above may suggest, so its log line
        // is waited for rather than read at once.
        QVERIFY(waitUntil([&] { return log.count("[socket-data] DataAuth ✅ 成功") == 1; }));
        QCOMPARE(log.count("[socket-data] 心跳失败"), 0);
        QCOMPARE(countOf(server().lastConnection("/ws"), "DataAuth"), 0);
    }

    void channelWithoutOpenSuccessSendsNothing()
    {
        Timings::current().dataHeartbeatInterval = 20ms;
        DevConnection *data = openData();
        QVERIFY(data);
        // 150 ms span about seven heartbeat intervals of 20 ms, so a timer started too early would
        // have sent something.
        QTest::qWait(150);
        QVERIFY(data->received().isEmpty());
        QVERIFY(!socket().dataOpen());
        // Capturing starts only here, which keeps the lines about connecting out of the check that
        // a refused send is silent.
        LogCapture log;
        QVERIFY(!socket().sendOnData(pushOf("Anything", QJsonValue())));
        QVERIFY(log.lines().isEmpty());
    }

    // A server may write its first push in the same burst as the handshake,
    // before the opener has resumed and attached its handlers.
    void pushRightAfterTheHandshakeIsKept_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("control channel") << "/ws";
        QTest::newRow("data channel") << "/data";
    }
    void pushRightAfterTheHandshakeIsKept()
    {
        QFETCH(QString, path);
        // Connected before openData(), because the push has to leave as soon as the server accepts
        // the connection. The body carries the path, so the listener's record shows which channel
        // delivered it.
        connect(&server(), &DevServer::connectionOpened, this, [path](DevConnection *c) {
            if (c->path() == path)
                c->push(pushOf("NewReplyNotification", QJsonValue(path)));
        });
        QStringList seen;
        auto remove = socket().addPushListener([&](const NetSocketMessage &m) { seen << m.Body->toString(); });
        QVERIFY(openData());
        QVERIFY(waitUntil([&] { return !seen.isEmpty(); }, 1000));
        QCOMPARE(seen, QStringList{path});
        // The listener holds seen by reference and the service lives until cleanup(), so it is
        // removed while seen still exists.
        remove();
    }

    void openSuccessRightAfterTheHandshakeOpensTheDataChannel()
    {
        // The server now announces by itself on connecting, so OpenSuccess can arrive before the
        // opener resumes. Were it lost, the channel would stay unannounced and DataAuth would
        // never be sent.
        server().setOpenSuccessOnData(true);
        QVERIFY(openData());
        QVERIFY(waitUntil([&] { return socket().dataOpen(); }, 1000));
        QVERIFY(waitUntil([&] { return countOf(server().lastConnection("/data"), "DataAuth") == 1; }));
    }

    void dataAuthOutcomeIsOnlyLogged_data()
    {
        QTest::addColumn<int>("answer"); // 1 success, 0 failure, -1 Success absent, -2 no answer
        QTest::addColumn<QString>("logged");
        QTest::newRow("success") << 1 << "[socket-data] DataAuth ✅ 成功";
        QTest::newRow("refused") << 0 << "[socket-data] DataAuth ❌ 失败";
        QTest::newRow("Success absent") << -1 << "[socket-data] DataAuth ❌ 失败";
        QTest::newRow("no answer") << -2 << "[socket-data] DataAuth 异常: DataAuth timeout";
    }
    void dataAuthOutcomeIsOnlyLogged()
    {
        QFETCH(int, answer);
        QFETCH(QString, logged);
        Timings::current().dataAuthTimeout = 50ms;
        // answer is captured by value, since the server keeps the handler after this function has
        // returned.
        server().setHandler("DataAuth", [answer](DevConnection &c, const NetSocketMessage &m) {
            if (answer >= 0) {
                c.reply(m, answer == 1);
            } else if (answer == -1) {
                // The request id matches the reply to its request, but Success stays unset. That
                // counts as a failure, not as a missing answer.
                NetSocketMessage reply = pushOf(m.DoAction, QJsonValue());
                reply.ClientRequestID = m.ClientRequestID;
                c.push(reply);
            }
        });
        LogCapture log;
        QVERIFY(openAnnouncedData());
        QVERIFY(waitUntil([&] { return log.count(logged) == 1; }));
        // Exactly one outcome line. The line announcing that DataAuth is sent has other text after
        // the tag and does not match.
        QCOMPARE(log.count("[socket-data] DataAuth "), 1);
        // In all four rows the channel stays open: a refused or unanswered DataAuth does not close
        // it.
        QVERIFY(socket().dataOpen());
    }

    void fullBarsDropBufferedIncrementOnlyOnTheDataChannel_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("bufferedAfter");
        QTest::newRow("data channel") << "/data" << QStringList();
        QTest::newRow("control channel") << "/ws" << QStringList{"sh600000_1"};
    }
    void fullBarsDropBufferedIncrementOnlyOnTheDataChannel()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, bufferedAfter);
        // The timed flush is pushed far beyond the test, so a buffer that empties can only have
        // been emptied by the full bars.
        Timings::current().mergerFlush = 60s;
        QVERIFY(openAnnouncedData());
        DevConnection *channel = server().lastConnection(path);
        channel->push(pushOf("LastChangedKLine-1", fixtures::bars(5, 1), "sh600000"));
        // The increment must be seen in the buffer before the full bars are sent; otherwise an
        // empty buffer at the end would prove nothing.
        QVERIFY(waitUntil([&] { return !socket().chartMerger().bufferedKeys().isEmpty(); }));
        channel->push(pushOf("AllChanBars-1", fixtures::bars(0, 5), "sh600000"));
        QVERIFY(waitUntil([&] { return socket().chartStore().lookupChartData(QStringLiteral("600000"), "1").has_value(); }));
        // Five bars, not six: the increment is not merged into the store, either because it was
        // dropped or because it still waits.
        QCOMPARE(socket().chartStore().lookupChartData(QStringLiteral("600000"), "1")->bars->size(), 5);
        // On /data the full bars discard the waiting increment. On /ws the key made of code and
        // period, sh600000_1, stays buffered.
        QCOMPARE(socket().chartMerger().bufferedKeys(), bufferedAfter);
    }

    void pushesOnTheDataChannelReachTheListeners()
    {
        QStringList seen;
        auto remove = socket().addPushListener([&](const NetSocketMessage &m) { seen << m.DoAction; });
        DevConnection *data = openAnnouncedData();
        QVERIFY(data);
        data->push(pushOf("AIAnalysisResult", QJsonValue("{\"code\":\"600000\"}")));
        // The records are malformed on purpose. The push must still reach the listeners, and the
        // pushes after it must too.
        data->push(pushOf("AllChanBars-3", QJsonArray{"bad"}, "600000"));
        data->push(pushOf("NewReplyNotification", QJsonValue()));
        QVERIFY(waitUntil([&] { return seen.size() == 3; }));
        // The order of sending is kept. The listener was added before the channel opened, yet
        // OpenSuccess is not in the list: the service does not pass it on.
        QCOMPARE(seen, QStringList({"AIAnalysisResult", "AllChanBars-3", "NewReplyNotification"}));
        QVERIFY(!m_fx->storage().getJson("ai_cache_600000")); // no AI handling of its own here
        QVERIFY(socket().dataOpen());
        remove();
    }

    void threeMissedHeartbeatsCloseTheChannelAndTheWatchdogReopensIt()
    {
        Timings::current().dataHeartbeatInterval = 40ms;
        // Shorter than the interval, so each heartbeat has failed before the next is sent and the
        // failures count up one by one.
        Timings::current().dataHeartbeatReplyTimeout = 20ms;
        Timings::current().watchdogInterval = 200ms;
        // With no handler the server stays silent, and each heartbeat runs into its time-out.
        server().setHandler("Heart", {});
        LogCapture log;
        DevConnection *data = openAnnouncedData();
        QVERIFY(data);
        QVERIFY(waitUntil([&] { return log.count("[socket-data] ★") > 0; }));
        // Answers are restored as soon as the forced close is logged, before the watchdog opens
        // the next channel, which would otherwise fail in the same way.
        server().setHandler("Heart", [](DevConnection &c, const NetSocketMessage &m) { c.reply(m, true); });
        QCOMPARE(log.count("[socket-data] ★ 心跳连续失败 3 次, 强制断开数据通道重连"), 1);
        QCOMPARE(log.linesStartingWith("[socket-data] 心跳失败"),
                 QStringList({"[socket-data] 心跳失败 1/3", "[socket-data] 心跳失败 2/3", "[socket-data] 心跳失败 3/3"}));
        QVERIFY(!socket().dataOpen());
        QVERIFY(waitUntil([&] { return !data->isOpen(); }));
        QCOMPARE(countOf(data, "Heart"), 3); // the stopped timer sends nothing more on it
        // Only the data channel is given up; the control channel stays connected.
        QVERIFY(socket().connected());

        // The next watchdog tick opens a fresh channel, which then works as the first did.
        QVERIFY(waitUntil([&] { return server().lastConnection("/data") != data; }));
        DevConnection *reopened = server().lastConnection("/data");
        QVERIFY(log.count("[socket-data] 数据通道断开, 尝试重连...") >= 1);
        QVERIFY(waitUntil([&] { return reopened->isOpen(); }));
        reopened->push(pushOf("OpenSuccess", QJsonValue()));
        // More than three answered heartbeats may follow, but at least three are needed to show
        // that the count of failures did not carry over to the new channel.
        QVERIFY(waitUntil([&] { return socket().dataOpen() && countOf(reopened, "Heart") >= 3; }));
        QCOMPARE(countOf(reopened, "DataAuth"), 1);
        QCOMPARE(server().connections("/data").size(), 2);
        QCOMPARE(log.count("[socket-data] ★"), 1);
    }

    // A server that never announces the data channel: every tick replaces the
    // unannounced channel, and the replaced ones are closed, not piled up.
    void watchdogTicksWithoutOpenSuccessKeepOneChannel()
    {
        Timings::current().watchdogInterval = 50ms;
        server().setOpenSuccessOnData(false);
        QVERIFY(QCoro::waitFor(socket().ensureConnected()));
        socket().setLoggedInForTest(true);
        const auto openOnServer = [&] {
            // A closed connection stays in the server's list, so the open ones have to be counted
            // separately from the total.
            const auto all = server().connections("/data");
            return std::count_if(all.begin(), all.end(), [](const DevConnection *c) { return c->isOpen(); });
        };
        // All conditions must hold at the same moment, because old and new channels can overlap
        // briefly during a replacement. The count of child sockets also catches ones that were
        // closed but never deleted.
        QVERIFY(waitUntil([&] {
            return server().connections("/data").size() >= 5 && openOnServer() <= 1
                && socket().findChildren<QWebSocket *>().size() <= 2; // control and the current data channel
        }));
        QVERIFY(!socket().dataOpen());
        for (const DevConnection *c : server().connections("/data"))
            QVERIFY(c->received().isEmpty());
    }

    void afterCloseALateHeartbeatChangesNothing()
    {
        Timings::current().dataHeartbeatInterval = 30ms;
        // Longer than the interval, so the channel can be closed while the first heartbeat still
        // waits for its reply.
        Timings::current().dataHeartbeatReplyTimeout = 100ms;
        server().setHandler("Heart", {});
        LogCapture log;
        DevConnection *data = openAnnouncedData();
        QVERIFY(data);
        QVERIFY(waitUntil([&] { return countOf(data, "Heart") == 1; })); // its reply time-out is still running
        socket().closeDataChannel();
        QVERIFY(!socket().dataOpen());
        QVERIFY(waitUntil([&] { return !data->isOpen(); }));
        // Lasts well past the 100 ms reply time-out and several 30 ms intervals, so both a late
        // failure and a further heartbeat would have shown.
        QTest::qWait(250);
        QCOMPARE(log.count("[socket-data] 心跳失败"), 0);
        // A close asked for by the client is not reported as a lost stream.
        QCOMPARE(log.count("[socket-data] stream onDone"), 0);
        QCOMPARE(countOf(data, "Heart"), 1);
    }

    void channelOpeningAfterACloseIsClosedAtOnce()
    {
        QVERIFY(QCoro::waitFor(socket().ensureConnected()));
        socket().setLoggedInForTest(true);
        auto attempt = socket().ensureDataConnected();
        // Called without returning to the event loop, so the attempt above is still under way. The
        // close has to be remembered until the socket has opened.
        socket().closeDataChannel();
        const auto outcome = outcomeOf(std::move(attempt));
        // The attempt ends normally with false and does not throw, so a caller can treat it like
        // any other refused connect.
        QVERIFY(outcome.ok());
        QVERIFY(!*outcome.value);
        QVERIFY(waitUntil([&] {
            const auto all = server().connections("/data");
            return all.size() == 1 && !all.first()->isOpen();
        }));
        QVERIFY(!socket().dataOpen());

        // A later connect starts afresh and keeps its channel.
        QVERIFY(QCoro::waitFor(socket().ensureDataConnected()));
        QVERIFY(waitUntil([&] { return server().connections("/data").size() == 2; }));
        QVERIFY(server().connections("/data").last()->isOpen());
    }

    void logoutWhileTheDataOpenIsPendingLeavesNoChannel_data()
    {
        QTest::addColumn<int>("phase");
        QTest::newRow("connect not yet started") << int(Phase::Scheduled);
        QTest::newRow("socket opening") << int(Phase::Opening);
        QTest::newRow("opened, OpenSuccess pending") << int(Phase::Unannounced);
        QTest::newRow("open") << int(Phase::Open);
    }
    void logoutWhileTheDataOpenIsPendingLeavesNoChannel()
    {
        QFETCH(int, phase);
        Timings::current().loginBeforeSend = 10ms;
        // Only the first phase lets the connect that login schedules fire, after 50 ms. In the
        // others 60 s keep it out of the way, so the explicit call below makes the only channel.
        Timings::current().dataConnectAfterLogin = phase == int(Phase::Scheduled) ? 50ms : 60s;
        server().installDefaultHandlers();
        UserSession &user = m_fx->context->get<UserSession>();
        QVERIFY(outcomeOf(user.login("13800000000", "123456", devCaptchaAnswer)).ok());

        // Holds the attempt only in the Opening phase, where logout has to meet it unfinished;
        // later phases await it first and clear it.
        std::optional<QCoro::Task<bool>> attempt;
        if (phase != int(Phase::Scheduled))
            attempt.emplace(socket().ensureDataConnected());
        // Unannounced and Open both need a finished socket, and Open adds OpenSuccess below.
        if (phase >= int(Phase::Unannounced)) {
            QVERIFY(QCoro::waitFor(std::move(*attempt)));
            attempt.reset();
            QVERIFY(waitUntil([&] { return server().lastConnection("/data") && server().lastConnection("/data")->isOpen(); }));
        }
        if (phase == int(Phase::Open)) {
            server().lastConnection("/data")->push(pushOf("OpenSuccess", QJsonValue()));
            QVERIFY(waitUntil([&] { return socket().dataOpen(); }));
        }

        user.logout();
        // The pending attempt must finish with false instead of hanging or handing a channel to a
        // session that has ended.
        if (attempt)
            QCOMPARE(outcomeOf(std::move(*attempt)).value, std::optional<bool>(false));
        const auto allClosed = [&] {
            const auto all = server().connections("/data");
            return std::none_of(all.begin(), all.end(), [](const DevConnection *c) { return c->isOpen(); });
        };
        // Logout in the first phase must cancel the scheduled connect before the server sees it.
        // In the other phases one connection was made and has to be closed.
        const qsizetype made = phase == int(Phase::Scheduled) ? 0 : 1;
        QVERIFY(waitUntil([&] { return server().connections("/data").size() == made && allClosed(); }));
        // The scheduled connect was due 50 ms after login, so by now it would have run if logout
        // had left it in place.
        QTest::qWait(150); // past the scheduled connect
        QVERIFY(allClosed());
        QCOMPARE(server().connections("/data").size(), made);
        QVERIFY(!socket().dataOpen());
    }

    void newConnectClosesTheOldChannelFirst()
    {
        DevConnection *first = openData();
        QVERIFY(first);
        LogCapture log;
        // A socket that is open but not announced does not count as connected, so this call
        // replaces it instead of returning early.
        QVERIFY(QCoro::waitFor(socket().ensureDataConnected())); // not yet open: connects again
        QVERIFY(waitUntil([&] { return server().connections("/data").size() == 2 && !first->isOpen(); }));
        // Replacing a channel is a deliberate close, so the old one must not report a lost stream
        // and set off a reconnect.
        QCOMPARE(log.count("[socket-data] stream onDone"), 0);
        // The announcement on the second channel opens it, which shows that closing the first did
        // not disturb its handlers.
        server().connections("/data").last()->push(pushOf("OpenSuccess", QJsonValue()));
        QVERIFY(waitUntil([&] { return socket().dataOpen(); }));
    }
};

// An event loop without a GUI is enough here: sockets, timers and coroutines depend on it, and the
// tests run it while they wait.
QTEST_GUILESS_MAIN(TestSocketDataChannel)
#include "test_socket_data_channel.moc"
