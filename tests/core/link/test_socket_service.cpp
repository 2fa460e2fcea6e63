/*
 * Drives SocketService over real WebSockets against a DevServer in the same process and checks the
 * life of a link: connecting, request ids, heartbeats, pings, drops and reconnects. init starts
 * the server, points the settings at it and then builds the AppContext that owns the service.
 * Tests shorten entries of the shared Timings::current() before they connect, act on the server's
 * end of the connection, and wait for the client to react. Many checks count log lines or hook
 * calls, since an event handled twice is as wrong as one missed.
 */
#include "core/app/AppContext.h"
#include "core/base/Log.h"
#include "core/base/Settings.h"
#include "core/link/SocketService.h"
#include "core/base/Timings.h"
#include "devserver/DevServer.h"
#include "tests/support/TestSupport.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// The id is left unset because sendRequest assigns it. The body is an empty text, not absent.
// Tests also use this to build messages the server pushes.
NetSocketMessage request(const QString &action)
{
    NetSocketMessage m;
    m.DoAction = action;
    m.Body = QJsonValue(QString());
    return m;
}
} // namespace

class TestSocketService : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServer> m_server;
    // Declared after the server and so destroyed before it, the same order cleanup() uses.
    std::unique_ptr<AppContext> m_context;

    SocketService &socket() { return m_context->get<SocketService>(); }
    // Runs the event loop until the attempt has ended; false means it failed.
    bool connectNow() { return QCoro::waitFor(socket().ensureConnected()); }

private slots:
    void init()
    {
        // Timings are shared by the whole process, so each test starts from the defaults and may
        // change them freely.
        Timings::current() = Timings();
        // Nothing in a test waits for the long defaults unless it shortens them.
        Timings::current().openFallback = 60s;
        m_server = std::make_unique<DevServer>();
        // Must come before url() is read below, since the address is only settled once the server
        // listens.
        QVERIFY(m_server->listen());
        m_server->setHandler(QStringLiteral("Echo"), [](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, true, QJsonValue(QStringLiteral("echo")));
        });
        // Heartbeats are answered by default, so tests about other things do not lose their link;
        // heartbeat tests replace this handler or silence the server.
        m_server->setHandler(QStringLiteral("Heart"), [](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, true);
        });
        Settings::current().serverUrl = m_server->url().toString();
        m_context = std::make_unique<AppContext>();
        // Hands over a plain pointer; m_context remains the owner.
        AppContext::setInstance(m_context.get());
    }

    void cleanup()
    {
        // The client goes first, while the server it is connected to still exists.
        m_context.reset();
        m_server.reset();
        Timings::current() = Timings();
    }

    void requestIdsStartAtTwoAndWrap()
    {
        QVERIFY(connectNow());
        const NetSocketMessage reply = QCoro::waitFor(socket().sendRequest(request(QStringLiteral("Echo"))));
        QCOMPARE(reply.ClientRequestID.value_or(0), 2);
        QCOMPARE(reply.Body->toString(), QStringLiteral("echo"));

        // One below the largest int: the next id is 2147483647, and the one after that wraps to 2,
        // the same value a new service starts with, instead of overflowing.
        socket().setRequestCounterForTest(2147483646);
        QCOMPARE(QCoro::waitFor(socket().sendRequest(request(QStringLiteral("Echo")))).ClientRequestID.value_or(0),
                 2147483647);
        QCOMPARE(QCoro::waitFor(socket().sendRequest(request(QStringLiteral("Echo")))).ClientRequestID.value_or(0), 2);

        const auto &received = m_server->lastConnection(QStringLiteral("/ws"))->received();
        // Exactly the three echoes: no heartbeat falls into this short test at the default
        // interval, so first() is the first echo.
        QCOMPARE(received.size(), 3);
        QCOMPARE(received.first().ClientRequestID.value_or(0), 2);
    }

    void concurrentConnectsShareOneAttempt()
    {
        // QCoro tasks start when called, so the second call finds the first attempt still under
        // way and must join it.
        auto first = socket().ensureConnected();
        auto second = socket().ensureConnected();
        QVERIFY(QCoro::waitFor(std::move(first)));
        QVERIFY(QCoro::waitFor(std::move(second)));
        QCOMPARE(m_server->connections(QStringLiteral("/ws")).size(), 1);
        // The generation counts links, not calls, so two shared calls give 1.
        QCOMPARE(socket().generation(), 1);
    }

    void connectFailureIsLoggedAndMarksDisconnected()
    {
        LogCapture log;
        // A local port on which nothing is expected to listen. The change comes after the context
        // was built and still counts, so the address is read when connecting; the service adds /ws
        // itself.
        Settings::current().serverUrl = QStringLiteral("ws://127.0.0.1:1");
        QVERIFY(!connectNow());
        QVERIFY(!socket().connected());
        QCOMPARE(log.count(QStringLiteral("[socket] connect error (ws://127.0.0.1:1/ws): ")), 1);
    }

    void sendingWhileDisconnectedFailsAtOnce()
    {
        LogCapture log;
        // No connectNow() before this: the request must fail with its own error and neither
        // connect nor wait for a time-out.
        const auto outcome = outcomeOf(socket().sendRequest(request(QStringLiteral("Echo"))));
        QCOMPARE(outcome.error.value_or(QString()), QStringLiteral("not connected"));
        QCOMPARE(log.count(QStringLiteral("[socket] not connected")), 1);
    }

    // Any reply proves the peer is there, so the success flag in it must not count as a failed
    // beat.
    void heartbeatReplyWithSuccessFalseCountsAsAlive()
    {
        Timings::current().heartbeatInterval = 30ms;
        Timings::current().heartbeatReplyTimeout = 200ms;
        m_server->setHandler(QStringLiteral("Heart"), [](DevConnection &c, const NetSocketMessage &m) {
            c.reply(m, false);
        });
        LogCapture log;
        QVERIFY(connectNow());
        auto *connection = m_server->lastConnection(QStringLiteral("/ws"));
        // Four beats are one more than the three failures that would end the link, so miscounted
        // replies would show.
        QVERIFY(waitUntil([&] { return connection->received().size() >= 4; }));
        QCOMPARE(log.count(QStringLiteral("[socket] 心跳失败")), 0);
        QVERIFY(socket().connected());
        const NetSocketMessage heart = connection->received().first();
        QCOMPARE(heart.DoAction, QStringLiteral("Heart"));
        QVERIFY(!heart.Code.has_value());
        QCOMPARE(heart.Body->toString(), QString());
    }

    // A beat fails 20 ms after it is sent and the next is due after 40 ms, so failures come one at
    // a time and are logged as 1/3, 2/3, 3/3 before the link is closed.
    void threeSilentHeartbeatsCloseOnce()
    {
        Timings::current().heartbeatInterval = 40ms;
        Timings::current().heartbeatReplyTimeout = 20ms;
        // The server still receives and records the beats but answers none.
        m_server->setSilent(true);
        LogCapture log;
        QVERIFY(connectNow());
        auto *connection = m_server->lastConnection(QStringLiteral("/ws"));
        QVERIFY(waitUntil([&] { return log.count(QStringLiteral("[socket] ★")) > 0; }));
        QTest::qWait(200); // further ticks find the channel closed
        QCOMPARE(log.count(QStringLiteral("[socket] ★ 心跳连续失败 3 次, 强制断开重连")), 1);
        QCOMPARE(log.linesStartingWith(QStringLiteral("[socket] 心跳失败")),
                 QStringList({QStringLiteral("[socket] 心跳失败 1/3"), QStringLiteral("[socket] 心跳失败 2/3"),
                              QStringLiteral("[socket] 心跳失败 3/3")}));
        QVERIFY(!socket().connected());
        QVERIFY(waitUntil([&] { return !connection->isOpen(); }));
        // No fourth beat was sent once the link had been given up.
        QCOMPARE(connection->received().size(), 3);
    }

    // A beat sent on a link that is gone by the time it fails counts on no other.
    void beatOfAnEndedLinkCountsForNothing_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("drop and reconnect") << QStringLiteral("reconnect");
        QTest::newRow("client exit") << QStringLiteral("exit");
        QTest::newRow("protocol mismatch") << QStringLiteral("mismatch");
    }
    void beatOfAnEndedLinkCountsForNothing()
    {
        QFETCH(QString, ending);
        Timings::current().heartbeatInterval = 50ms;
        // Much longer than the interval, so the beat is still waiting for its reply when the link
        // ends; its failure then comes after the link is gone.
        Timings::current().heartbeatReplyTimeout = 300ms;
        // The first link never answers a beat; later ones do.
        m_server->setHandler(QStringLiteral("Heart"), [this](DevConnection &c, const NetSocketMessage &m) {
            if (&c != m_server->connections(QStringLiteral("/ws")).first())
                c.reply(m, true);
        });
        LogCapture log;
        QVERIFY(connectNow());
        auto *first = m_server->lastConnection(QStringLiteral("/ws"));
        // Makes sure a beat is under way before the link is ended; without one the test would
        // prove nothing.
        QVERIFY(waitUntil([&] { return !first->received().isEmpty(); }));
        if (ending == QLatin1String("reconnect")) {
            first->drop();
            // The client has to notice the drop first, or ensureConnected could still take the old
            // link for a live one.
            QVERIFY(waitUntil([&] { return !socket().connected(); }));
            QVERIFY(connectNow());
        } else if (ending == QLatin1String("exit")) {
            socket().clientExit();
        } else {
            NetSocketMessage version = request(QStringLiteral("GetVersion"));
            // A bare version other than the client's own, which the service treats as a protocol
            // mismatch.
            version.Body = QJsonValue(QStringLiteral("1.0.0"));
            first->push(version);
            QVERIFY(waitUntil([&] { return log.count(QStringLiteral("[socket] 协议版本不匹配")) == 1; }));
        }
        // The reply time-out is 300 ms, so 500 ms leaves room for the late failure to be counted
        // if it were.
        QTest::qWait(500); // past the first beat's time-out
        QCOMPARE(log.count(QStringLiteral("[socket] 心跳失败")), 0);
    }

    // A peer that hangs with its connection open is found by its missing pongs,
    // long before three heartbeats fail.
    void unansweredPingsDropTheLink()
    {
        // Heartbeats keep their default timing here, so only missing pongs can end the link this
        // quickly.
        Timings::current().socketPingInterval = 50ms;
        int disconnects = 0;
        socket().onDisconnected = [&] { ++disconnects; };
        LogCapture log;
        QVERIFY(connectNow());
        QTest::qWait(300); // pongs come: the link stays
        QVERIFY(socket().connected());
        // The connection stays open but nothing is answered any more, pings included, so no close
        // event from the peer can help.
        m_server->setFrozen(true);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(waitUntil([&] { return !socket().connected(); }, 2000));
        QVERIFY(clock.elapsed() < 1000);
        QCOMPARE(disconnects, 1);
        // Both are null because the peer never sent a close frame.
        QCOMPARE(log.count(QStringLiteral("[socket] stream onDone (closed) code=null reason=null")), 1);
    }

    // Qt reports one drop as an error and a close: the link ends once.
    void eachDropEndsTheLinkOnce_data()
    {
        QTest::addColumn<int>("closeCode"); // 0: dropped without a close frame
        QTest::addColumn<QString>("line");
        QTest::newRow("drop") << 0 << QStringLiteral("[socket] stream onDone (closed) code=null reason=null");
        // Codes from 4000 on are free for applications, so code and reason must reach the log just
        // as the server sent them.
        QTest::newRow("close frame") << 4000 << QStringLiteral("[socket] stream onDone (closed) code=4000 reason=bye");
    }
    void eachDropEndsTheLinkOnce()
    {
        QFETCH(int, closeCode);
        QFETCH(QString, line);
        int disconnects = 0;
        socket().onDisconnected = [&] { ++disconnects; };
        QVERIFY(connectNow());
        // Captured only after connecting, so the list compared below holds nothing but lines about
        // this drop.
        LogCapture log;
        auto *connection = m_server->lastConnection(QStringLiteral("/ws"));
        if (closeCode)
            connection->close(closeCode, QStringLiteral("bye"));
        else
            connection->drop();
        QVERIFY(waitUntil([&] { return !socket().connected(); }));
        QTest::qWait(100); // a second report would come meanwhile
        QCOMPARE(disconnects, 1);
        // Compares all lines about the stream, so a separate error line for the same drop would
        // fail here as well.
        QCOMPARE(log.linesStartingWith(QStringLiteral("[socket] stream ")), QStringList{line});
    }

    void requestBeforeDropFailsAtItsOwnTimeout()
    {
        QVERIFY(connectNow());
        QElapsedTimer clock;
        clock.start();
        // The task starts at once, so the request is already pending when the connection drops.
        auto pending = socket().sendRequest(request(QStringLiteral("NoAnswer")), 400);
        m_server->lastConnection(QStringLiteral("/ws"))->drop();
        QVERIFY(waitUntil([&] { return !socket().connected(); }));
        const auto outcome = outcomeOf(std::move(pending));
        // A drop does not fail pending requests: the caller learns of it through the request's own
        // time-out, after 400 ms here.
        QCOMPARE(outcome.error.value_or(QString()), QStringLiteral("request timeout: NoAnswer"));
        // 50 ms less than the time-out, to allow for inexact timers.
        QVERIFY(clock.elapsed() >= 350);
    }

    void shortFrameIsLoggedAndNotDispatched()
    {
        QVERIFY(connectNow());
        int pushes = 0;
        socket().addPushListener([&](const NetSocketMessage &) { ++pushes; });
        LogCapture log;
        // 23 bytes are refused by length alone, before any parsing. The frame is thrown away, but
        // the link stays up.
        m_server->lastConnection(QStringLiteral("/ws"))->sendRaw(QByteArray(23, '{'));
        QVERIFY(waitUntil([&] { return log.count(QStringLiteral("[socket] onMessage: 数据过短 len=23")) == 1; }));
        QCOMPARE(pushes, 0);
        QVERIFY(socket().connected());
    }

    void pushListenersRunInOrderAndSurviveFailures()
    {
        QVERIFY(connectNow());
        QStringList calls;
        auto removeFirst = socket().addPushListener([&](const NetSocketMessage &m) {
            calls << QStringLiteral("first:") + m.DoAction;
            throw AppError(QStringLiteral("boom"));
        });
        // The returned remover is dropped here and the listener still runs below, so registration
        // lasts until the remover is called.
        socket().addPushListener([&](const NetSocketMessage &m) { calls << QStringLiteral("second:") + m.DoAction; });
        LogCapture log;
        auto *connection = m_server->lastConnection(QStringLiteral("/ws"));
        connection->push(request(QStringLiteral("Hello")));
        QVERIFY(waitUntil([&] { return calls.size() == 2; }));
        QCOMPARE(calls, QStringList({QStringLiteral("first:Hello"), QStringLiteral("second:Hello")}));
        QCOMPARE(log.count(QStringLiteral("[socket] push handler err: boom")), 1);
        removeFirst();
        connection->push(request(QStringLiteral("Again")));
        // Two calls from the first push and one from the second make three, as only the second
        // listener is left.
        QVERIFY(waitUntil([&] { return calls.size() == 3; }));
        QCOMPARE(calls.last(), QStringLiteral("second:Again"));
    }

    void watchdogReconnectsAfterDrop()
    {
        // The test never calls ensureConnected again after the drop; the watchdog alone has to
        // bring the link back.
        Timings::current().watchdogInterval = 100ms;
        LogCapture log;
        int connectedCalls = 0;
        int disconnectedCalls = 0;
        socket().onConnected = [&] { ++connectedCalls; };
        socket().onDisconnected = [&] { ++disconnectedCalls; };
        QVERIFY(connectNow());
        m_server->lastConnection(QStringLiteral("/ws"))->drop();
        // Both conditions are needed: the server may list the new connection before the client has
        // finished its side.
        QVERIFY(waitUntil([&] { return m_server->connections(QStringLiteral("/ws")).size() == 2 && socket().connected(); }));
        QVERIFY(log.count(QStringLiteral("[socket] reconnecting...")) >= 1);
        QVERIFY(log.count(QStringLiteral("[socket] stream onDone (closed) code=")) == 1);
        // onConnected runs for every new link, reconnects included, so anything hooked to it must
        // stand being run again.
        QCOMPARE(connectedCalls, 2);
        QVERIFY(disconnectedCalls >= 1);
        QCOMPARE(socket().generation(), 2);
        // Shows that the second link carries requests and replies, not merely that it is marked
        // connected.
        QCOMPARE(QCoro::waitFor(socket().sendRequest(request(QStringLiteral("Echo")))).Body->toString(),
                 QStringLiteral("echo"));
    }
};

QTEST_GUILESS_MAIN(TestSocketService)
#include "test_socket_service.moc"
